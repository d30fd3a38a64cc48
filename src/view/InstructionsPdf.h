#pragma once

#include "commands/Instructions.h"

#include <QByteArray>
#include <QPageSize>

namespace modulino::view {

// The instructions as a PDF of pages of the size given: what keeps the scene from being built as
// it stands (when anything does), the cover, one page a step (a step whose parts do not fit goes
// on over more, its number repeated), and the parts list of the whole scene; each page numbered.
QByteArray instructionsPdf(const Instructions& instructions, const InstructionsTexts& texts,
                           QPageSize::PageSizeId paper = QPageSize::A4);

// The paper of the user's locale: Letter where it measures in inches, A4 elsewhere.
QPageSize::PageSizeId localPaper();

} // namespace modulino::view
