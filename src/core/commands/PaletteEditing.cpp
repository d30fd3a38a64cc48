/*
 * Carries the palette's choices into the piece table. A chosen shape or colour goes to the
 * selected rows, and a new row can be made from the palette's shape, sizes and colour. Through the
 * listener set in the constructor, the palette also hears every history step along with the table
 * and texts.
 */
#include "commands/PaletteEditing.h"

#include "base/UserDialogs.h"
#include "commands/Placing.h"
#include "scene/EditorState.h"
#include "scene/GroupEditing.h"
#include "scene/PieceEditing.h"
#include "scene/RowSelection.h"

namespace modulino {

namespace {

void setColour(PieceRow& cells, Colour c) {
    cells[PieceTable::ColourColumn] = colourText(c);
    cells[PieceTable::RedColumn] = ColorComponentText(c, Channel::Red);
    cells[PieceTable::GreenColumn] = ColorComponentText(c, Channel::Green);
    cells[PieceTable::BlueColumn] = ColorComponentText(c, Channel::Blue);
}

} // namespace

PaletteEditing::PaletteEditing(EditorState& state, UserDialogs& dialogs, Palette& palette,
                               PieceEditing& editing, GroupEditing& group, RowSelection& selection,
                               Placing& placing)
    : s(state)
    , dialogs(dialogs)
    , palette(palette)
    , editing(editing)
    , group(group)
    , selection(selection)
    , placing(placing) {
    // The lambda captures this, so this object must outlive the history's calls to the listener.
    s.history.setStepListener(
        [this](const HistoryStep& step) { this->palette.heard(step, s.SGDilky, s.texts); });
}

void PaletteEditing::shapeClicked(int k) {
    palette.chooseShape(k);
    if (!selection.selectedRows().empty())
        group.TvarChange(palette.shape());
}

void PaletteEditing::colourClicked(Colour colour) {
    palette.chooseColour(colour);
    const std::vector<int> rows = selection.selectedRows();
    if (rows.empty())
        return;
    // One undo step and one table batch cover all the recoloured rows.
    const History::Step step(s.history);
    const PieceTable::Batch batch(s.SGDilky);
    for (int row : rows) {
        PieceRow cells = s.SGDilky.row(row);
        if (cells[PieceTable::ColourColumn] == colourText(palette.colour()))
            continue; // its colour already: its texts stay as they are
        setColour(cells, palette.colour());
        s.SGDilky.setRow(row, cells);
    }
    // Shape1 follows the new colour only when the current row is among the selected rows.
    if (s.SGDilky.isSelected(s.CurrentRow))
        s.Shape1 = palette.colour();
}

void PaletteEditing::otherColourClicked() {
    if (const auto chosen = dialogs.chooseColour(palette.colour()))
        colourClicked(*chosen);
}

void PaletteEditing::PridatPodlePalety1Click() {
    const History::Step step(s.history);
    const PieceTable& table = s.SGDilky;
    // Row 0 is not a piece, so 0 means there is no reference. In that case the new row is neither
    // selected with a reference nor placed on top.
    const int reference = table.isPieceRow(table.currentRow()) ? table.currentRow() : 0;
    const int row = addFromPalette();
    if (reference > 0) {
        selection.selectRows({reference, row}, reference);
        placing.NahoruNaDilek1Click();
    }
    editing.selectRow(row); // the controls show the new piece
}

int PaletteEditing::addFromPalette() {
    const History::Step step(s.history);
    s.OverColourColumn = false; // no colour dialog on the way
    // PridejClick appends the new row as the table's last row, which the next line relies on.
    editing.PridejClick();
    const int row = s.SGDilky.rowCount() - 1;
    s.SGDilky.setRow(row, fromPalette(s.SGDilky.row(row)));
    return row;
}

PieceRow PaletteEditing::fromPalette(PieceRow row) const {
    row[PieceTable::ShapeColumn] = s.texts.ShapeTexts[std::size_t(7 + palette.shape())];
    const Palette::Sizes& sizes = palette.sizesOf(palette.shape());
    // The three size cells are filled in rx, ry, rz order from the palette's sizes for its shape.
    for (int axis = 0; axis < 3; ++axis)
        row[PieceTable::RxColumn + axis] = sizes[std::size_t(axis)];
    setColour(row, palette.colour());
    return row;
}

} // namespace modulino
