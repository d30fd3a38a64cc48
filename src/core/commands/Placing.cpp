/*
 * Moves the selected pieces by their boxes, in whole hundredths, so that they drop, stack, sit
 * beside, align with or spread between one another. Each command first builds Pieces (row, current
 * place, target box `to`), then works only on the `to` boxes. Finally commit writes, within one
 * history step and one table batch, the position cells of the axes whose minimum changed. allBoxes
 * supplies every piece whose cells hold numbers. Dropping also keeps a floor grid over x and z of
 * the pieces that stay, plus per-cell lists of pieces already landed, both sorted by top, highest
 * first.
 */
#include "commands/Placing.h"

#include "base/Hundredths.h"
#include "base/Numbers.h"
#include "scene/EditorState.h"
#include "scene/RowSelection.h"

#include <algorithm>
#include <functional>
#include <span>

namespace modulino {

namespace {

// value / by rounded down, for by > 0.
long long floorDiv(long long value, long long by) {
    // Plain division truncates towards zero, so negatives are handled apart: floorDiv(-3, 2) is
    // -(4 / 2) = -2, the floor of -1.5.
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// The minimum that centres an extent on a box along an axis; half a hundredth goes up.
int centredMin(const Box& on, int axis, int extent) {
    const std::size_t a = std::size_t(axis);
    // The sum is taken in long long so that min + max cannot overflow. Example: on 0..10 with
    // extent 3 gives floor((0 + 10 - 3 + 1) / 2) = 4, so 4..7; the exact 3.5 rounds up.
    return int(floorDiv(static_cast<long long>(on.min[a]) + on.max[a] - extent + 1, 2));
}

void moveMinTo(Box& box, int axis, int min) {
    // Shifts the whole box, so its extent along the axis is unchanged.
    box.move(axis, min - box.min[std::size_t(axis)]);
}

void centreOn(Box& box, const Box& on, int axis) {
    moveMinTo(box, axis, centredMin(on, axis, box.extent(axis)));
}

// The highest top of `under` (highest first) at or below the bottom of `box` whose box overlaps
// it in x and z, when higher than `floor`; otherwise `floor`.
int highestUnder(std::span<const int> under, const Box& box, const std::vector<Box>& boxes,
                 int floor) {
    const auto top = [&](int b) {
        return boxes[std::size_t(b)].max[SceneY];
    };
    // With `under` sorted by top, highest first, this finds the first box whose top is at or below
    // this box's bottom. The loop stops once tops fall to `floor`, because every later one is
    // lower; the first box that overlaps is therefore the highest.
    auto next = std::ranges::lower_bound(under, box.min[SceneY], std::greater{}, top);
    for (; next != under.end() && top(*next) > floor; ++next) {
        const Box& other = boxes[std::size_t(*next)];
        if (overlapAlong(other, box, SceneX) && overlapAlong(other, box, SceneZ))
            return top(*next);
    }
    return floor;
}

} // namespace

Placing::Placing(EditorState& state, RowSelection& selection)
    : s(state)
    , selection(selection) {}

std::optional<PiecePlace> Placing::placeOf(int row) const {
    return piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode);
}

// The selected pieces with numbers in their cells, in row order.
std::vector<Placing::Piece> Placing::selectedPieces() const {
    std::vector<Piece> pieces;
    for (int row : s.SGDilky.selectedRows())
        if (const auto place = placeOf(row))
            pieces.push_back({row, *place, place->box});
    return pieces;
}

std::pair<std::vector<Box>, std::vector<int>> Placing::allBoxes() const {
    std::pair<std::vector<Box>, std::vector<int>> all;
    auto& [boxes, rows] = all;
    boxes.reserve(std::size_t(s.SGDilky.rowCount()));
    rows.reserve(std::size_t(s.SGDilky.rowCount()));
    for (int row = 1; row < s.SGDilky.rowCount(); ++row)
        if (const auto place = placeOf(row)) {
            boxes.push_back(place->box);
            rows.push_back(row);
        }
    return all;
}

bool Placing::splitReference(Piece& reference, std::vector<Piece>& others) const {
    others = selectedPieces();
    // The current piece must be selected and have at least one other selected piece beside it.
    // Even on failure, `others` keeps all selected pieces, which NahoruNaDilek1Click relies on.
    const auto current = std::ranges::find(others, s.CurrentRow, &Piece::row);
    if (current == others.end() || others.size() < 2)
        return false;
    reference = *current;
    others.erase(current);
    return true;
}

// Writes the new positions as one step. Only the axes a piece moved along are written.
QString Placing::commit(const std::vector<Piece>& pieces) {
    const History::Step step(s.history);
    const PieceTable::Batch batch(s.SGDilky);
    bool held = false;
    for (const Piece& piece : pieces) {
        for (int axis = 0; axis < 3; ++axis) {
            const std::size_t a = std::size_t(axis);
            // The shift of the box's minimum is added to the written position rather than writing
            // the minimum itself, because a piece's position need not be its box's minimum.
            const long long by = static_cast<long long>(piece.to.min[a]) - piece.place.box.min[a];
            if (by == 0)
                continue;
            const long long wanted = piece.place.position[a] + by;
            // Clamping to ±PositionLimit sets `held`, which turns the result into the HeldAtEdge
            // notice.
            const int position = int(std::clamp<long long>(wanted, -PositionLimit, PositionLimit));
            held |= position != wanted;
            s.SGDilky.setCell(positionColumn(axis, s.AxisOrder), piece.row,
                              HundredthsText(position));
        }
    }
    // The arrows of a moved current piece continue from its new cells, as after a selection.
    if (std::ranges::find(pieces, s.CurrentRow, &Piece::row) != pieces.end())
        for (int i = 0; i < 3; ++i)
            if (const auto tenths = tenthsOf(s.SGDilky.cell(PieceTable::XColumn + i, s.CurrentRow)))
                s.upDown(UpDownId(int(UpDownId::UDx) + i)).setPosition(*tenths);
    return held ? s.texts.placing.HeldAtEdge : QString();
}

QString Placing::Polozit1Click() {
    std::vector<Piece> dropping = selectedPieces();
    if (dropping.empty())
        return {};
    // Every piece may be under a selected one.
    // Named apart: a lambda below takes the boxes, which a structured binding cannot give it in
    // every compiler the fuzzing build uses.
    auto all = allBoxes();
    std::vector<Box>& boxes = all.first;
    const std::vector<int>& rowOfBox = all.second;
    // Rows without a box map to -1. Every dropping piece came from placeOf too, so it always has
    // an index.
    std::vector<int> boxOfRow(std::size_t(s.SGDilky.rowCount()), -1);
    for (std::size_t b = 0; b < boxes.size(); ++b)
        boxOfRow[std::size_t(rowOfBox[b])] = int(b);
    std::vector<bool> moving(boxes.size());
    for (const Piece& piece : dropping)
        moving[std::size_t(boxOfRow[std::size_t(piece.row)])] = true;

    // In each cell of a grid over the floor, the pieces that stay and those that have landed,
    // highest first: the highest under a piece is among the first few below it.
    std::vector<int> staying;
    for (std::size_t b = 0; b < boxes.size(); ++b)
        if (!moving[b])
            staying.push_back(int(b));
    const auto top = [&](int b) {
        return boxes[std::size_t(b)].max[SceneY];
    };
    // Tops highest first, the order highestUnder searches in.
    std::ranges::sort(staying, std::greater{}, top);
    // The grid covers x and z only, since pieces are placed under one another along y.
    const BoxGrid grid(boxes, {true, false, true}, staying);
    std::vector<std::vector<int>> landed(grid.cellCount());

    // The lowest land first, so that the ones above them land on them.
    std::ranges::sort(dropping, [](const Piece& a, const Piece& b) {
        return std::pair(a.place.box.min[SceneY], a.row) <
               std::pair(b.place.box.min[SceneY], b.row);
    });
    for (Piece& piece : dropping) {
        const int self = boxOfRow[std::size_t(piece.row)];
        Box& box = boxes[std::size_t(self)];
        // Starts at 0, the floor itself; highestUnder only ever raises it.
        int floor = 0;
        grid.forEachCell(box, [&](std::size_t cell) {
            // Each cell the box covers is searched twice: once among the pieces that stay, once
            // among those already landed in this command.
            floor = highestUnder(grid.boxesIn(cell), box, boxes, floor);
            floor = highestUnder(landed[cell], box, boxes, floor);
        });
        moveMinTo(box, SceneY, floor);
        piece.to = box;
        grid.forEachCell(box, [&](std::size_t cell) {
            std::vector<int>& tops = landed[cell];
            // Inserted after any equal tops, which keeps each cell's list highest first for the
            // next highestUnder.
            tops.insert(std::ranges::upper_bound(tops, top(self), std::greater{}, top), self);
        });
    }
    return commit(dropping);
}

bool Placing::referenceBeneath(Piece& reference, const std::vector<Piece>& selected) const {
    // Only for the current piece selected alone; `selected` is the list splitReference filled, and
    // that one piece is what then moves.
    if (selected.size() != 1 || selected.front().row != s.CurrentRow)
        return false;
    const Box& box = selected.front().place.box;
    const auto [boxes, rows] = allBoxes();
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& other = boxes[i];
        // Its bottom must be at or below this bottom and its top must reach it. Of those, the
        // highest top wins, and an equal one keeps the earlier row.
        if (rows[i] != s.CurrentRow && other.min[SceneY] <= box.min[SceneY] &&
            other.max[SceneY] >= box.min[SceneY] && overlapAlong(other, box, SceneX) &&
            overlapAlong(other, box, SceneZ) &&
            (!found || other.max[SceneY] > boxes[*found].max[SceneY]))
            found = i;
    }
    if (!found)
        return false;
    // placeOf cannot be empty here, because allBoxes kept only rows that have a place.
    reference = {rows[*found], *placeOf(rows[*found]), boxes[*found]};
    return true;
}

QString Placing::NahoruNaDilek1Click() {
    Piece reference;
    std::vector<Piece> others;
    if (!splitReference(reference, others) && !referenceBeneath(reference, others))
        return s.texts.placing.NeedsReference;
    // Each piece lands on the previous one's top, so several pieces stack up in row order.
    int top = reference.to.max[SceneY];
    for (Piece& piece : others) {
        centreOn(piece.to, reference.to, SceneX);
        centreOn(piece.to, reference.to, SceneZ);
        moveMinTo(piece.to, SceneY, top);
        top = piece.to.max[SceneY];
    }
    return commit(others);
}

QString Placing::VedleDilku1Click(Side side) {
    Piece reference;
    std::vector<Piece> others;
    if (!splitReference(reference, others))
        return s.texts.placing.NeedsReference;
    const bool alongX = side == Side::PlusX || side == Side::MinusX;
    const int axis = alongX ? SceneX : SceneZ;
    const int across = alongX ? SceneZ : SceneX;
    const bool outwards = side == Side::PlusX || side == Side::PlusZ;
    // Each piece touches the one placed before it. With a reference on x 0..10 and a piece 4 wide,
    // PlusX puts its minimum at 10 and MinusX at -4.
    const Box* neighbour = &reference.to;
    for (Piece& piece : others) {
        const std::size_t a = std::size_t(axis);
        moveMinTo(piece.to, axis,
                  outwards ? neighbour->max[a] : neighbour->min[a] - piece.to.extent(axis));
        moveMinTo(piece.to, SceneY, reference.to.min[SceneY]);
        centreOn(piece.to, reference.to, across);
        neighbour = &piece.to;
    }
    return commit(others);
}

QString Placing::Zarovnat1Click(SceneAxis axis, Edge edge) {
    Piece reference;
    std::vector<Piece> others;
    if (!splitReference(reference, others))
        return s.texts.placing.NeedsReference;
    const Box& to = reference.to;
    for (Piece& piece : others) {
        if (edge == Edge::Min)
            moveMinTo(piece.to, axis, to.min[std::size_t(axis)]);
        else if (edge == Edge::Max)
            moveMinTo(piece.to, axis, to.max[std::size_t(axis)] - piece.to.extent(axis));
        else
            centreOn(piece.to, to, axis);
    }
    return commit(others);
}

QString Placing::Rozmistit1Click(SceneAxis axis) {
    std::vector<Piece> pieces = selectedPieces();
    if (pieces.size() < 3)
        return s.texts.placing.NeedsThree;
    const std::size_t a = std::size_t(axis);
    std::ranges::sort(pieces, [a](const Piece& p, const Piece& q) {
        const auto centre = [a](const Piece& r) {
            // min + max is twice the centre, so halves never arise; equal centres are ordered by
            // row.
            return static_cast<long long>(r.to.min[a]) + r.to.max[a];
        };
        return std::pair(centre(p), p.row) < std::pair(centre(q), q.row);
    });
    const long long first = pieces.front().to.min[a];
    long long extents = 0;
    for (const Piece& piece : pieces)
        extents += piece.to.extent(axis);
    // The room left for gaps over the whole span; it is negative when the pieces overlap.
    const long long gaps = static_cast<long long>(pieces.back().to.max[a]) - first - extents;
    const long long count = static_cast<long long>(pieces.size()) - 1;
    long long before = 0; // the extents of the pieces before this one
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
        // k gaps of gaps / count each, to the nearest hundredth.
        const long long gap = floorDiv(2 * static_cast<long long>(k) * gaps + count, 2 * count);
        // The first piece stays, and the loop stops before the last piece, so both outermost
        // pieces keep their places.
        if (k > 0)
            moveMinTo(pieces[k].to, axis, int(first + before + gap));
        before += pieces[k].to.extent(axis);
    }
    return commit(pieces);
}

QString Placing::VybratPrekryvajici1Click() {
    const auto [boxes, rowOfBox] = allBoxes();
    const Overlaps found = findOverlaps(boxes);
    if (found.pairs == 0)
        return s.texts.placing.NoOverlaps;
    std::vector<int> rows;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (found.overlapping[i])
            rows.push_back(rowOfBox[i]);
    s.history.stopMerging();
    const int current =
        std::ranges::binary_search(rows, s.CurrentRow) ? s.CurrentRow : rows.front();
    selection.selectRows(rows, current);
    return s.texts.placing.OverlapPairs.arg(found.pairs);
}

} // namespace modulino
