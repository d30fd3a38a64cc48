/*
 * Sets each row's hidden mark by handing PieceTable::setHidden a test that it asks for each row,
 * and reads the marks back as row numbers or as copies of the rows still shown.
 */
#include "scene/HiddenPieces.h"

#include "scene/PieceTable.h"

namespace modulino {

HiddenPieces::HiddenPieces(PieceTable& table)
    : table(table) {}

void HiddenPieces::hideSelected() {
    // Rows hidden already stay hidden, so pressing H again only adds the newly selected pieces and
    // never toggles any back.
    table.setHidden([this](int row) { return table.isHidden(row) || table.isSelected(row); });
}

void HiddenPieces::showAll() {
    table.setHidden([](int) { return false; });
}

void HiddenPieces::isolateSelected() {
    table.setHidden([this](int row) { return !table.isSelected(row); });
}

std::vector<int> hiddenRows(const PieceTable& table) {
    std::vector<int> hidden;
    // The loop starts at row 1, so row 0 is never reported.
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.isHidden(row))
            hidden.push_back(row);
    return hidden;
}

std::vector<PieceRow> shownPieces(const PieceTable& table) {
    std::vector<PieceRow> shown;
    for (const PieceRow& row : table.pieceRows())
        if (!row.hidden)
            shown.push_back(row);
    return shown;
}

} // namespace modulino
