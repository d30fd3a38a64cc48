#pragma once

#include "commands/Instructions.h"

#include <QByteArray>

namespace modulino::view {

// The instructions as a PDF of A4 pages: the cover, one page a step (a step whose parts do not fit
// goes on over more), and the parts list of the whole scene.
QByteArray instructionsPdf(const Instructions& instructions, const InstructionsTexts& texts);

} // namespace modulino::view
