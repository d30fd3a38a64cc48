/*
 * Presents a PieceTable to item views: the table's row 0 gives the column headers and its other
 * rows the model's rows. Their count is kept in shownRows, in step with the table's row signals.
 * Reads return the cell text, or, with spoken texts set, a sentence for a screen reader. Edits are
 * not written here but passed on as colourTyped or valueTyped.
 */
#include "PieceTableModel.h"

#include "base/ColourNames.h"
#include "base/Numbers.h"
#include "base/SpokenNumbers.h"

namespace modulino {

PieceTableModel::PieceTableModel(const PieceTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , table(table)
    , shownRows(table.rowCount() - 1) {
    connect(&table, &PieceTable::rowsAppended, this, &PieceTableModel::appendRows);
    connect(&table, &PieceTable::rowRemoved, this, &PieceTableModel::removeRow);
    connect(&table, &PieceTable::rowInserted, this, &PieceTableModel::insertRow);
    connect(&table, &PieceTable::rowChanged, this, &PieceTableModel::changeRow);
    connect(&table, &PieceTable::rowsChanged, this, [this](int first, int last) {
        emit dataChanged(index(modelRow(first), 0), index(modelRow(last), ShownColumns - 1));
    });
    connect(&table, &PieceTable::piecesRemoved, this, &PieceTableModel::resetRows);
    connect(&table, &PieceTable::reset, this, &PieceTableModel::resetRows);
    connect(&table, &PieceTable::hiddenChanged, this, [this] {
        // An empty table would give invalid indexes, hence the check.
        if (shownRows > 0)
            emit dataChanged(index(0, 0), index(shownRows - 1, ShownColumns - 1));
    });
}

int PieceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows;
}

int PieceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ShownColumns;
}

QVariant PieceTableModel::data(const QModelIndex& index, int role) const {
    // The accessible role is answered only once spoken texts are set; otherwise it falls through
    // to an empty value.
    const bool accessible = role == Qt::AccessibleTextRole && spoken;
    if ((role != Qt::DisplayRole && role != Qt::EditRole && !accessible) || !index.isValid())
        return {};
    const int row = pieceRow(index.row());
    if (!table.isPieceRow(row))
        return {};
    return accessible ? accessibleText(index) : table.cell(index.column(), row);
}

QString PieceTableModel::accessibleText(const QModelIndex& index) const {
    const int row = pieceRow(index.row());
    const QString text = table.cell(index.column(), row);
    const bool colourCell = index.column() == PieceTable::ColourColumn;
    // Only the colour column is parsed as an integer; a colour cell that fails to parse is not
    // spoken as a colour.
    const auto colour = colourCell ? parseInteger(text) : std::nullopt;
    const QString value = colour ? colourInWords(Colour(*colour) & 0xffffff, *spoken)
                          : isTypedColumn(index.column()) ? spokenNumber(text, *spoken)
                                                          : text;
    // The wrappers nest in order: header and value first, then hidden, then falling, and the row
    // position outermost, only on spokenRow's colour cell.
    QString said = spoken->Cell.arg(table.cell(index.column(), 0), value);
    if (table.isHidden(row))
        said = spoken->HiddenCell.arg(said);
    if (falling && fallingText && falling(row))
        said = fallingText->arg(said);
    if (colourCell && row == spokenRow)
        said = spoken->RowCell.arg(row).arg(table.rowCount() - 1).arg(said);
    return said;
}

void PieceTableModel::fallingChanged() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ShownColumns - 1));
}

QVariant PieceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ShownColumns)
        return {};
    return table.cell(section, 0);
}

Qt::ItemFlags PieceTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return isTypedColumn(index.column()) || index.column() == PieceTable::ColourColumn
               ? flags | Qt::ItemIsEditable
               : flags;
}

bool PieceTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // Nothing is stored here: the edit is sent out with the table row, and the view shows the new
    // value only once the table signals the change.
    if (index.column() == PieceTable::ColourColumn)
        emit colourTyped(pieceRow(index.row()), value.toString());
    else if (isTypedColumn(index.column()))
        emit valueTyped(index.column(), pieceRow(index.row()), value.toString());
    else
        return false;
    return true;
}

void PieceTableModel::appendRows(int first, int last) {
    // beginInsertRows must run before shownRows grows and endInsertRows after it, so views see the
    // old count and then the new one.
    beginInsertRows({}, modelRow(first), modelRow(last));
    shownRows += last - first + 1;
    endInsertRows();
}

void PieceTableModel::insertRow(int row) {
    beginInsertRows({}, modelRow(row), modelRow(row));
    ++shownRows;
    endInsertRows();
}

void PieceTableModel::removeRow(int row) {
    beginRemoveRows({}, modelRow(row), modelRow(row));
    --shownRows;
    endRemoveRows();
}

void PieceTableModel::changeRow(int row) {
    // A change to row 0 is a header change, not a data change.
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, ShownColumns - 1);
    else
        emit dataChanged(index(modelRow(row), 0), index(modelRow(row), ShownColumns - 1));
}

// Removed pieces and a full reset both recount from the table, and the headers are refreshed too,
// since row 0 may have changed.
void PieceTableModel::resetRows() {
    beginResetModel();
    shownRows = table.rowCount() - 1;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, ShownColumns - 1);
}

} // namespace modulino
