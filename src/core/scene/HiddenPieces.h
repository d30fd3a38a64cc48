#pragma once

#include "base/PieceRow.h"

#include <vector>

namespace modulino {

class PieceTable;

// Pieces hidden in the view, so that the user sees and reaches what stands behind them. Hiding is
// no edit: no undo step, no unsaved mark, nothing written to the file. The mark lives on each row
// (PieceRow::hidden), so a piece keeps it through inserts, deletes, undo and redo, and a new piece
// comes shown.
class HiddenPieces {
public:
    explicit HiddenPieces(PieceTable& table);

    // H: the selected pieces are hidden, beside those hidden already.
    void hideSelected();
    // Shift+H.
    void showAll();
    // Alt+H: every piece but the selected ones is hidden, and the selected ones shown.
    void isolateSelected();

private:
    PieceTable& table;
};

// The hidden piece rows in ascending order.
std::vector<int> hiddenRows(const PieceTable& table);
// The rows of the pieces not hidden, in table order: what pictures and instructions show.
std::vector<PieceRow> shownPieces(const PieceTable& table);

} // namespace modulino
