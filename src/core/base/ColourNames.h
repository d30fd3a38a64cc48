#pragma once

#include "base/Colours.h"

#include <QString>
#include <vector>

namespace modulino {

struct SpokenTexts;

struct NamedColour {
    QString name;
    Colour colour = 0;
};

// The named colours of a list "name #RRGGBB; name #RRGGBB…"; an entry without a colour is left out.
std::vector<NamedColour> namedColours(const QString& list);

// The name of the colour nearest to `colour` as the eye sees it (CIEDE2000 in CIELAB): a colour
// of the list its own name, light or dark only where a lighter or darker entry is nearer; empty
// for an empty list.
QString nearestColourName(Colour colour, const std::vector<NamedColour>& named);

// "#RRGGBB".
QString colourHexText(Colour colour);

// A colour in words: the nearest name and the exact value, as the language file puts them.
QString colourInWords(Colour colour, const SpokenTexts& texts);

} // namespace modulino
