/*
 * Reads a piece row's position and size cells into a box in scene coordinates, and finds
 * overlapping boxes without comparing every pair. sceneColumns maps each scene axis to its table
 * column under the axis convention. positionColumn, sizeColumn and piecePlace all read through
 * that mapping. BoxGrid files each box in every cell it reaches, using a counting pass and then a
 * filling pass. forEachOverlap reports each overlapping pair from exactly one of the cells the two
 * boxes share, and findOverlaps runs it over a grid divided on all three axes.
 */
#include "vrml/PieceBox.h"

#include "base/Hundredths.h"
#include "vrml/AxisOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace modulino {

namespace {

// The column of each scene axis: the writer puts the columns in this order into the file.
std::array<int, 3> sceneColumns(int first, int axisOrder) {
    // The three consecutive columns from `first` are permuted by SwapAxes under axisOrder, so
    // entry i is the column for scene axis i.
    unsigned x = unsigned(first), y = x + 1, z = x + 2;
    SwapAxes(x, y, z, 0, unsigned(axisOrder));
    return {int(x), int(y), int(z)};
}

std::vector<int> allOf(const std::vector<Box>& boxes) {
    std::vector<int> all(boxes.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace

int positionColumn(int axis, int axisOrder) {
    return sceneColumns(PieceRow::XColumn, axisOrder)[std::size_t(axis)];
}

int sizeColumn(int axis, int axisOrder) {
    return sceneColumns(PieceRow::RxColumn, axisOrder)[std::size_t(axis)];
}

std::optional<PiecePlace> piecePlace(const PieceRow& row, int axisOrder, bool backCorner) {
    PiecePlace place;
    std::array<int, 3> size{};
    const std::array<int, 3> positions = sceneColumns(PieceRow::XColumn, axisOrder);
    const std::array<int, 3> sizes = sceneColumns(PieceRow::RxColumn, axisOrder);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const auto position = hundredthsOf(row[positions[axis]]);
        const auto extent = hundredthsOf(row[sizes[axis]]);
        // One unreadable cell on any axis discards the whole place.
        if (!position || !extent)
            return std::nullopt;
        place.position[axis] = *position;
        size[axis] = *extent;
    }
    // Each library scales a unit box about one of its corners: the front-corner library about
    // (0, 0, 1), reaching back to z = 0, the back-corner library about (0, 0, -1), reaching
    // forward to z = 0. A negative size mirrors the box about that corner.
    const std::array<int, 3> corner{0, 0, backCorner ? -100 : 100};
    // Front corner example: z cell 200 and rz 150 give fixed 300 and scaled 150, so the box spans
    // 150..300. Back corner example: the same cells give fixed 100 and scaled 250. Taking min and
    // max turns a negative size into a mirrored box.
    const std::array<int, 3> direction{1, 1, backCorner ? 1 : -1};
    for (std::size_t a = 0; a < 3; ++a) {
        const int fixed = place.position[a] + corner[a];
        const int scaled = fixed + direction[a] * size[a];
        place.box.min[a] = std::min(fixed, scaled);
        place.box.max[a] = std::max(fixed, scaled);
    }
    return place;
}

bool overlapAlong(const Box& a, const Box& b, int axis) {
    const std::size_t i = std::size_t(axis);
    // The shared length must exceed the tolerance. For example, 0..100 against 99..200 shares 1
    // and does not count, and touching faces share 0.
    return std::min(a.max[i], b.max[i]) - std::max(a.min[i], b.min[i]) > OverlapTolerance;
}

bool overlap(const Box& a, const Box& b) {
    return overlapAlong(a, b, 0) && overlapAlong(a, b, 1) && overlapAlong(a, b, 2);
}

BoxGrid::BoxGrid(const std::vector<Box>& boxes, std::array<bool, 3> divided)
    : BoxGrid(boxes, divided, allOf(boxes)) {}

BoxGrid::BoxGrid(const std::vector<Box>& boxes, std::array<bool, 3> divided,
                 std::span<const int> filed) {
    const double n = double(boxes.size());
    std::array<long long, 3> span{};
    // With no boxes every axis keeps one cell, and the loop below stops at once since 1 is not
    // above 8.
    for (std::size_t a = 0; a < 3 && !boxes.empty(); ++a) {
        if (!divided[a])
            continue;
        long long low = boxes.front().min[a], high = boxes.front().max[a], extents = 0;
        for (const Box& box : boxes) {
            low = std::min<long long>(low, box.min[a]);
            high = std::max<long long>(high, box.max[a]);
            extents += box.max[a] - box.min[a];
        }
        origin[a] = int(low);
        span[a] = high - low;
        // The cell side is the ceiling of the mean extent, at least 1. For example, extents 100
        // and 300 give 200.
        size[a] = int(std::max(1.0, std::ceil(double(extents) / n)));
    }
    // Coarser cells until there are about as many cells as boxes.
    const auto count = [&](std::size_t a) {
        return divided[a] ? span[a] / size[a] + 1 : 1;
    };
    // Doubling every divided side at once shrinks the count until it is at most 2n + 8. The cap on
    // the side keeps the int from growing without bound.
    while (double(count(0)) * double(count(1)) * double(count(2)) > 2 * n + 8)
        for (std::size_t a = 0; a < 3; ++a)
            if (divided[a])
                size[a] = int(std::min<long long>(2LL * size[a], HundredthsLimit * 4LL));
    for (std::size_t a = 0; a < 3; ++a)
        cells[a] = int(count(a));

    // A counting sort: starts[c + 1] first counts the boxes in cell c, and the prefix sums then
    // turn the counts into offsets. `filled` holds each cell's next free slot.
    starts.assign(std::size_t(cells[0]) * std::size_t(cells[1]) * std::size_t(cells[2]) + 1, 0);
    for (int b : filed)
        forEachCell(boxes[std::size_t(b)], [&](std::size_t cell) { ++starts[cell + 1]; });
    for (std::size_t c = 1; c < starts.size(); ++c)
        starts[c] += starts[c - 1];
    entries.resize(starts.back());
    std::vector<std::size_t> filled(starts.begin(), starts.end() - 1);
    for (int b : filed)
        forEachCell(boxes[std::size_t(b)], [&](std::size_t cell) { entries[filled[cell]++] = b; });
}

int BoxGrid::cellOf(int axis, int coordinate) const {
    const std::size_t a = std::size_t(axis);
    if (cells[a] == 1)
        return 0;
    // Coordinates before the origin or past the last cell clamp to an edge cell, which also covers
    // division truncating towards zero.
    const long long cell = (static_cast<long long>(coordinate) - origin[a]) / size[a];
    return int(std::clamp<long long>(cell, 0, cells[a] - 1));
}

std::pair<BoxGrid::Cell, BoxGrid::Cell> BoxGrid::cellRange(const Box& box) const {
    Cell from, to;
    for (int axis = 0; axis < 3; ++axis) {
        from[std::size_t(axis)] = cellOf(axis, box.min[std::size_t(axis)]);
        to[std::size_t(axis)] = cellOf(axis, box.max[std::size_t(axis)]);
    }
    return {from, to};
}

template <typename Pair>
void BoxGrid::forEachOverlap(const std::vector<Box>& boxes, Pair pair) const {
    for (std::size_t cell = 0; cell + 1 < starts.size(); ++cell)
        for (std::size_t a = starts[cell]; a < starts[cell + 1]; ++a)
            for (std::size_t b = a + 1; b < starts[cell + 1]; ++b) {
                // Entries follow the filing order, so min and max give i < j.
                const int i = std::min(entries[a], entries[b]);
                const int j = std::max(entries[a], entries[b]);
                const Box& p = boxes[std::size_t(i)];
                const Box& q = boxes[std::size_t(j)];
                if (!overlap(p, q))
                    continue;
                // A pair shares several cells; it counts in the one holding its overlap's corner.
                Cell corner;
                for (int axis = 0; axis < 3; ++axis)
                    corner[std::size_t(axis)] =
                        cellOf(axis, std::max(p.min[std::size_t(axis)], q.min[std::size_t(axis)]));
                // The corner lies inside both boxes because the overlap exceeds the tolerance. It
                // therefore sits in one cell both boxes reach, and the pair is reported once.
                if (index(corner) == cell)
                    pair(i, j);
            }
}

Overlaps findOverlaps(const std::vector<Box>& boxes) {
    Overlaps found{0, std::vector<bool>(boxes.size())};
    const BoxGrid grid(boxes, {true, true, true});
    grid.forEachOverlap(boxes, [&](int i, int j) {
        ++found.pairs;
        found.overlapping[std::size_t(i)] = found.overlapping[std::size_t(j)] = true;
    });
    return found;
}

} // namespace modulino
