#include "vrml/KindGrid.h"

#include "base/Hundredths.h"
#include "vrml/StepViews.h"

#include <array>
#include <cmath>
#include <numbers>

namespace modulino::KindGrid {

namespace {

using Vector = std::array<double, 3>;

// Scene units between the cells' middles, and the grid's middle, far above the floor and what the
// scene's own library draws there.
constexpr double Pitch = 20;
constexpr Vector Middle{0, 500, 0};
// A picture framing a box alone shows it within this much of its half side: the view's margin
// (1.1) at its lens (45 degrees), at the box's smallest radius (1.5 units).
constexpr double Margin = 1.1, SmallestRadius = 1.5;
const double OwnLens = std::numbers::pi / 4;

double radiusOf(const Box& box) {
    double squares = 0;
    for (int axis = 0; axis < 3; ++axis)
        squares += std::pow(box.extent(axis) / 100.0, 2);
    return std::max(SmallestRadius, std::sqrt(squares) / 2);
}

// How much larger the piece is made in its cell.
double scaleOf(const Box& box) {
    return Pitch / 2 * std::cos(OwnLens / 2) / Margin / radiusOf(box);
}

// The middle of cell n, from the top left, row by row, as the home corner sees the grid.
Vector middleOf(int n) {
    const double a = cornerAzimuth(0) * std::numbers::pi / 180;
    const double e = CornerElevation * std::numbers::pi / 180;
    const Vector right{std::cos(a), 0, -std::sin(a)};
    const Vector up{-std::sin(a) * std::sin(e), std::cos(e), -std::cos(a) * std::sin(e)};
    const double across = (n % CellsAcross - (CellsAcross - 1) / 2.0) * Pitch;
    const double down = (n / CellsAcross - (CellsAcross - 1) / 2.0) * Pitch;
    Vector middle = Middle;
    for (std::size_t i = 0; i < 3; ++i)
        middle[i] += right[i] * across - up[i] * down;
    return middle;
}

QString unitsText(double units) {
    return QString::number(units, 'f', 2);
}

} // namespace

QList<PieceRow> placed(const std::vector<PieceRow>& rows, int axisOrder, bool backCorner) {
    QList<PieceRow> out;
    for (std::size_t n = 0; n < rows.size() && n < std::size_t(Capacity); ++n) {
        PieceRow row = rows[n];
        const auto place = piecePlace(row, axisOrder, backCorner);
        if (!place) {
            out << row; // drawn where it is, or not at all; its cell stays empty
            continue;
        }
        const double scale = scaleOf(place->box);
        for (int axis = 0; axis < 3; ++axis) {
            QString& size = row[sizeColumn(axis, axisOrder)];
            size = unitsText(*hundredthsOf(size) / 100.0 * scale);
        }
        // The scaled piece's box, then moved so that its middle is the cell's.
        const auto scaled = piecePlace(row, axisOrder, backCorner);
        const Vector middle = middleOf(int(n));
        for (int axis = 0; axis < 3; ++axis) {
            const auto i = std::size_t(axis);
            const double now = scaled ? (scaled->box.min[i] + scaled->box.max[i]) / 200.0 : 0;
            QString& position = row[positionColumn(axis, axisOrder)];
            position = unitsText(*hundredthsOf(position) / 100.0 + middle[i] - now);
        }
        out << row;
    }
    return out;
}

std::array<int, 3> cellMiddle(int n) {
    const Vector middle = middleOf(n);
    return {int(std::lround(middle[0] * 100)), int(std::lround(middle[1] * 100)),
            int(std::lround(middle[2] * 100))};
}

Box frame() {
    // The view frames a box's round: half the grid's height from its middle, through the lens.
    const double lens = LensDegrees * std::numbers::pi / 180;
    const double radius = CellsAcross * Pitch / 2 * std::cos(lens / 2) / Margin;
    const int half = int(std::lround(radius / std::sqrt(3.0) * 100));
    Box box;
    for (std::size_t i = 0; i < 3; ++i) {
        const int middle = int(std::lround(Middle[i] * 100));
        box.min[i] = middle - half;
        box.max[i] = middle + half;
    }
    return box;
}

double span(const Box& box) {
    return Pitch / scaleOf(box);
}

} // namespace modulino::KindGrid
