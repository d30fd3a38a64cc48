/*
 * Holds the piece rows and the table's selection, and reports every change. Each mutator keeps
 * three things in step: the pieces list; while grouped, the chosen flags and chosenCount, which
 * equals the number of set flags; and the recorder, which receives piece-row edits with their
 * before and after texts. Reports go through changed, reshaped and selectionMoved. Outside a Batch
 * these emit at once; inside one they gather in pending, and the outermost Batch's destructor
 * calls endBatch to emit a summary. The selection is either the current row alone or, after
 * group(), one flag per row, and setCurrentRow returns it to the single form.
 */
#include "scene/PieceTable.h"

#include <algorithm>

namespace modulino {

void PieceTable::changed(int row) {
    if (!quiet()) {
        emit rowChanged(row);
    } else if (row == 0) {
        pending.reshaped = true;
    } else if (pending.firstChanged > pending.lastChanged) {
        pending.firstChanged = pending.lastChanged = row;
    } else {
        pending.firstChanged = std::min(pending.firstChanged, row);
        pending.lastChanged = std::max(pending.lastChanged, row);
    }
}

void PieceTable::reshaped() {
    // Outside a batch nothing is emitted here, because each caller has already emitted its own
    // more specific signal.
    if (quiet())
        pending.reshaped = true;
}

void PieceTable::selectionMoved() {
    if (quiet())
        pending.selection = true;
    else
        emit selectionChanged();
}

void PieceTable::setCell(int column, int row, const QString& text) {
    QString& target = mutableRow(row)[column];
    // The recorder is told before the assignment, while target still holds the old text. Edits to
    // the header row are never recorded.
    if (recorder && row > 0)
        recorder->cellChanged(row, column, target, text);
    target = text;
    changed(row);
}

void PieceTable::setRow(int row, const PieceRow& cells) {
    PieceRow& target = mutableRow(row);
    if (recorder && row > 0)
        for (int c = 0; c < ColumnCount; ++c)
            recorder->cellChanged(row, c, target[c], cells[c]);
    // Only the cells are copied, so the row's hidden flag stays as it was.
    target.cells = cells.cells;
    changed(row);
}

void PieceTable::setHidden(const std::function<bool(int row)>& hidden) {
    bool any = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The predicate receives row numbers 1..N, and only flags that differ are written. This
        // path bypasses both the recorder and batching.
        if (const bool on = hidden(int(i) + 1); on != pieces.at(i).hidden) {
            pieces[i].hidden = on;
            any = true;
        }
    }
    if (any)
        emit hiddenChanged();
}

void PieceTable::appendRow(PieceRow cells) {
    pieces.append(std::move(cells));
    // While grouped, the new row gets a cleared flag, so the selection is unchanged.
    if (grouped)
        chosen.push_back(0);
    const int row = rowCount() - 1;
    if (recorder)
        recorder->rowInserted(row, pieces.last());
    if (!quiet())
        emit rowsAppended(row, row);
    reshaped();
}

void PieceTable::appendRows(std::vector<PieceRow> rows) {
    // The Batch makes all the appends end as a single reset(), though only if this is the
    // outermost batch.
    const Batch batch(*this);
    pieces.reserve(pieces.size() + qsizetype(rows.size()));
    for (PieceRow& row : rows)
        appendRow(std::move(row));
}

std::vector<PieceRow> PieceTable::takeLastRows(int count) {
    // count must not exceed the number of pieces; kept is the index of the first row taken.
    const qsizetype kept = pieces.size() - count;
    std::vector<PieceRow> rows(std::make_move_iterator(pieces.begin() + kept),
                               std::make_move_iterator(pieces.end()));
    pieces.resize(kept);
    if (grouped) {
        // The set flags among the removed rows are subtracted before the flags are cut back.
        chosenCount -= int(std::count(chosen.begin() + kept, chosen.end(), 1));
        chosen.resize(std::size_t(kept));
    }
    if (!quiet())
        emit reset();
    reshaped();
    return rows;
}

void PieceTable::insertRow(int row, PieceRow cells) {
    // Table row r is stored at pieces index r - 1. A row equal to rowCount inserts at the end.
    pieces.insert(row - 1, std::move(cells));
    if (grouped)
        chosen.insert(chosen.begin() + (row - 1), 0);
    if (recorder)
        recorder->rowInserted(row, pieces[row - 1]);
    if (!quiet())
        emit rowInserted(row);
    reshaped();
}

void PieceTable::removeRow(int row) {
    // The recorder is told first, while the row's cells still exist.
    if (recorder)
        recorder->rowRemoved(row, pieces[row - 1]);
    pieces.removeAt(row - 1);
    if (grouped) {
        // Each flag is 0 or 1, so subtracting it keeps chosenCount correct.
        chosenCount -= chosen[std::size_t(row - 1)];
        chosen.erase(chosen.begin() + (row - 1));
    }
    if (!quiet())
        emit rowRemoved(row);
    reshaped();
}

void PieceTable::removeRows(const std::vector<int>& rows) {
    if (rows.empty())
        return;
    if (recorder) {
        std::vector<PieceRow> cells;
        cells.reserve(rows.size());
        // The cells are copied before the compaction below overwrites them.
        for (int row : rows)
            cells.push_back(pieces[row - 1]);
        recorder->rowsRemoved(rows, cells);
    }
    qsizetype kept = 0;
    std::size_t next = 0;
    // The pass compacts in place while next walks the ascending list. For example, pieces A B C D
    // with rows {2, 4}: A stays at 0, B is skipped, C moves to 1, D is skipped, leaving A C.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (next < rows.size() && rows[next] - 1 == i) {
            ++next;
            if (grouped)
                chosenCount -= chosen[std::size_t(i)];
            continue;
        }
        if (kept != i) {
            pieces[kept] = std::move(pieces[i]);
            if (grouped)
                chosen[std::size_t(kept)] = chosen[std::size_t(i)];
        }
        ++kept;
    }
    pieces.resize(kept);
    if (grouped)
        chosen.resize(std::size_t(kept));
    if (!quiet())
        emit reset();
    reshaped();
}

void PieceTable::insertRows(const std::vector<int>& rows, const std::vector<PieceRow>& cells) {
    if (rows.empty())
        return;
    QList<PieceRow> merged;
    merged.reserve(pieces.size() + qsizetype(rows.size()));
    std::vector<char> flags;
    std::size_t next = 0;
    qsizetype old = 0;
    const qsizetype total = pieces.size() + qsizetype(rows.size());
    // Indexes named in rows are filled from cells, and the others from the old pieces in order.
    // For example, pieces A C, rows {2, 4} and cells {B, D} give A B C D. Restored rows come back
    // unselected.
    for (qsizetype i = 0; i < total; ++i) {
        if (next < rows.size() && rows[next] - 1 == i) {
            merged.append(cells[next++]);
            flags.push_back(0);
        } else {
            merged.append(std::move(pieces[old]));
            flags.push_back(grouped ? chosen[std::size_t(old)] : 0);
            ++old;
        }
    }
    pieces = std::move(merged);
    if (grouped)
        chosen = std::move(flags);
    if (recorder)
        for (std::size_t k = 0; k < rows.size(); ++k)
            recorder->rowInserted(rows[k], cells[k]);
    if (!quiet())
        emit reset();
    reshaped();
}

void PieceTable::removePieces() {
    pieces.clear();
    // Grouping is dropped as well, since no flag could refer to a row any more.
    grouped = false;
    chosen.clear();
    chosenCount = 0;
    if (!quiet())
        emit piecesRemoved();
    reshaped();
}

void PieceTable::setCurrentRow(int row) {
    current = row;
    // Leaving the grouped form clears every flag, so afterwards the current row alone is selected.
    if (grouped) {
        grouped = false;
        chosen.clear();
        chosenCount = 0;
    }
    selectionMoved();
}

bool PieceTable::isSelected(int row) const {
    if (!isPieceRow(row))
        return false;
    return grouped ? chosen[std::size_t(row - 1)] != 0 : row == current;
}

int PieceTable::selectedCount() const {
    // Outside a group the count is 0 or 1, depending on whether current is a piece row.
    return grouped ? chosenCount : int(isPieceRow(current));
}

std::vector<int> PieceTable::selectedRows() const {
    std::vector<int> rows;
    if (!grouped) {
        if (isPieceRow(current))
            rows.push_back(current);
        return rows;
    }
    rows.reserve(std::size_t(chosenCount));
    // The rows come out in ascending order.
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i])
            rows.push_back(int(i) + 1);
    return rows;
}

// From here on every piece row has its own flag.
void PieceTable::group() {
    if (grouped)
        return;
    grouped = true;
    // The current piece row keeps its selection when the flags are created.
    chosen.assign(std::size_t(pieces.size()), 0);
    chosenCount = 0;
    if (isPieceRow(current)) {
        chosen[std::size_t(current - 1)] = 1;
        chosenCount = 1;
    }
}

bool PieceTable::mark(int row, bool on) {
    // A call that changes nothing returns false, so callers emit selectionChanged only when
    // something really changed.
    if (!isPieceRow(row) || isSelected(row) == on)
        return false;
    group();
    chosen[std::size_t(row - 1)] = on;
    chosenCount += on ? 1 : -1;
    return true;
}

void PieceTable::setSelected(int row, bool on) {
    if (mark(row, on))
        selectionMoved();
}

void PieceTable::setCurrentInSelection(int row) {
    // The current row moves to row and selectionMoved runs even when the row was already selected.
    mark(row, true);
    current = row;
    selectionMoved();
}

RowRanges PieceTable::selectionRanges() const {
    RowRanges ranges;
    // The result stays empty unless more than one row is flagged.
    if (!hasGroup())
        return ranges;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!chosen[i])
            continue;
        addToRanges(ranges, int(i) + 1);
    }
    return ranges;
}

void PieceTable::setSelectionRanges(const RowRanges& ranges) {
    bool any = false;
    for (const auto& [first, last] : ranges)
        for (int row = std::max(first, 1); row <= std::min(last, rowCount() - 1); ++row)
            any |= mark(row, true);
    if (any)
        selectionMoved();
}

void PieceTable::setHeaderFixed(bool on) {
    fixed = on;
    selectionMoved();
}

void PieceTable::setWholeRowSelect(bool on) {
    wholeRows = on;
    selectionMoved();
}

PieceTable::Batch::Batch(PieceTable& table)
    : table(table) {
    // Batches nest, and only the outermost one, the one that brings the depth back to 0, reports
    // anything.
    ++table.batchDepth;
}

PieceTable::Batch::~Batch() {
    if (--table.batchDepth == 0)
        table.endBatch();
}

void PieceTable::endBatch() {
    // pending is reset before anything is emitted, so a slot that opens a new batch starts from an
    // empty state.
    const Pending done = std::exchange(pending, {});
    // A reset() covers every other report, so the row range and the selection report are not
    // emitted.
    if (done.reshaped) {
        emit reset();
        return;
    }
    if (done.firstChanged <= done.lastChanged)
        emit rowsChanged(done.firstChanged, std::min(done.lastChanged, rowCount() - 1));
    if (done.selection)
        emit selectionChanged();
}

} // namespace modulino
