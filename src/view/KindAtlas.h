#pragma once

#include "base/PieceRow.h"
#include "vrml/PieceBox.h"

#include <QByteArray>
#include <QList>
#include <vector>

namespace modulino::view {

// The pictures of the parts list's kinds, drawn several to a frame: each kind's first piece made as
// large in its cell of a grid as a picture framing it alone would show it, all seen from the home
// corner through a narrow lens, far above the floor; then the picture is cut into its cells.
namespace KindAtlas {

constexpr int CellsAcross = 5;
constexpr int Capacity = CellsAcross * CellsAcross;
constexpr double LensDegrees = 8;

// The rows of up to Capacity pieces moved and scaled into their cells, in order.
QList<PieceRow> placed(const std::vector<PieceRow>& rows, int axisOrder, bool backCorner);

// The box that a picture with the lens frames to see the cells whole.
Box frame();

// The scene units across a cell at the piece of this box, as the piece's own sizes count.
double span(const Box& box);

// The first `count` cells of a picture of the grid, each a JPEG.
std::vector<QByteArray> cells(const QByteArray& picture, int count);

} // namespace KindAtlas

} // namespace modulino::view
