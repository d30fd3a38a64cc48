/*
 * Turns a wheel notch over the piece table into an edit of the column under the mouse, for the
 * current row. The shape steps through its list, a size or position up-down moves, or the controls
 * flag flips. The control changes first, and its new value is written into the cell only when the
 * current row is a piece row. All of it is one history step, keyed by the cell.
 */
#include "scene/WheelEditing.h"

#include "base/Numbers.h"
#include "scene/EditorState.h"
#include "scene/PieceEditing.h"

namespace modulino {

WheelEditing::WheelEditing(EditorState& state, PieceEditing& editing)
    : s(state)
    , editing(editing) {}

void WheelEditing::SGDilkyMouseWheelDown(Held held) {
    notch(-1, held);
}

void WheelEditing::SGDilkyMouseWheelUp(Held held) {
    notch(+1, held);
}

void WheelEditing::notch(int direction, Held held) {
    const int column = s.MouseColumn;
    const int row = s.CurrentRow;
    PieceTable& table = s.SGDilky;
    const bool hasCell = table.isPieceRow(row);
    const History::Step step(s.history, MergeKey::cell(row, column));
    if (column == PieceTable::ShapeColumn) {
        s.Tvar.select(editing.shapeAfterStep(direction));
        if (hasCell)
            table.setCell(column, row, s.Tvar.text);
        editing.Vyzva();
    } else if (column >= PieceTable::RxColumn && column <= PieceTable::ZColumn) {
        // The columns from rx to z map in order onto the up-down ids.
        const auto id = UpDownId(column - PieceTable::RxColumn);
        UpDown& upDown = s.upDown(id);
        // Shift or a held left button moves by one tenth; otherwise the step is ten tenths.
        const int step = held.shift || held.leftButton ? 1 : 10;
        upDown.setPosition(upDown.position + direction * step);
        const bool size = isSizeUpDown(id);
        if (hasCell)
            table.setCell(column, row, TenthsText(upDown.position, size ? 2 : 3));
        if (size)
            editing.Vyzva();
    } else if (column == PieceTable::ControlsColumn) {
        editing.setCBovl(!s.CBovl);
        if (hasCell)
            table.setCell(column, row, s.CBovl ? s.texts.YesText : s.texts.NoText);
    }
}

} // namespace modulino
