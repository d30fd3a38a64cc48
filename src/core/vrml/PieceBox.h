#pragma once

#include "base/PieceRow.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace modulino {

// The scene's axes as the view shows them, whatever the convention values are typed in: x to the
// right, y up (the floor is y = 0), z towards the viewer.
enum SceneAxis { SceneX = 0, SceneY = 1, SceneZ = 2 };

// The space a piece takes in scene coordinates, in hundredths.
struct Box {
    std::array<int, 3> min{}, max{};
    int extent(int axis) const { return max[std::size_t(axis)] - min[std::size_t(axis)]; }
    void move(int axis, int by) {
        min[std::size_t(axis)] += by;
        max[std::size_t(axis)] += by;
    }
    bool operator==(const Box&) const = default;
};

// A piece's position cells and its box, both along the scene's axes, in hundredths.
struct PiecePlace {
    std::array<int, 3> position{};
    Box box;
};

// The table column that holds the position, or the size, along a scene axis under the axis
// convention in force.
int positionColumn(int axis, int axisOrder);
int sizeColumn(int axis, int axisOrder);

// Where a piece row stands. The prototype library scales each piece about a corner of its unit
// box: the front-corner library's pieces reach from (x, y, z + 1 - rz) to (x + rx, y + ry, z + 1),
// the back-corner library's from (x, y, z - 1) to (x + rx, y + ry, z - 1 + rz). A library of the
// user's own counts as the variant in force (backCorner). Nothing when a size or position cell is
// no number.
std::optional<PiecePlace> piecePlace(const PieceRow& row, int axisOrder, bool backCorner);

// Boxes that go into each other by more than this on every axis overlap; touching faces do not.
constexpr int OverlapTolerance = 1;
bool overlapAlong(const Box& a, const Box& b, int axis);
bool overlap(const Box& a, const Box& b);

// A uniform grid over boxes, for finding the boxes near a box without looking at all of them.
// Only the axes named are divided; a cell is sized from the boxes' mean extent, so a box lies in a
// few cells, and the cell count stays near the box count.
class BoxGrid {
public:
    BoxGrid(const std::vector<Box>& boxes, std::array<bool, 3> divided);
    // The cells are sized for all the boxes, but only those filed are put into them, in this
    // order.
    BoxGrid(const std::vector<Box>& boxes, std::array<bool, 3> divided, std::span<const int> filed);

    std::size_t cellCount() const { return starts.size() - 1; }
    std::span<const int> boxesIn(std::size_t cell) const {
        return {entries.data() + starts[cell], entries.data() + starts[cell + 1]};
    }
    // Calls visit(cell) for each cell that `box` reaches into.
    template <typename Visit> void forEachCell(const Box& box, Visit visit) const {
        const auto [from, to] = cellRange(box);
        for (int i = from[0]; i <= to[0]; ++i)
            for (int j = from[1]; j <= to[1]; ++j)
                for (int k = from[2]; k <= to[2]; ++k)
                    visit(index({i, j, k}));
    }

    // Calls pair(i, j) once for each pair of boxes i < j that overlap.
    template <typename Pair> void forEachOverlap(const std::vector<Box>& boxes, Pair pair) const;

private:
    using Cell = std::array<int, 3>;
    int cellOf(int axis, int coordinate) const;
    std::pair<Cell, Cell> cellRange(const Box& box) const;
    std::size_t index(const Cell& cell) const {
        return (std::size_t(cell[0]) * std::size_t(cells[1]) + std::size_t(cell[1])) *
                   std::size_t(cells[2]) +
               std::size_t(cell[2]);
    }

    std::array<int, 3> origin{}, size{1, 1, 1}, cells{1, 1, 1};
    std::vector<std::size_t> starts; // entries of cell c: entries[starts[c] .. starts[c + 1])
    std::vector<int> entries;
};

// Every pair of overlapping boxes: how many there are, and which boxes are in one.
struct Overlaps {
    std::int64_t pairs = 0;
    std::vector<bool> overlapping;
};
Overlaps findOverlaps(const std::vector<Box>& boxes);

} // namespace modulino
