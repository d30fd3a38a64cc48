#pragma once

#include "base/Colours.h"

#include <QStringView>
#include <optional>

namespace modulino {

struct SpokenTexts;

// A colour typed as text: a name from the language file's list of colours ("červená", in any
// case, with or without its accents) or a hexadecimal RRGGBB, with or without the '#'.
std::optional<Colour> typedColour(QStringView text, const SpokenTexts& texts);

} // namespace modulino
