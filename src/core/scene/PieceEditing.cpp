/*
 * Carries out the piece commands and the controls that edit the current piece: adding, deleting
 * and duplicating rows of the piece table, loading a row into the up-downs, swatch and shape list
 * when it becomes current, and writing control changes back into that row's cells. Each user
 * action opens a History::Step so that its table edits undo together. selectRow is the common path
 * by which a row becomes current: it runs SGDilkySelectCell, which loads the row and then runs
 * Vyzva, the shape check. s.OverColourColumn, set by pointer moves, decides whether a selection
 * opens the colour dialog, and it is cleared after each selection. shapeCheckRenames lets
 * selectReadRow run the check without renaming any cell.
 */
#include "scene/PieceEditing.h"

#include "base/Numbers.h"
#include "base/UserDialogs.h"
#include "scene/ShapeCheck.h"
#include "scene/TypedValue.h"

#include <QScopedValueRollback>

namespace modulino {

namespace {

// Texts that every new piece shares instead of holding copies of its own.
const QString WhiteText = QStringLiteral("16777215");
const QString OneText = QStringLiteral("1");
const QString ZeroText = QStringLiteral("0");

} // namespace

PieceEditing::PieceEditing(EditorState& state, UserDialogs& dialogs)
    : s(state)
    , dialogs(dialogs) {}

void PieceEditing::PridejClick() {
    const History::Step step(s.history);
    // On an empty table the up-downs are first put at sizes 10 and positions 0, the same values
    // loadRowIntoControls falls back to.
    if (s.SGDilky.isEmpty()) {
        for (auto id : {UpDownId::UDrx, UpDownId::UDry, UpDownId::UDrz})
            s.upDown(id).setPosition(10);
        for (auto id : {UpDownId::UDx, UpDownId::UDy, UpDownId::UDz})
            s.upDown(id).setPosition(0);
    }
    PieceRow row;
    row[PieceTable::ColourColumn] = WhiteText;
    row[PieceTable::ShapeColumn] = s.texts.ShapeTexts[7];
    for (int c = PieceTable::RxColumn; c <= PieceTable::RzColumn; ++c)
        row[c] = OneText;
    for (int c = PieceTable::XColumn; c <= PieceTable::ZColumn; ++c)
        row[c] = ZeroText;
    row[PieceTable::ControlsColumn] = s.texts.YesText;
    for (int c = PieceTable::RedColumn; c <= PieceTable::BlueColumn; ++c)
        row[c] = OneText;
    // This is the index the appended row will take, because rowCount counts the header. For
    // example, with 3 pieces rowCount is 4 and the new piece becomes row 4.
    const int r = s.SGDilky.rowCount();
    s.SGDilky.appendRow(std::move(row));
    // These two view settings are switched on here and switched off again by DelClick when the
    // table becomes empty.
    s.SGDilky.setHeaderFixed(true);
    s.SGDilky.setWholeRowSelect(true);
    // The selection handler loads the new row's cells into the controls and runs the shape check
    // inside this step.
    selectRow(r);
}

void PieceEditing::DelClick() {
    const History::Step step(s.history);
    PieceTable& table = s.SGDilky;
    // With no pieces there is nothing to remove, so only the view settings go back to their
    // empty-table state.
    if (table.isEmpty()) {
        table.setHeaderFixed(false);
        table.setCurrentRow(0);
        table.setWholeRowSelect(false);
        return;
    }
    if (table.currentRow() < 1)
        return; // nothing chosen (a click on the view's sky)
    // The clamp keeps c on a piece row. For example, a stale current row of 5 with rowCount 4
    // gives c = 3.
    const int c = std::clamp(table.currentRow(), 1, table.rowCount() - 1);
    // This must be read before the removal, because afterwards the same index may point past the
    // end. With rowCount 4 and c = 3, row 2 becomes current; with c = 2, the former row 3 moves up
    // into row 2 and is selected.
    const bool wasLast = c == table.rowCount() - 1;
    table.removeRow(c);
    if (table.isEmpty()) {
        table.setHeaderFixed(false);
        table.setCurrentRow(0);
    } else {
        // The piece now current (the next one, or the new last) is loaded as a selection loads
        // it, without the colour dialog, so the next edit starts from it.
        s.OverColourColumn = false;
        selectRow(wasLast ? table.rowCount() - 1 : c);
    }
}

void PieceEditing::Duplikovat1Click() {
    PieceTable& table = s.SGDilky;
    const int current = table.currentRow();
    // The method returns before any step is opened, so a click with no current piece records
    // nothing in the history.
    if (!table.isPieceRow(current))
        return;
    const History::Step step(s.history);
    // This is the row index the copy will take once it is appended.
    const int r = table.rowCount();
    PieceRow copy = table.row(current);
    copy.hidden = false; // a new piece comes shown
    table.appendRow(std::move(copy));
    // The copy is loaded as a selection loads it, without the colour dialog: it keeps its colour.
    s.OverColourColumn = false;
    selectRow(r);
}

void PieceEditing::selectRow(int row) {
    // The step starts before the table moves, so undo shows the row that was current before.
    const History::Step step(s.history);
    // setCurrentRow also drops any group selection, so the row ends up as the only selected row.
    s.SGDilky.setCurrentRow(row);
    SGDilkySelectCell(0, row);
}

void PieceEditing::selectReadRow(int row) {
    s.OverColourColumn = false;
    // The flag is false only for the length of this call; the rollback puts back the previous
    // value when it goes out of scope.
    const QScopedValueRollback reading(shapeCheckRenames, false);
    selectRow(row);
}

void PieceEditing::SGDilkySelectCell(int /*column*/, int row) {
    const History::Step step(s.history);
    // Merging is stopped so that up-down presses, which merge by cell, do not merge across a
    // change of row.
    s.history.stopMerging();
    // When the header is current or nothing is, all six up-downs go to 0 and the check runs
    // without a cell.
    if (row < 1) {
        for (auto id : {UpDownId::UDrx, UpDownId::UDry, UpDownId::UDrz})
            s.upDown(id).setPosition(0);
        for (auto id : {UpDownId::UDx, UpDownId::UDy, UpDownId::UDz})
            s.upDown(id).setPosition(0);
        Vyzva();
        s.OverColourColumn = false;
        return;
    }
    // This is set before the colour dialog and the tick, because CBovlClick writes into
    // s.CurrentRow.
    s.CurrentRow = row;
    if (s.OverColourColumn)
        chooseColourOfRow(row);
    // setCBovl only runs CBovlClick when the tick actually changes, so a row whose tick already
    // matches is not written.
    setCBovl(s.SGDilky.cell(PieceTable::ControlsColumn, row) == s.texts.YesText);
    loadRowIntoControls(row);
    Vyzva();
    // The flag is cleared so that a later selection made by the program does not open the colour
    // dialog.
    s.OverColourColumn = false;
}

// Sizes, positions, the swatch and the shape list follow the row's cells. A cell that is not a
// number gives the default sizes and positions and leaves the swatch and the list as they were.
void PieceEditing::loadRowIntoControls(int row) {
    const PieceRow& cells = s.SGDilky.row(row);
    std::array<int, 6> tenths{10, 10, 10, 0, 0, 0};
    std::array<int, 6> read{};
    bool ok = true;
    // The six columns from RxColumn onward are read in order, and the loop stops at the first cell
    // that is not a number.
    for (int i = 0; i < 6 && ok; ++i) {
        const auto value = tenthsOf(cells[PieceTable::RxColumn + i]);
        ok = value.has_value();
        read[std::size_t(i)] = value.value_or(0);
    }
    std::optional<int> colour;
    if (ok) {
        colour = parseInteger(cells[PieceTable::ColourColumn]);
        ok = colour.has_value();
    }
    if (ok) {
        // The read values are used only if all six cells and the colour cell parse. For example, a
        // Ry cell of "abc" makes the up-downs show 10, 10, 10, 0, 0, 0 and leaves the swatch and
        // the list as they were.
        tenths = read;
        // Only the low 24 bits of the colour are kept.
        s.Shape1 = Colour(*colour) & 0xffffff;
        showShapeOf(row);
    }
    // This relies on the first six up-downs being in the same order as the columns from Rx to Z,
    // the same order SGDilkySetEditText uses to map a column to an UpDownId.
    for (int i = 0; i < 6; ++i)
        s.upDowns[std::size_t(i)].setPosition(tenths[std::size_t(i)]);
}

// A shape cell that names none of the seven shapes leaves the list as it was.
void PieceEditing::showShapeOf(int row) {
    const QString& shape = s.SGDilky.cell(PieceTable::ShapeColumn, row);
    for (int k = 0; k < 7; ++k)
        if (shape == s.texts.shapeName(k))
            s.Tvar.select(k);
}

void PieceEditing::chooseColourOfRow(int row) {
    // The dialog opens on the current swatch colour. An empty result, meaning the dialog was
    // cancelled, leaves both the swatch and the row unchanged.
    const auto chosen = dialogs.chooseColour(s.Shape1);
    if (!chosen)
        return;
    const Colour c = *chosen & 0xffffff;
    s.Shape1 = c;
    // The row is copied, changed and written back with a single setRow, so the table announces one
    // change for the row instead of four.
    PieceRow cells = s.SGDilky.row(row);
    cells[PieceTable::ColourColumn] = colourText(c);
    cells[PieceTable::RedColumn] = ColorComponentText(c, Channel::Red);
    cells[PieceTable::GreenColumn] = ColorComponentText(c, Channel::Green);
    cells[PieceTable::BlueColumn] = ColorComponentText(c, Channel::Blue);
    s.SGDilky.setRow(row, cells);
}

void PieceEditing::SGDilkyMouseMove(int x) {
    // Any pointer position at or left of x = 45 counts as over the colour column.
    s.OverColourColumn = x <= 45;
    // At x = 46 MouseColumn keeps whatever value it had before.
    if (x == 46)
        return;
    // The right edge of each column as the pointer sees it.
    static constexpr int lastX[] = {45, 168, 200, 234, 266, 300, 334, 366};
    int column = 0;
    // The result is the first column whose right edge is at or beyond x. For example, x = 180
    // passes 45 and 168 and stops at 200, giving column 2; any x beyond 366 gives 8.
    while (column < 8 && x > lastX[column])
        ++column;
    s.MouseColumn = column;
}

void PieceEditing::TvarChange(int index) {
    const History::Step step(s.history);
    s.Tvar.select(index);
    // When there is no current piece, only the list moves and no cell changes.
    if (s.SGDilky.currentRow() < 1 || !s.SGDilky.isPieceRow(s.CurrentRow))
        return;
    // The list's text goes into the shape cell, and the check that follows may rename it.
    s.SGDilky.setCell(PieceTable::ShapeColumn, s.CurrentRow, s.Tvar.text);
    Vyzva();
}

bool PieceEditing::pressUpDown(UpDownId id, int direction) {
    UpDown& upDown = s.upDown(id);
    // At a bound the method returns before a step opens, so no empty step is left in the history.
    if (!upDown.canStep(direction))
        return false;
    // The merge key is the row and column of the cell, so repeated presses on the same cell can
    // merge into one undo step until stopMerging is called.
    const History::Step step(s.history, MergeKey::cell(s.CurrentRow, upDownColumn(id)));
    upDown.setPosition(upDown.position + (direction > 0 ? 1 : -1));
    UDClick(id);
    return true;
}

void PieceEditing::UDClick(UpDownId id) {
    if (s.SGDilky.isEmpty())
        return;
    if (s.SGDilky.isPieceRow(s.CurrentRow))
        s.SGDilky.setCell(upDownColumn(id), s.CurrentRow,
                          TenthsText(s.upDown(id).position, isSizeUpDown(id) ? 2 : 3));
    // Only size changes run the shape check; position changes are written to the cell and go no
    // further.
    if (isSizeUpDown(id))
        Vyzva();
}

bool PieceEditing::SGDilkySetEditText(int column, int row, QStringView text) {
    // Only the size and position columns of the current piece row are accepted.
    if (column < PieceTable::RxColumn || column > PieceTable::ZColumn || row != s.CurrentRow ||
        !s.SGDilky.isPieceRow(row))
        return false;
    // The column's offset from RxColumn picks the up-down, so the column order and the UpDownId
    // order have to match.
    const auto id = UpDownId(column - PieceTable::RxColumn);
    const auto typed = typedNumber(text, s.upDown(id));
    // Invalid text returns here before any step is opened, so nothing is recorded.
    if (!typed)
        return false;
    const History::Step step(s.history);
    s.upDown(id).setPosition(typed->tenths());
    s.SGDilky.setCell(column, row, typed->cellText());
    if (isSizeUpDown(id))
        Vyzva();
    return true;
}

void PieceEditing::setCBovl(bool ticked) {
    // An unchanged tick returns without opening a step.
    if (s.CBovl == ticked)
        return;
    const History::Step step(s.history);
    s.CBovl = ticked;
    CBovlClick();
}

void PieceEditing::CBovlClick() {
    if (s.SGDilky.isEmpty() || !s.SGDilky.isPieceRow(s.CurrentRow))
        return;
    s.SGDilky.setCell(PieceTable::ControlsColumn, s.CurrentRow,
                      s.CBovl ? s.texts.YesText : s.texts.NoText);
}

void PieceEditing::Shape1MouseDown() {
    if (s.SGDilky.isEmpty() || !s.SGDilky.isPieceRow(s.CurrentRow))
        return;
    const History::Step step(s.history);
    chooseColourOfRow(s.CurrentRow);
}

void PieceEditing::Shape2MouseDown() {
    const History::Step step(s.history);
    // This swatch only changes the state; it writes no table cell.
    if (const auto chosen = dialogs.chooseColour(s.Shape2))
        s.Shape2 = *chosen & 0xffffff;
}

void PieceEditing::CBSkrytClick(bool ticked) {
    const History::Step step(s.history);
    s.CBSkryt = ticked;
}

int PieceEditing::shapeAfterStep(int direction) const {
    // keeps(k) asks the check whether shape k would stand at the current three sizes.
    const auto keeps = [this](int k) {
        return checkKeepsShape(k, s.upDown(UpDownId::UDrx).position,
                               s.upDown(UpDownId::UDry).position,
                               s.upDown(UpDownId::UDrz).position);
    };
    // A copy of the list is stepped, so the real list does not move.
    ShapeList list = s.Tvar;
    list.step(direction);
    // At most one shape is skipped. If the shape two steps away fails the check as well, the
    // current selection is returned unchanged.
    if (!keeps(list.selected))
        list.step(direction);
    return keeps(list.selected) ? list.selected : s.Tvar.selected;
}

void PieceEditing::Vyzva() {
    PieceTable& table = s.SGDilky;
    // When there is no current piece cell, the check receives nullptr and has no cell to compare
    // with.
    const bool hasCell = table.isPieceRow(s.CurrentRow);
    const ShapeVerdict verdict = checkShape(
        s.texts, s.AxisOrder, s.upDown(UpDownId::UDrx).position, s.upDown(UpDownId::UDry).position,
        s.upDown(UpDownId::UDrz).position, s.Tvar.selected,
        hasCell ? &table.cell(PieceTable::ShapeColumn, s.CurrentRow) : nullptr);
    if (verdict.rename && shapeCheckRenames)
        table.setCell(PieceTable::ShapeColumn, s.CurrentRow, *verdict.rename);
    // The list follows the cell, which may just have been renamed.
    if (hasCell)
        showShapeOf(s.CurrentRow);
    // With no current row the previous warning is kept as it was.
    if (s.CurrentRow > 0)
        s.varovani = verdict.message;
}

} // namespace modulino
