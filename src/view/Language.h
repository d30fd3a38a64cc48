#pragma once

#include "base/TextTables.h"

namespace modulino::view {

// The viewer's texts, read once from "lang.txt" in the working directory as the editor reads its
// own: the built-in Czech texts without one.
const ViewerTexts& texts();
// All the texts of that file, for what the view shows as the editor does (the palette).
const TextTables& allTexts();

} // namespace modulino::view
