#pragma once

#include "base/PieceRow.h"
#include "vrml/PieceBox.h"

#include <QList>
#include <array>
#include <vector>

namespace modulino {

// The parts list's kinds pictured several to a picture: each kind's first piece made as large in
// its cell of a grid as a picture framing it alone would show it, all seen from the home corner
// through a narrow lens, far above the floor and what a scene's library draws there.
namespace KindGrid {

constexpr int CellsAcross = 10;
constexpr int Capacity = CellsAcross * CellsAcross;
constexpr double LensDegrees = 8;

// The rows of up to Capacity pieces moved and scaled into their cells, in order, row by row from
// the top left as the picture shows them. A piece whose place cannot be read is left as it is.
QList<PieceRow> placed(const std::vector<PieceRow>& rows, int axisOrder, bool backCorner);

// The middle of cell n, in hundredths.
std::array<int, 3> cellMiddle(int n);

// The box that a picture with the lens frames to see the cells whole.
Box frame();

// The scene units across a cell at the piece of this box, as the piece's own sizes count them:
// the same as across a picture framing the piece alone.
double span(const Box& box);

} // namespace KindGrid

} // namespace modulino
