#pragma once

#include "base/TextTables.h"
#include "scene/PieceTable.h"

#include <QAbstractTableModel>
#include <functional>

namespace modulino {

// The core's piece table as Qt sees it: model row i is piece row i + 1, and the header row 0 is
// the horizontal header. Reads the rows in place and follows the table's change signals. The
// three colour-fraction columns, never shown, are left out, so screen readers do not meet them;
// a cell's accessible text carries its column's header, the colour cell its colour in words, a
// number as a voice reads it.
class PieceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PieceTableModel(const PieceTable& table, QObject* parent = nullptr);

    static constexpr int ShownColumns = PieceTable::ControlsColumn + 1;
    void setSpokenTexts(const SpokenTexts* texts) { spoken = texts; }
    // Rows that would fall ("Stojí to?") are said with `fallingCell` (%1 the cell as said).
    void setFalling(std::function<bool(int)> isFalling, const QString* fallingCell) {
        falling = std::move(isFalling);
        fallingText = fallingCell;
    }
    // The marks changed: every cell is said anew.
    void fallingChanged();
    // The row a screen reader is on: its first cell says its place, "řádek 2 z 3", before it.
    void setSpokenRow(int pieceRow) { spokenRow = pieceRow; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Reports the text typed into a cell; the core decides whether it is taken.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The size and position cells take typed values; the other columns keep their own ways.
    static bool isTypedColumn(int column) {
        return column >= PieceTable::RxColumn && column <= PieceTable::ZColumn;
    }

    static int pieceRow(int modelRow) { return modelRow + 1; }
    static int modelRow(int pieceRow) { return pieceRow - 1; }

signals:
    void valueTyped(int column, int row, const QString& text);
    // A colour's name or #RRGGBB typed into a piece's colour cell.
    void colourTyped(int row, const QString& text);

private:
    std::function<bool(int)> falling;
    const QString* fallingText = nullptr;
    void appendRows(int first, int last);
    void insertRow(int row);
    void removeRow(int row);
    void changeRow(int row);
    void resetRows();

    QString accessibleText(const QModelIndex& index) const;

    const PieceTable& table;
    const SpokenTexts* spoken = nullptr;
    int spokenRow = 0;
    // The piece rows the views know of; the table itself has changed already when it reports.
    int shownRows = 0;
};

} // namespace modulino
