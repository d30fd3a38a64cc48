/*
 * Tracks a footprint drawn by keys. follow drops it while drawing is off, and restarts it through
 * start when the current piece row or its box changed. start puts from at the current box's least
 * x, greatest y and least z, or at the origin with no piece. It takes the height and the x and z
 * offsets from the palette's piece at the origin. The move methods change offset or from.
 * footprint builds the box from them, and make and inWords hand that box to the view link.
 */
#include "commands/DrawingKeys.h"

#include "commands/Announcing.h"
#include "commands/PaletteEditing.h"
#include "commands/SceneDescription.h"
#include "commands/ViewLink.h"
#include "scene/EditorState.h"

#include <algorithm>
#include <cstdlib>

namespace modulino {

namespace {

constexpr int Tenth = 10;       // hundredths
constexpr int MostTenths = 100; // no side of a piece is longer than 10
constexpr int CubeShape = 0;    // the palette's first shape

// The palette's piece at 0 0 0.
PieceRow atOrigin(const PaletteEditing& palette) {
    PieceRow row;
    for (int column = PieceTable::XColumn; column <= PieceTable::ZColumn; ++column)
        row[column] = QStringLiteral("0");
    return palette.fromPalette(row);
}

// Rounds to the nearest tenth within 1 to 100 tenths. For example, 250 gives 25 and 3 gives 1.
int tenthsWithin(int hundredths) {
    return std::clamp((hundredths + Tenth / 2) / Tenth, 1, MostTenths);
}

} // namespace

DrawingKeys::DrawingKeys(EditorState& state, PaletteEditing& palette, ViewLinking& link)
    : s(state)
    , palette(palette)
    , link(link) {}

std::optional<Box> DrawingKeys::currentBox() const {
    const PieceTable& table = s.SGDilky;
    if (!table.isPieceRow(table.currentRow()))
        return std::nullopt;
    const auto place = piecePlace(table.row(table.currentRow()), s.AxisOrder, s.BackCornerMode);
    return place ? std::optional(place->box) : std::nullopt;
}

void DrawingKeys::follow() {
    if (!s.drawing) {
        from.reset();
        return;
    }
    // Row 0 stands for no current piece.
    const int row = s.SGDilky.isPieceRow(s.SGDilky.currentRow()) ? s.SGDilky.currentRow() : 0;
    if (!from || row != startedRow || currentBox() != startedOn)
        start();
}

void DrawingKeys::start() {
    startedOn = currentBox();
    startedRow = startedOn ? s.SGDilky.currentRow() : 0;
    // The greatest y puts the footprint on the current piece's top face.
    from = startedOn ? std::array{startedOn->min[0], startedOn->max[1], startedOn->min[2]}
                     : std::array{0, 0, 0};
    const auto place = piecePlace(atOrigin(palette), s.AxisOrder, s.BackCornerMode);
    // Height is kept within 10 to 1000 hundredths. It is 100 when the palette piece has no place.
    height = place ? std::clamp(place->box.extent(1), Tenth, MostTenths * Tenth) : 100;
    for (const int axis : {0, 2})
        offset[std::size_t(axis)] = place ? tenthsWithin(place->box.extent(axis)) : 10;
}

void DrawingKeys::moveCorner(int axis, int tenths) {
    follow();
    if (!from)
        return;
    int& by = offset[std::size_t(axis)];
    // Kept within ±100 tenths. A zero is pushed one tenth past the other corner: offset 1 moved by
    // -1 becomes -1.
    int moved = std::clamp(by + tenths, -MostTenths, MostTenths);
    if (moved == 0) // never narrower than a tenth: past the other corner
        moved = tenths > 0 ? 1 : -1;
    by = moved;
}

void DrawingKeys::moveFootprint(int axis, int tenths) {
    follow();
    if (from)
        (*from)[std::size_t(axis)] += tenths * Tenth;
}

std::optional<Box> DrawingKeys::footprint() const {
    if (!from || !s.drawing)
        return std::nullopt;
    std::array<int, 3> by{offset[0] * Tenth, height, offset[2] * Tenth};
    // A cube takes the larger of the x and z sides for all three, keeping their signs. For
    // example, offsets 30 and -50 tenths give {500, 500, -500}.
    if (palette.chosen().shape() == CubeShape) {
        const int side = std::max(std::abs(by[0]), std::abs(by[2]));
        by = {by[0] < 0 ? -side : side, side, by[2] < 0 ? -side : side};
    }
    Box box;
    // min and max let a negative offset stretch the box backward from from.
    for (std::size_t a = 0; a < 3; ++a) {
        box.min[a] = std::min((*from)[a], (*from)[a] + by[a]);
        box.max[a] = std::max((*from)[a], (*from)[a] + by[a]);
    }
    return box;
}

void DrawingKeys::make() {
    const auto box = footprint();
    if (!box)
        return;
    link.addInView(link::Add{box->min, std::array{box->extent(0), box->extent(1), box->extent(2)}});
}

QString DrawingKeys::inWords() const {
    const auto box = footprint();
    if (!box)
        return {};
    const SpokenTexts& t = s.texts.spoken;
    const PieceRow row = link.placedAs(
        atOrigin(palette),
        link::Add{box->min, std::array{box->extent(0), box->extent(1), box->extent(2)}});
    // rowCount is the number the next appended row takes, since row 0 is the header.
    const QString piece = t.Piece.arg(s.SGDilky.rowCount());
    // startedRow 0 means no piece was current, so the new piece stands on the floor.
    const QString ground = startedRow > 0 ? t.StandsOn.arg(startedRow) : t.StandsOnFloor;
    return joinSentences({t.Moved.arg(piece, ground, positionInWords(t, row)),
                          t.Resized.arg(piece, sizesInWords(t, row))});
}

} // namespace modulino
