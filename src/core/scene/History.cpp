/*
 * Builds the undo history from the change reports the piece table sends while a step is open. A
 * Step opens on construction and closes on destruction, and `depth` counts nested steps so that
 * only the outermost one opens and closes; a Pause stops all recording. On close, a step that
 * changed nothing is dropped. Otherwise the listener hears of it and `push` cuts off the redo
 * steps, merges it into the last step when their keys match, gives back saved texts and recomputes
 * SceneSaved. Undo and redo replay the recorded changes under a Pause so that replaying records
 * nothing.
 */
#include "scene/History.h"

#include "base/Numbers.h"
#include "scene/EditorState.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>

namespace modulino {

SceneFields sceneFields(const EditorState& s) {
    // The values follow the member order of SceneFields: background, hideControls, axisOrder,
    // backCornerMode, lbBodVisible, library.
    return {s.Shape2, s.CBSkryt, s.AxisOrder, s.BackCornerMode, s.lbBodVisible, s.prototyp};
}

ControlsShown controlsShown(const EditorState& s) {
    // The values follow the member order of ControlsShown; `positions` starts empty here and is
    // filled from the up-downs below.
    ControlsShown shown{s.SGDilky.currentRow(),
                        s.SGDilky.headerFixed(),
                        s.SGDilky.wholeRowSelect(),
                        s.CurrentRow,
                        {},
                        s.Tvar.selected,
                        s.Tvar.text,
                        s.CBovl,
                        s.Shape1,
                        s.varovani,
                        s.SGDilky.selectionRanges()};
    // Copies one up-down position into each of the six slots of `positions`.
    for (std::size_t i = 0; i < shown.positions.size(); ++i)
        shown.positions[i] = s.upDowns[i].position;
    return shown;
}

namespace {

// Does the reverse of sceneFields; undo and redo use it to put back fieldsBefore or fieldsAfter.
void setFields(EditorState& s, const SceneFields& fields) {
    s.Shape2 = fields.background;
    s.CBSkryt = fields.hideControls;
    s.AxisOrder = fields.axisOrder;
    s.BackCornerMode = fields.backCornerMode;
    s.lbBodVisible = fields.lbBodVisible;
    s.prototyp = fields.library;
}

} // namespace

bool HistoryStep::tableOnlyCells() const {
    return std::ranges::all_of(
        changes, [](const TableChange& c) { return std::holds_alternative<CellChanged>(c); });
}

// A cell may change more than once in a step (a shape the check renames back): its first text
// before and its last text after decide.
bool HistoryStep::changesNothing() const {
    // A step that inserts or removes a row never counts as empty, even if it later takes the row
    // back out.
    if (fieldsBefore != fieldsAfter || !tableOnlyCells())
        return false;
    QHash<std::pair<int, int>, std::pair<QString, QString>> cells;
    for (const TableChange& change : changes) {
        const auto& cell = std::get<CellChanged>(change);
        auto texts = cells.find({cell.row, cell.column});
        // The first change seen for a cell keeps its before text, and each later change only
        // overwrites the after text. For example, "1"→"2" followed by "2"→"1" gives ("1","1"), so
        // that cell changed nothing.
        if (texts == cells.end())
            texts = cells.insert({cell.row, cell.column}, {cell.before, QString()});
        texts->second = cell.after;
    }
    return std::ranges::all_of(cells,
                               [](const auto& texts) { return texts.first == texts.second; });
}

// Both steps only change cells: each later change continues the last change of its cell, so a
// cell written twice in one step (a shape the check renamed) still ends with its last new text.
void HistoryStep::mergeLater(HistoryStep&& later) {
    // Both steps must hold only CellChanged entries, or std::get throws; push checks
    // tableOnlyCells before it merges.
    QHash<std::pair<int, int>, std::size_t> where; // a step of a group changes many cells
    where.reserve(qsizetype(changes.size()));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto& mine = std::get<CellChanged>(changes[i]);
        where.insert({mine.row, mine.column}, i);
    }
    for (TableChange& change : later.changes) {
        auto& cell = std::get<CellChanged>(change);
        const auto same = where.constFind({cell.row, cell.column});
        // A cell new to this step is appended, and its index is recorded so that a second change
        // to it in `later` lands on the same entry.
        if (same == where.cend()) {
            where.insert({cell.row, cell.column}, changes.size());
            changes.push_back(std::move(change));
        } else {
            // The earlier before text stays and the later after text replaces it: "1"→"1.1" merged
            // with "1.1"→"1.2" becomes "1"→"1.2".
            std::get<CellChanged>(changes[*same]).after = std::move(cell.after);
        }
    }
    // fieldsBefore and shownBefore stay those of the earlier step, so undoing the merged step
    // returns to the state before its first part.
    fieldsAfter = std::move(later.fieldsAfter);
    shownAfter = std::move(later.shownAfter);
}

History::History(EditorState& state)
    : s(state) {}

History::Step::Step(History& history, MergeKey key)
    : history(history) {
    // Opens in the constructor and closes in the destructor, so the Step's scope is the recorded
    // action.
    history.begin(key);
}

History::Step::~Step() {
    history.end();
}

History::Pause::Pause(History& history)
    : history(history) {
    ++history.paused;
}

History::Pause::~Pause() {
    --history.paused;
}

void History::begin(MergeKey key) {
    // `depth` is counted even while paused so that end's decrement balances it; only the outermost
    // begin takes the snapshot.
    if (depth++ > 0 || paused > 0)
        return;
    open = HistoryStep{key, {}, sceneFields(s), {}, controlsShown(s), {}};
}

void History::end() {
    // Only the outermost Step closes the step, and nothing is kept while a Pause lives.
    if (--depth > 0 || paused > 0)
        return;
    HistoryStep step = std::move(open);
    // Clears `open`, so that changes left in it cannot leak into the next step.
    open = {};
    step.fieldsAfter = sceneFields(s);
    // An empty step is dropped before the listener hears of it, and shownAfter is only read for
    // steps that are kept.
    if (step.changesNothing())
        return;
    step.shownAfter = controlsShown(s);
    if (stepListener)
        stepListener(step);
    push(std::move(step));
}

void History::push(HistoryStep&& step) {
    // A new step discards every undone step beyond `done`.
    steps.erase(steps.begin() + done, steps.end());
    // If the saved state lay among the discarded steps, no state can reach it any more.
    if (saved > done)
        saved = -1;
    // Merging needs all of these: the previous push had a key and nothing has stopped merging
    // since; some step is in effect; that step is not the saved point, which would otherwise move;
    // the keys are equal and not None; and both steps change only cells.
    const bool merges = mergeOpen && done > 0 && saved != done &&
                        step.key.kind != MergeKey::Kind::None && steps.back().key == step.key &&
                        steps.back().tableOnlyCells() && step.tableOnlyCells();
    // Decides whether the next push may merge into this step.
    mergeOpen = step.key.kind != MergeKey::Kind::None;
    if (merges) {
        steps.back().mergeLater(std::move(step));
    } else {
        steps.push_back(std::move(step));
        ++done;
    }
    // Runs after the merge, because it works on steps[done - 1], the step just pushed or merged.
    restoreSavedTexts();
    // Arrow clicks up and back down again leave the scene as it was, and no step to name.
    const bool cameBack = steps.back().changesNothing();
    if (cameBack) {
        steps.pop_back();
        --done;
        mergeOpen = false;
    }
    // done == saved is the quick case; otherwise the scene is compared with the saved one cell by
    // cell.
    s.SceneSaved = done == saved || equalsSaved();
    // When the step was popped, -1 makes lastStep return nothing.
    moved(Move::Recorded, cameBack ? -1 : done - 1);
}

void History::cellChanged(int row, int column, const QString& before, const QString& after) {
    // A write that keeps the same text is not recorded.
    if (recording() && before != after)
        open.changes.emplace_back(CellChanged{row, column, before, after});
}

void History::rowInserted(int row, const PieceRow& cells) {
    if (!recording())
        return;
    // Only a row that now stands last counts as appended; any other insertion keeps a copy of its
    // cells.
    if (row != s.SGDilky.rowCount() - 1)
        return void(open.changes.emplace_back(RowInserted{row, cells}));
    // Consecutive appends extend one RowsAppended without copying cells: appending rows 10, 11 and
    // 12 gives {first 10, count 3}.
    auto* appended =
        open.changes.empty() ? nullptr : std::get_if<RowsAppended>(&open.changes.back());
    if (appended && appended->first + appended->count == row)
        ++appended->count;
    else
        open.changes.emplace_back(RowsAppended{row, 1, {}});
}

void History::rowRemoved(int row, const PieceRow& cells) {
    if (recording())
        open.changes.emplace_back(RowRemoved{row, cells});
}

void History::rowsRemoved(const std::vector<int>& rows, const std::vector<PieceRow>& cells) {
    if (recording())
        open.changes.emplace_back(RowsRemoved{rows, cells});
}

void History::applyBackwards(HistoryStep& step) {
    PieceTable& table = s.SGDilky;
    // The view hears of a step of many changes once.
    std::optional<PieceTable::Batch> batch;
    // The Batch lives to the end of the function, so the view hears of everything once, after
    // setFields too.
    if (step.changes.size() > 16)
        batch.emplace(table);
    // Changes are reversed from last to first, so each one meets the table as it stood just after
    // it was made.
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
        if (const auto* cell = std::get_if<CellChanged>(&*it))
            table.setCell(cell->column, cell->row, cell->before);
        else if (const auto* inserted = std::get_if<RowInserted>(&*it))
            table.removeRow(inserted->row);
        else if (const auto* removed = std::get_if<RowRemoved>(&*it))
            table.insertRow(removed->row, removed->cells);
        else if (const auto* many = std::get_if<RowsRemoved>(&*it))
            table.insertRows(many->rows, many->cells);
        else if (auto* appended = std::get_if<RowsAppended>(&*it))
            appended->cells = table.takeLastRows(appended->count);
    }
    // The fields are set after the table rows are back.
    setFields(s, step.fieldsBefore);
}

namespace {

// A redo removes rows again; an undo brings them back hidden or shown as they were then.
void removeRowAgain(PieceTable& table, RowRemoved& removed) {
    // Records the row's current hidden mark so that a later undo reinserts it hidden or shown as
    // it is now.
    removed.cells.hidden = table.isHidden(removed.row);
    table.removeRow(removed.row);
}

void removeRowsAgain(PieceTable& table, RowsRemoved& removed) {
    for (std::size_t k = 0; k < removed.rows.size(); ++k)
        removed.cells[k].hidden = table.isHidden(removed.rows[k]);
    table.removeRows(removed.rows);
}

} // namespace

void History::applyForwards(HistoryStep& step) {
    PieceTable& table = s.SGDilky;
    std::optional<PieceTable::Batch> batch;
    if (step.changes.size() > 16)
        batch.emplace(table);
    for (TableChange& change : step.changes) {
        if (const auto* cell = std::get_if<CellChanged>(&change))
            table.setCell(cell->column, cell->row, cell->after);
        else if (const auto* inserted = std::get_if<RowInserted>(&change))
            table.insertRow(inserted->row, inserted->cells);
        else if (auto* removed = std::get_if<RowRemoved>(&change))
            removeRowAgain(table, *removed);
        else if (auto* many = std::get_if<RowsRemoved>(&change))
            removeRowsAgain(table, *many);
        else if (auto* appended = std::get_if<RowsAppended>(&change))
            table.appendRows(std::exchange(appended->cells, {}));
    }
    setFields(s, step.fieldsAfter);
}

const ControlsShown* History::undo() {
    if (!canUndo())
        return nullptr;
    // Undo's own table edits must not be recorded as a new step.
    const Pause pause(*this);
    // The pre-decrement makes `done` the index of the step being undone.
    HistoryStep& step = steps[std::size_t(--done)];
    applyBackwards(step);
    // Also stops merging, so the first step after an undo or redo never merges into an older one.
    settleSaved();
    moved(Move::Undone, done);
    // The pointer points into `steps`, so it is only good until the next push or clear.
    return &step.shownBefore;
}

const ControlsShown* History::redo() {
    if (!canRedo())
        return nullptr;
    const Pause pause(*this);
    // The post-increment takes the first step not yet in effect.
    HistoryStep& step = steps[std::size_t(done++)];
    applyForwards(step);
    settleSaved();
    moved(Move::Redone, done - 1);
    return &step.shownAfter;
}

void History::settleSaved() {
    mergeOpen = false;
    s.SceneSaved = done == saved || equalsSaved();
}

namespace {

// Enough to compare at every click on a scene of thousands of pieces; more is not compared.
constexpr qsizetype MostCellsCompared = 20000;

bool sameNumber(const QString& a, const QString& b) {
    // Both texts must parse; texts that are not numbers never count as the same number.
    const auto x = parseNumber(a), y = parseNumber(b);
    return x && y && *x == *y;
}

} // namespace

std::optional<History::CellTexts> History::changedSinceSaved() const {
    // Nothing is compared when the saved state is unreachable or lies among the undone steps.
    if (saved < 0 || saved > done)
        return std::nullopt;
    CellTexts cells;
    qsizetype compared = 0;
    for (int i = saved; i < done; ++i) {
        const HistoryStep& step = steps[std::size_t(i)];
        // The count is cumulative across steps: more than 20000 changes since the save makes
        // equalsSaved false, and SceneSaved then rests only on done == saved.
        compared += qsizetype(step.changes.size());
        // Any row insertion or removal since the save ends the comparison.
        if (!step.tableOnlyCells() || compared > MostCellsCompared)
            return std::nullopt;
        for (const TableChange& change : step.changes) {
            const auto& cell = std::get<CellChanged>(change);
            auto texts = cells.find({cell.row, cell.column});
            if (texts == cells.end())
                texts = cells.insert({cell.row, cell.column}, {cell.before, QString()});
            texts->second = cell.after;
        }
    }
    return cells;
}

void History::restoreSavedTexts() {
    const auto cells = changedSinceSaved();
    // At the saved point itself there is nothing to give back.
    if (!cells || done == saved)
        return;
    const Pause pause(*this);
    // Only the last step is looked at, because it is the one just pushed or merged.
    for (TableChange& change : steps[std::size_t(done - 1)].changes) {
        auto& cell = std::get<CellChanged>(change);
        // Every cell of the last step is in `cells`, since that step lies between `saved` and
        // `done`.
        const QString& then = cells->value({cell.row, cell.column}).first;
        // Only columns from RxColumn to ZColumn qualify, only when the text differs but is the
        // same number, and only when the table still shows the step's text. Example: saved "1",
        // then up to "1.1" and down to "1.0": the cell gets "1" back, so the merged step can be
        // dropped as empty.
        if (cell.column >= PieceTable::RxColumn && cell.column <= PieceTable::ZColumn &&
            cell.after != then && sameNumber(cell.after, then) &&
            s.SGDilky.cell(cell.column, cell.row) == cell.after) {
            // This runs under the Pause above, so the write is not recorded.
            s.SGDilky.setCell(cell.column, cell.row, then);
            cell.after = then;
        }
    }
}

bool History::equalsSaved() const {
    const auto cells = changedSinceSaved();
    // Compares the fields before the first step since the save with the fields after the last one;
    // the cells must all be back at their saved text as well.
    return cells && done > saved &&
           steps[std::size_t(saved)].fieldsBefore == steps[std::size_t(done - 1)].fieldsAfter &&
           std::ranges::all_of(*cells,
                               [](const auto& texts) { return texts.first == texts.second; });
}

void History::markSaved() {
    saved = done;
    mergeOpen = false;
}

void History::moved(Move how, int index) {
    move = how;
    lastIndex = index;
    ++moveCount;
}

void History::clear() {
    // A clearing counts as a move and leaves no last step.
    moved(Move::None, -1);
    steps.clear();
    done = 0;
    // The empty history of a new or opened scene is the saved state.
    saved = 0;
    mergeOpen = false;
}

} // namespace modulino
