/*
 * Applies the piece controls' actions to every selected piece when the selection is a group that
 * holds the current row, and otherwise hands each action on unchanged to PieceEditing, or to
 * WheelEditing for the wheel. Each group change holds a History::Step and a PieceTable::Batch for
 * its whole scope before it writes any cell. Size changes re-check the other selected pieces'
 * shapes and may rename their shape cells, then end with editing.Vyzva. Duplicating, arrays and
 * appended pieces all go through appendSelected, which adds the rows at the table's end and
 * selects them through RowSelection.
 */
#include "scene/GroupEditing.h"

#include "base/Numbers.h"
#include "scene/EditorState.h"
#include "scene/PieceEditing.h"
#include "scene/RowSelection.h"
#include "scene/ShapeCheck.h"
#include "scene/TypedValue.h"

#include <algorithm>
#include <numeric>

namespace modulino {

GroupEditing::GroupEditing(EditorState& state, UserDialogs& dialogs, PieceEditing& editing,
                           WheelEditing& wheel, RowSelection& selection)
    : s(state)
    , dialogs(dialogs)
    , editing(editing)
    , wheel(wheel)
    , selection(selection) {}

bool GroupEditing::grouped() const {
    // Both are needed: a group in the table and the current row among the selected; without
    // either, every handler here forwards to the single-piece editing.
    return s.SGDilky.hasGroup() && s.SGDilky.isSelected(s.CurrentRow);
}

// The current piece's value is the one its up-down holds; another piece's is its cell as an
// up-down would hold it after a selection (nothing when the cell is not a number).
std::optional<int> GroupEditing::heldValue(int row, UpDownId id) const {
    // A copy of the current up-down, so another row's cell goes through the same setPosition as
    // the control would apply, without moving the shown control.
    UpDown held = s.upDown(id);
    if (row == s.CurrentRow)
        return held.position;
    const auto tenths = tenthsOf(s.SGDilky.cell(upDownColumn(id), row));
    if (!tenths)
        return std::nullopt;
    held.setPosition(*tenths);
    return held.position;
}

// Positions keep three significant digits, so that every piece of a group moves by the same step.
void GroupEditing::stepAll(UpDownId id, int delta) {
    const int column = upDownColumn(id);
    // The step is keyed by the current row and the column, whichever selected row changes.
    const History::Step step(s.history, MergeKey::cell(s.CurrentRow, column));
    const PieceTable::Batch batch(s.SGDilky);
    const std::vector<int> rows = s.SGDilky.selectedRows();
    for (int row : rows) {
        const auto value = heldValue(row, id);
        // A row whose cell is not a number is skipped and keeps its text.
        if (!value)
            continue;
        UpDown moved = s.upDown(id);
        // The delta is in the up-down's units, added to each row's own value, e.g. 15 + 1 gives
        // 16, written with 3 digits for a position and 2 for a size.
        moved.setPosition(*value + delta);
        if (row == s.CurrentRow)
            s.upDown(id).setPosition(moved.position);
        s.SGDilky.setCell(column, row, TenthsText(moved.position, isSizeUpDown(id) ? 2 : 3));
    }
    if (isSizeUpDown(id))
        checkShapes(rows);
}

void GroupEditing::setAll(int column, const QString& text) {
    for (int row : s.SGDilky.selectedRows())
        s.SGDilky.setCell(column, row, text);
}

// The current piece is checked as the controls show it; every other piece as a selection of it
// would load it.
void GroupEditing::checkShapes(const std::vector<int>& rows) {
    const PieceTable& table = s.SGDilky;
    for (int row : rows) {
        // The current row is skipped here; the loop ends with editing.Vyzva instead.
        if (row == s.CurrentRow)
            continue;
        const auto rx = heldValue(row, UpDownId::UDrx);
        const auto ry = heldValue(row, UpDownId::UDry);
        const auto rz = heldValue(row, UpDownId::UDrz);
        if (!rx || !ry || !rz)
            continue;
        const QString& shape = table.cell(PieceTable::ShapeColumn, row);
        // Counts down from 6 to the index of the shape named in the cell, ending at -1 when the
        // cell names none of the seven shapes.
        int k = 6;
        while (k >= 0 && shape != s.texts.shapeName(k))
            --k;
        const ShapeVerdict verdict = checkShape(s.texts, s.AxisOrder, *rx, *ry, *rz, k, &shape);
        // The table changes only when the verdict carries a new name.
        if (verdict.rename)
            s.SGDilky.setCell(PieceTable::ShapeColumn, row, *verdict.rename);
    }
    editing.Vyzva();
}

bool GroupEditing::pressUpDown(UpDownId id, int direction) {
    if (!grouped())
        return editing.pressUpDown(id, direction);
    // Any positive direction steps by +1 and any other by -1, whatever its size.
    stepAll(id, direction > 0 ? 1 : -1);
    return true;
}

void GroupEditing::wheelNotch(int direction, WheelEditing::Held held) {
    const int column = s.MouseColumn;
    // The colour column scrolls as a single piece even inside a group.
    if (!grouped() || column == PieceTable::ColourColumn) {
        if (direction > 0)
            wheel.SGDilkyMouseWheelUp(held);
        else
            wheel.SGDilkyMouseWheelDown(held);
        return;
    }
    // The six columns from RxColumn to ZColumn map onto the up-down ids by their offset from
    // RxColumn. Shift or the left button gives steps of 1, otherwise 10: direction -1 with neither
    // held steps by -10.
    if (column >= PieceTable::RxColumn && column <= PieceTable::ZColumn) {
        stepAll(UpDownId(column - PieceTable::RxColumn),
                direction * (held.shift || held.leftButton ? 1 : 10));
        return;
    }
    const History::Step step(s.history, MergeKey::cell(s.CurrentRow, column));
    const PieceTable::Batch batch(s.SGDilky);
    if (column == PieceTable::ShapeColumn) {
        // The shape after stepping from the current one is written to every selected row.
        s.Tvar.select(editing.shapeAfterStep(direction));
        setAll(column, s.Tvar.text);
        checkShapes(s.SGDilky.selectedRows());
    } else {
        // Any other column toggles the tick box and writes Yes or No into that column for every
        // selected row.
        s.CBovl = !s.CBovl;
        setAll(column, s.CBovl ? s.texts.YesText : s.texts.NoText);
    }
}

bool GroupEditing::SGDilkySetEditText(int column, int row, QStringView text) {
    // Only a typed Rx to Z cell of the current row edits the whole group; anything else is the
    // single-piece edit.
    if (!grouped() || row != s.CurrentRow || column < PieceTable::RxColumn ||
        column > PieceTable::ZColumn)
        return editing.SGDilkySetEditText(column, row, text);
    const auto id = UpDownId(column - PieceTable::RxColumn);
    const auto typed = typedNumber(text, s.upDown(id));
    // Text that does not parse is refused before any history step is opened.
    if (!typed)
        return false;
    const History::Step step(s.history);
    const PieceTable::Batch batch(s.SGDilky);
    s.upDown(id).setPosition(typed->tenths());
    setAll(column, typed->cellText());
    if (isSizeUpDown(id))
        checkShapes(s.SGDilky.selectedRows());
    return true;
}

void GroupEditing::TvarChange(int index) {
    if (!grouped())
        return editing.TvarChange(index);
    const History::Step step(s.history);
    const PieceTable::Batch batch(s.SGDilky);
    s.Tvar.select(index);
    setAll(PieceTable::ShapeColumn, s.Tvar.text);
    checkShapes(s.SGDilky.selectedRows());
}

void GroupEditing::setCBovl(bool ticked) {
    if (!grouped())
        return editing.setCBovl(ticked);
    // Setting the tick it already has opens no history step.
    if (s.CBovl == ticked)
        return;
    const History::Step step(s.history);
    const PieceTable::Batch batch(s.SGDilky);
    s.CBovl = ticked;
    setAll(PieceTable::ControlsColumn, ticked ? s.texts.YesText : s.texts.NoText);
}

void GroupEditing::Shape1MouseDown() {
    if (!grouped())
        return editing.Shape1MouseDown();
    const auto chosen = dialogs.chooseColour(s.Shape1);
    if (!chosen)
        return;
    const History::Step step(s.history);
    const PieceTable::Batch batch(s.SGDilky);
    // Only the low 24 bits are kept before the colour and its three channels are written to every
    // selected row.
    const Colour c = *chosen & 0xffffff;
    s.Shape1 = c;
    setAll(PieceTable::ColourColumn, colourText(c));
    setAll(PieceTable::RedColumn, ColorComponentText(c, Channel::Red));
    setAll(PieceTable::GreenColumn, ColorComponentText(c, Channel::Green));
    setAll(PieceTable::BlueColumn, ColorComponentText(c, Channel::Blue));
}

void GroupEditing::DelClick() {
    if (!grouped())
        return editing.DelClick();
    PieceTable& table = s.SGDilky;
    const History::Step step(s.history);
    const PieceTable::Batch batch(table);
    // The rows are copied before removal, since the selection goes with them.
    const std::vector<int> rows = table.selectedRows();
    table.removeRows(rows);
    if (table.isEmpty()) {
        table.setHeaderFixed(false);
        table.setCurrentRow(0);
        return;
    }
    s.OverColourColumn = false;
    // The row at the first removed index is selected, held to the last row: removing rows 3 and 4
    // when rowCount leaves 3 selects min(3, 2) = 2.
    editing.selectRow(std::min(rows.front(), table.rowCount() - 1));
}

void GroupEditing::appendSelected(std::vector<PieceRow> rows, std::size_t current, bool read) {
    std::size_t i = 0;
    // The generator moves each row out once, in order, through the shared index, so the vector is
    // consumed.
    appendSelected(
        rows.size(), [&rows, &i] { return std::move(rows[i++]); }, current, read);
}

void GroupEditing::appendSelected(std::size_t count, const std::function<PieceRow()>& next,
                                  std::size_t current, bool read) {
    PieceTable& table = s.SGDilky;
    const History::Step step(s.history);
    const PieceTable::Batch batch(table);
    // New rows start at the old row count; `current` is an index among the appended ones, so row
    // first + current becomes current.
    const int first = table.rowCount();
    table.reserve(first + int(count));
    for (std::size_t i = 0; i < count; ++i) {
        PieceRow row = next();
        row.hidden = false; // a new piece comes shown, a copy of a hidden one too
        table.appendRow(std::move(row));
    }
    table.setHeaderFixed(true);
    table.setWholeRowSelect(true);
    std::vector<int> added(count);
    std::iota(added.begin(), added.end(), first);
    selection.selectRows(added, first + int(current), read);
}

void GroupEditing::appendPieces(std::vector<PieceRow> rows) {
    if (rows.empty())
        return;
    // The last appended piece becomes the current one.
    const std::size_t last = rows.size() - 1;
    appendSelected(std::move(rows), last, true);
}

void GroupEditing::appendPieces(std::size_t count, const std::function<PieceRow()>& next) {
    if (count > 0)
        appendSelected(count, next, count - 1, true);
}

void GroupEditing::Duplikovat1Click() {
    if (!grouped())
        return editing.Duplikovat1Click();
    const std::vector<int> rows = s.SGDilky.selectedRows();
    std::vector<PieceRow> copies;
    copies.reserve(rows.size());
    for (int row : rows)
        copies.push_back(s.SGDilky.row(row));
    // grouped() has the current row selected, so its index in rows is also its copy's index.
    const auto current = std::ranges::find(rows, s.CurrentRow) - rows.begin();
    appendSelected(std::move(copies), std::size_t(current));
}

namespace {

// A position cell moved by `delta` tenths and held in the range; a cell that is not a number
// stays as it is. Sets `clamped` when the range held it.
QString shifted(const QString& cell, int delta, bool& clamped) {
    const auto tenths = tenthsOf(cell);
    if (!tenths || delta == 0)
        return cell;
    // Positions stay within -200..200 tenths: 195 moved by 10 becomes 200 and sets clamped. A zero
    // delta returns the cell as it is, even out of range.
    const int moved = std::clamp(*tenths + delta, -200, 200);
    clamped |= moved != *tenths + delta;
    return TenthsText(moved, 3);
}

} // namespace

bool GroupEditing::arrayClamps(const ArrayRequest& request) const {
    bool clamped = false;
    // A dry run: only the count-times shift is tried, for every selected row and axis, and the
    // shifted text is discarded.
    for (int row : s.SGDilky.selectedRows())
        for (int axis = 0; axis < 3; ++axis)
            shifted(s.SGDilky.cell(PieceTable::XColumn + axis, row),
                    request.count * request.offset[std::size_t(axis)], clamped);
    return clamped;
}

bool GroupEditing::selectionReadable() const {
    const PieceTable& table = s.SGDilky;
    const auto readable = [&](int row) {
        const PieceRow& cells = table.row(row);
        // A row is readable when its nine number cells are plain decimals and its shape cell names
        // one of the seven shapes.
        for (int column : {PieceTable::RxColumn, PieceTable::RyColumn, PieceTable::RzColumn,
                           PieceTable::XColumn, PieceTable::YColumn, PieceTable::ZColumn,
                           PieceTable::RedColumn, PieceTable::GreenColumn, PieceTable::BlueColumn})
            if (!isPlainDecimal(cells[column]))
                return false;
        for (int k = 0; k < 7; ++k)
            if (cells[PieceTable::ShapeColumn] == s.texts.shapeName(k))
                return true;
        return false;
    };
    return std::ranges::all_of(table.selectedRows(), readable);
}

bool GroupEditing::makeArray(const ArrayRequest& request) {
    const std::vector<int> rows = s.SGDilky.selectedRows();
    // An array holds 1 to 100 copies of the selection; anything else, or an unreadable or empty
    // selection, makes nothing.
    if (rows.empty() || request.count < 1 || request.count > 100 || !selectionReadable())
        return false;
    std::vector<PieceRow> copies;
    copies.reserve(rows.size() * std::size_t(request.count));
    bool clamped = false;
    // Copies are laid out copy by copy: all selected rows for k = 1, then all for k = 2, each
    // shifted by k times the offset.
    for (int k = 1; k <= request.count; ++k) {
        for (int row : rows) {
            PieceRow copy = s.SGDilky.row(row);
            for (int axis = 0; axis < 3; ++axis)
                copy[PieceTable::XColumn + axis] =
                    shifted(copy[PieceTable::XColumn + axis], k * request.offset[std::size_t(axis)],
                            clamped);
            copies.push_back(std::move(copy));
        }
    }
    const auto current = std::ranges::find(rows, s.CurrentRow) - rows.begin();
    const std::size_t last =
        std::min(copies.size() - rows.size() + std::size_t(current), copies.size() - 1);
    appendSelected(std::move(copies), last);
    return true;
}

void GroupEditing::Pole1Click() {
    if (s.SGDilky.selectedCount() == 0)
        return;
    if (!selectionReadable())
        return dialogs.message(s.texts.notices.ArrayUnreadable);
    const auto request = dialogs.chooseArray(
        lastArray, s.texts.notices, [this](const ArrayRequest& r) { return arrayClamps(r); });
    if (!request)
        return;
    // The accepted request is kept as the next dialog's starting values.
    lastArray = *request;
    makeArray(*request);
}

} // namespace modulino
