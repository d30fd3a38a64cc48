#include "commands/SceneDescription.h"

#include "base/ColourNames.h"
#include "base/Numbers.h"
#include "scene/EditorState.h"
#include "vrml/PieceBox.h"

#include <algorithm>
#include <optional>

namespace modulino {

namespace {

constexpr const char* SideNames[] = {"+x", "-x", "+z", "-z", "+y"};

bool sameBox(const Box& a, const Box& b) {
    return a.min == b.min && a.max == b.max;
}

// Whether `b` touches `a` on its side 0..4 (+x, -x, +z, -z, +y): faces in one plane, overlapping
// across it.
bool touchesOn(const Box& a, const Box& b, int side) {
    static constexpr int axes[] = {SceneX, SceneX, SceneZ, SceneZ, SceneY};
    const int axis = axes[side];
    const std::size_t i = std::size_t(axis);
    const bool plane = side == 1 || side == 3 ? a.min[i] == b.max[i] : a.max[i] == b.min[i];
    if (!plane)
        return false;
    for (int other = 0; other < 3; ++other)
        if (other != axis && !overlapAlong(a, b, other))
            return false;
    return true;
}

void relate(PieceRelations& relations, const Box& a, const Box& b, int otherRow) {
    if (sameBox(a, b))
        return relations.twins.push_back(otherRow);
    if (overlap(a, b))
        return relations.goesInto.push_back(otherRow);
    if (a.min[SceneY] == b.max[SceneY] && overlapAlong(a, b, SceneX) && overlapAlong(a, b, SceneZ))
        relations.standsOn.push_back(otherRow);
    for (int side = 0; side < 5; ++side)
        if (touchesOn(a, b, side))
            relations.touches[std::size_t(side)].push_back(otherRow);
}

QString rowList(const std::vector<int>& rows) {
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return numbers.join(QStringLiteral(", "));
}

} // namespace

std::vector<PieceRelations> sceneRelations(const EditorState& s) {
    const int pieces = s.SGDilky.rowCount() - 1;
    std::vector<PieceRelations> relations(std::size_t(std::max(0, pieces)));
    std::vector<Box> boxes;
    std::vector<int> rows;
    for (int row = 1; row <= pieces; ++row)
        if (const auto place = piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode)) {
            boxes.push_back(place->box);
            rows.push_back(row);
        }
    const BoxGrid grid(boxes, {true, true, true});
    std::vector<int> seen(boxes.size(), -1); // the box last looked at for each box
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        PieceRelations& r = relations[std::size_t(rows[b] - 1)];
        grid.forEachCell(boxes[b], [&](std::size_t cell) {
            for (int other : grid.boxesIn(cell)) {
                if (std::size_t(other) == b || seen[std::size_t(other)] == int(b))
                    continue;
                seen[std::size_t(other)] = int(b);
                relate(r, boxes[b], boxes[std::size_t(other)], rows[std::size_t(other)]);
            }
        });
        for (auto* list : {&r.standsOn, &r.goesInto, &r.twins})
            std::ranges::sort(*list);
        for (auto& list : r.touches)
            std::ranges::sort(list);
        const int bottom = boxes[b].min[SceneY];
        r.ground = bottom < 0            ? PieceRelations::Ground::BelowFloor
                   : bottom == 0         ? PieceRelations::Ground::Floor
                   : !r.standsOn.empty() ? PieceRelations::Ground::Pieces
                                         : PieceRelations::Ground::Floating;
    }
    return relations;
}

QString pieceName(const EditorState& s, int row) {
    return s.texts.spoken.Piece.arg(row);
}

QString groundInWords(const EditorState& s, const PieceRelations& relations) {
    const SpokenTexts& t = s.texts.spoken;
    switch (relations.ground) {
    case PieceRelations::Ground::Floor:
        return t.StandsOnFloor;
    case PieceRelations::Ground::Pieces:
        return t.StandsOn.arg(rowList(relations.standsOn));
    case PieceRelations::Ground::Floating:
        return t.Floating;
    case PieceRelations::Ground::BelowFloor:
        return t.BelowFloor;
    case PieceRelations::Ground::Unreadable:
        break;
    }
    return t.Unreadable;
}

QString positionInWords(const EditorState& s, int row) {
    const PieceTable& table = s.SGDilky;
    return s.texts.spoken.Position.arg(table.cell(PieceTable::XColumn, row),
                                       table.cell(PieceTable::YColumn, row),
                                       table.cell(PieceTable::ZColumn, row));
}

QString sizesInWords(const EditorState& s, int row) {
    const PieceTable& table = s.SGDilky;
    return s.texts.spoken.Sizes.arg(table.cell(PieceTable::RxColumn, row),
                                    table.cell(PieceTable::RyColumn, row),
                                    table.cell(PieceTable::RzColumn, row));
}

QString colourCellInWords(const EditorState& s, int row) {
    const QString text = s.SGDilky.cell(PieceTable::ColourColumn, row);
    const auto value = parseInteger(text);
    return value ? colourInWords(Colour(*value) & 0xffffff, s.texts.spoken) : text;
}

QString describeScene(const EditorState& s) {
    const SpokenTexts& t = s.texts.spoken;
    const int pieces = s.SGDilky.rowCount() - 1;
    QStringList lines{t.DescribedScene.arg(pieces).arg(colourInWords(s.Shape2, t))};
    const std::vector<PieceRelations> relations = sceneRelations(s);
    for (int row = 1; row <= pieces; ++row) {
        const PieceRelations& r = relations[std::size_t(row - 1)];
        QStringList said{groundInWords(s, r)};
        for (std::size_t side = 0; side < r.touches.size(); ++side)
            if (!r.touches[side].empty())
                said << t.Touches.arg(QLatin1String(SideNames[side]), rowList(r.touches[side]));
        if (!r.goesInto.empty())
            said << t.GoesInto.arg(rowList(r.goesInto));
        if (!r.twins.empty())
            said << t.TwinOf.arg(rowList(r.twins));
        lines << t.DescribedPiece.arg(
            pieceName(s, row), s.SGDilky.cell(PieceTable::ShapeColumn, row), sizesInWords(s, row),
            colourCellInWords(s, row), positionInWords(s, row), said.join(QStringLiteral("; ")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace modulino
