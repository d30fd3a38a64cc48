#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace modulino {

// One row of the piece table: twelve text cells.
struct PieceRow {
    static constexpr int ColumnCount = 12;
    enum Column {
        ColourColumn = 0,
        ShapeColumn = 1,
        RxColumn = 2,
        RyColumn = 3,
        RzColumn = 4,
        XColumn = 5,
        YColumn = 6,
        ZColumn = 7,
        ControlsColumn = 8,
        RedColumn = 9,
        GreenColumn = 10,
        BlueColumn = 11,
    };

    std::array<QString, ColumnCount> cells;
    // Hidden in the view: no cell, never written nor copied as text. It stays with the row, so
    // that undo and redo bring a piece back as it was.
    bool hidden = false;
    QString& operator[](int column) { return cells[std::size_t(column)]; }
    const QString& operator[](int column) const { return cells[std::size_t(column)]; }
};

} // namespace modulino

Q_DECLARE_TYPEINFO(modulino::PieceRow, Q_RELOCATABLE_TYPE);
