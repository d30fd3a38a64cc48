/*
 * Selects several piece rows at once: toggling one row, extending from an anchor, selecting all,
 * selecting rows with a matching shape or colour cell, and restoring a given set. The selection
 * itself lives in PieceTable; this class keeps only anchor, the row a range extends from. Every
 * change of current row goes through PieceEditing, either selectRow or SGDilkySelectCell, so the
 * controls load the new current piece. Most actions call stopMerging first, so the next edit
 * starts a fresh history step.
 */
#include "scene/RowSelection.h"

#include "scene/EditorState.h"
#include "scene/PieceEditing.h"

namespace modulino {

RowSelection::RowSelection(EditorState& state, PieceEditing& editing)
    : s(state)
    , editing(editing) {}

// The row becomes current in the selection and the controls show it, as a plain selection
// shows its row.
void RowSelection::makeCurrent(int row) {
    s.SGDilky.setCurrentInSelection(row);
    // Column 0 is passed because the handler ignores the column.
    editing.SGDilkySelectCell(0, row);
}

void RowSelection::SGDilkyToggleRow(int row) {
    PieceTable& table = s.SGDilky;
    if (!table.isPieceRow(row))
        return;
    s.history.stopMerging();
    anchor = row;
    // An unselected row joins the selection and becomes the current row.
    if (!table.isSelected(row)) {
        makeCurrent(row);
        return;
    }
    // The last selected row cannot be toggled off.
    if (table.selectedCount() == 1)
        return;
    table.setSelected(row, false);
    if (row != table.currentRow())
        return;
    // The current piece left the selection: the nearest selected row takes its place.
    const std::vector<int> rows = table.selectedRows();
    // The first selected row after the removed one takes its place, or else the last one before
    // it. For example, with {2, 5, 7} selected, removing current 5 makes 7 current, and removing
    // current 7 makes 5 current.
    const auto after = std::ranges::lower_bound(rows, row);
    makeCurrent(after != rows.end() ? *after : rows.back());
}

void RowSelection::makeCurrentKeeping(int row) {
    if (!s.SGDilky.isPieceRow(row))
        return;
    s.history.stopMerging();
    anchor = row;
    // With no current piece the row is selected plainly, with no group to keep.
    if (!s.SGDilky.isPieceRow(s.SGDilky.currentRow())) {
        editing.selectRow(row);
        return;
    }
    const History::Step step(s.history);
    makeCurrent(row);
}

void RowSelection::clearSelection() {
    const History::Step step(s.history);
    s.history.stopMerging();
    s.SGDilky.setCurrentRow(0);
    s.CurrentRow = 0;
}

void RowSelection::SGDilkyExtendTo(int row) {
    PieceTable& table = s.SGDilky;
    if (!table.isPieceRow(row))
        return;
    // The anchor is reset when there is no group or it is no longer selected.
    if (!table.hasGroup() || !table.isSelected(anchor))
        anchor = table.isPieceRow(table.currentRow()) ? table.currentRow() : row;
    const int from = anchor;
    s.history.stopMerging();
    // selectRow collapses the selection to row, and the range from the anchor is then marked.
    editing.selectRow(row);
    table.setSelectionRanges({{std::min(from, row), std::max(from, row)}});
    // Keeping the anchor lets repeated extensions all measure from the same row.
    anchor = from;
}

void RowSelection::VybratVse1Click() {
    PieceTable& table = s.SGDilky;
    if (table.isEmpty())
        return;
    s.history.stopMerging();
    // After a click on the sky nothing is current; the first piece becomes so, or the group
    // would have no current piece and Del would take nothing of it.
    if (!table.isPieceRow(table.currentRow()))
        editing.selectRow(1);
    table.setSelectionRanges({{1, table.rowCount() - 1}});
}

void RowSelection::VybratTvar1Click() {
    selectAlike(PieceTable::ShapeColumn);
}

void RowSelection::VybratBarvu1Click() {
    selectAlike(PieceTable::ColourColumn);
}

void RowSelection::selectAlike(int column) {
    PieceTable& table = s.SGDilky;
    const int current = table.currentRow();
    if (!table.isPieceRow(current))
        return;
    s.history.stopMerging();
    const QString like = table.cell(column, current);
    RowRanges ranges;
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.cell(column, row) == like)
            addToRanges(ranges, row);
    // This clears any earlier group, so only the matching rows end up selected; the current row
    // matches itself.
    table.setCurrentRow(current);
    table.setSelectionRanges(ranges);
}

void RowSelection::selectRows(const std::vector<int>& rows, int current, bool read) {
    PieceTable& table = s.SGDilky;
    // The flag is cleared so that the colour dialog does not open during the selection.
    s.OverColourColumn = false;
    if (read)
        editing.selectReadRow(current);
    else
        editing.selectRow(current);
    RowRanges ranges;
    // addToRanges only extends its last run, so rows are expected in ascending order.
    for (int row : rows)
        addToRanges(ranges, row);
    table.setSelectionRanges(ranges);
}

std::vector<int> RowSelection::selectedRows() const {
    return s.SGDilky.selectedRows();
}

} // namespace modulino
