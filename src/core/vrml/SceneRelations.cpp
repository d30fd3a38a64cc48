/*
 * Turns piece-table rows into boxes and works out, for each piece, which others it overlaps or
 * touches and on which side, what it stands on, whether it repeats an earlier piece, and where its
 * bottom lies against the floor. sceneRelations grows every box by the tolerance, files the grown
 * boxes in a BoxGrid and relates each pair of pieces that share a cell exactly once. It then marks
 * twins and finally settles each piece's lists and floor flags, which needs every pair related
 * first. sceneFaults reads those relations back as fault lists, forgiving overlaps between a piece
 * and its twin.
 */
#include "vrml/SceneRelations.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace modulino {

namespace {

// True when a and b differ by at most OverlapTolerance, so a gap of exactly the tolerance still
// counts.
bool within(int a, int b) {
    return std::abs(a - b) <= OverlapTolerance;
}

// The box is taken by value, so the caller's box is unchanged; each face moves outward by the
// tolerance.
Box grown(Box box) {
    for (std::size_t a = 0; a < 3; ++a) {
        box.min[a] -= OverlapTolerance;
        box.max[a] += OverlapTolerance;
    }
    return box;
}

// The side of `a` that `b` lies against, when they touch.
std::optional<Side> touchingSide(const Box& a, const Box& b) {
    for (int axis = 0; axis < 3; ++axis) {
        const auto i = std::size_t(axis);
        const int other1 = (axis + 1) % 3, other2 = (axis + 2) % 3;
        if (!overlapAlong(a, b, other1) || !overlapAlong(a, b, other2))
            continue;
        // Side(2 * axis) is the minus face. For example, a spanning y 100..200 and b spanning
        // 0..100 gives MinusY: b is under a. The extra comparison keeps a box that b fully covers
        // along the axis from counting.
        if (within(a.min[i], b.max[i]) && a.max[i] > b.max[i])
            return Side(2 * axis);
        if (within(a.max[i], b.min[i]) && a.min[i] < b.min[i])
            return Side(2 * axis + 1);
    }
    return std::nullopt;
}

Side opposite(Side side) {
    // Flipping the low bit pairs each minus side with its plus side, which relies on the enum's
    // order.
    return Side(int(side) ^ 1);
}

struct Place {
    QString shape;
    std::array<int, 3> min, max;
    bool operator==(const Place&) const = default;
};
size_t qHash(const Place& p, size_t seed = 0) {
    return qHashMulti(seed, p.shape, p.min[0], p.min[1], p.min[2], p.max[0], p.max[1], p.max[2]);
}

// Only the first piece at a shape and box keeps its row in `first`, so every later repeat points
// straight at that first row and never at another twin.
void findTwins(const std::vector<RelatedPiece>& pieces, std::vector<PieceRelations>& out) {
    QHash<Place, int> first;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Place place{pieces[i].shape, pieces[i].box.min, pieces[i].box.max};
        const auto found = first.constFind(place);
        if (found == first.cend())
            first.insert(place, pieces[i].row);
        else
            out[i].twinOf = *found;
    }
}

// Relates the pair (i, j) both ways.
void relate(const std::vector<RelatedPiece>& pieces, std::vector<PieceRelations>& out,
            std::size_t i, std::size_t j) {
    const Box& a = pieces[i].box;
    const Box& b = pieces[j].box;
    // A pair that overlaps is never also listed as touching.
    if (overlap(a, b)) {
        out[i].overlaps.push_back(pieces[j].row);
        out[j].overlaps.push_back(pieces[i].row);
    } else if (const auto side = touchingSide(a, b)) {
        out[i].touches.push_back({pieces[j].row, *side});
        out[j].touches.push_back({pieces[i].row, opposite(*side)});
    }
}

void settle(PieceRelations& r, const Box& box) {
    std::sort(r.overlaps.begin(), r.overlaps.end());
    std::sort(r.touches.begin(), r.touches.end(), [](const Touch& x, const Touch& y) {
        return std::tie(x.row, x.side) < std::tie(y.row, y.side);
    });
    // standsOn is filtered from the sorted touches, so it comes out ascending too.
    for (const Touch& t : r.touches)
        if (t.side == Side::MinusY)
            r.standsOn.push_back(t.row);
    const int bottom = box.min[SceneY];
    // A bottom within the tolerance of 0 counts as on the floor. Only one lower than minus the
    // tolerance is below it, so the two flags never both hold.
    r.onFloor = within(bottom, 0);
    r.belowFloor = bottom < -OverlapTolerance;
    r.floating = !r.onFloor && !r.belowFloor && r.standsOn.empty() && r.overlaps.empty();
}

} // namespace

std::vector<RelatedPiece> relatedPieces(const QList<PieceRow>& rows, int axisOrder, bool backCorner,
                                        int firstRow) {
    std::vector<RelatedPiece> pieces;
    pieces.reserve(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (const auto place = piecePlace(rows[i], axisOrder, backCorner))
            pieces.push_back({firstRow + int(i), place->box, rows[i][PieceRow::ShapeColumn]});
    return pieces;
}

std::vector<PieceRelations> sceneRelations(const std::vector<RelatedPiece>& pieces) {
    std::vector<PieceRelations> out(pieces.size());
    std::vector<Box> boxes;
    boxes.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out[i].row = pieces[i].row;
        boxes.push_back(grown(pieces[i].box));
    }
    // Boxes grown by the tolerance share a cell with every box they touch or go into.
    const BoxGrid grid(boxes, {true, true, true});
    // A pair can share several cells. lastSeen[j] == i marks j as already related to i, and j <= i
    // leaves each pair to its lower index.
    std::vector<int> lastSeen(pieces.size(), -1);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        grid.forEachCell(boxes[i], [&](std::size_t cell) {
            for (int j : grid.boxesIn(cell)) {
                if (std::size_t(j) <= i || lastSeen[std::size_t(j)] == int(i))
                    continue;
                lastSeen[std::size_t(j)] = int(i);
                relate(pieces, out, i, std::size_t(j));
            }
        });
    findTwins(pieces, out);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        settle(out[i], pieces[i].box);
    return out;
}

SceneFaults sceneFaults(const std::vector<PieceRelations>& relations) {
    QHash<int, int> twinOf; // row -> the earlier row it repeats
    for (const PieceRelations& r : relations)
        if (r.twinOf)
            twinOf.insert(r.row, r.twinOf);
    // Twins share the same first row as root, so a piece and its twin, or two twins of one piece,
    // compare equal.
    const auto twins = [&](int a, int b) {
        const int rootA = twinOf.value(a, a), rootB = twinOf.value(b, b);
        return rootA == rootB;
    };
    SceneFaults faults;
    for (const PieceRelations& r : relations) {
        if (r.floating)
            faults.floating.push_back(r.row);
        if (r.belowFloor)
            faults.belowFloor.push_back(r.row);
        if (r.twinOf)
            faults.twins.push_back(r.row);
        if (std::any_of(r.overlaps.begin(), r.overlaps.end(),
                        [&](int other) { return !twins(r.row, other); }))
            faults.overlapping.push_back(r.row);
    }
    // The relations need not come in row order, so each list is sorted at the end.
    for (auto* list : {&faults.floating, &faults.belowFloor, &faults.twins, &faults.overlapping})
        std::sort(list->begin(), list->end());
    return faults;
}

} // namespace modulino
