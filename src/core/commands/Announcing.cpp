/*
 * Turns the change a command made to the editor state into sentences for a screen reader. before
 * takes a snapshot: the history's move count, the selection count, the saved flag, the file name,
 * the warning, the help visibility and the scene fields. before also clears told. after compares
 * the present state with that snapshot. When the history moved, after reads the last HistoryStep
 * through stepInWords, which counts the rows added and removed and falls back to rowsChanged and
 * fieldsChanged. Every result is joined by joinSentences, and empty pieces are dropped.
 */
#include "commands/Announcing.h"

#include "base/ColourNames.h"
#include "commands/SceneDescription.h"
#include "scene/EditorState.h"

#include <QFileInfo>
#include <map>
#include <set>

namespace modulino {

namespace {

// Caps how many row numbers, or rows' sentences, are said before an ellipsis stands for the rest.
constexpr int MostRowsSaid = 5;

// A warning's own line breaks are pauses, not words.
QString oneLine(const QString& text) {
    // simplified turns every run of whitespace, newlines included, into one space and trims both
    // ends.
    return text.simplified();
}

} // namespace

// Empty sentences are skipped. For example, {"Added", "", "Saved.", "Next"} gives "Added. Saved.
// Next": ". " goes after "Added", and a single space goes after "Saved.", which already ends with
// a full stop.
QString joinSentences(const QStringList& sentences) {
    QString said;
    for (const QString& sentence : sentences) {
        if (sentence.isEmpty())
            continue;
        if (!said.isEmpty())
            said += said.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
        said += sentence;
    }
    return said;
}

Announcing::Announcing(const EditorState& state)
    : s(state) {}

void Announcing::before() {
    // Must run before the command, because after only compares against this snapshot. Text told
    // during the previous command is dropped here.
    seen = {s.history.moves(), s.SGDilky.selectedCount(),
            s.SceneSaved,      s.fileName,
            s.varovani,        s.PHelpVisible,
            sceneFields(s)};
    told.clear();
}

QString Announcing::pieceInWords(int row) const {
    const SpokenTexts& t = s.texts.spoken;
    return t.PieceAll.arg(pieceName(s, row), s.SGDilky.cell(PieceTable::ShapeColumn, row),
                          sizesInWords(s, row), positionInWords(s, row), colourCellInWords(s, row));
}

QString Announcing::after() const {
    const SpokenTexts& t = s.texts.spoken;
    QStringList said;
    const History& history = s.history;
    // A changed move count means the command went through the history, so its step is said and a
    // selection change is not.
    if (history.moves() != seen.moves) {
        const HistoryStep* step = history.lastStep();
        using Move = History::Move;
        // No move kind while the count changed is said as a file opened: rowCount less the header
        // row gives the number of pieces.
        if (history.lastMove() == Move::None) {
            said << (s.SGDilky.isEmpty() ? t.NoPieces
                                         : t.Opened.arg(QFileInfo(s.fileName).fileName())
                                               .arg(s.SGDilky.rowCount() - 1));
        } else if (history.lastMove() == Move::Undone) {
            said << t.Undone.arg(step ? stepInWords(*step, true) : t.NothingChanged);
        } else if (history.lastMove() == Move::Redone) {
            said << t.Redone.arg(step ? stepInWords(*step, false) : t.NothingChanged);
        } else if (step) {
            said << stepInWords(*step, false);
        } else {
            // Steps that merged back to nothing: what stands now is said all the same.
            said << fieldsChanged(seen.fields, sceneFields(s));
        }
    } else if (const int selected = s.SGDilky.selectedCount();
               selected != seen.selected && (selected > 1 || seen.selected > 1)) {
        said << t.Selected.arg(selected);
    }
    // Saved is said when the scene is saved under a name that is new or was unsaved before, and
    // only if the history did not move in this command.
    if (s.SceneSaved && !s.fileName.isEmpty() && (!seen.saved || s.fileName != seen.fileName) &&
        history.moves() == seen.moves)
        said << t.Saved.arg(s.fileName);
    // A warning that was cleared says nothing; only a new, non-empty warning is read, flattened to
    // one line.
    if (s.varovani != seen.varovani && !s.varovani.isEmpty())
        said << t.Warning.arg(oneLine(s.varovani));
    // The help captions are read once, on the command that made the help visible.
    if (s.PHelpVisible && !seen.help) {
        const Captions& c = s.captions;
        said << QStringList{c.Label8,  c.Label3, c.Label7,  c.Label24,
                            c.Label10, c.Label9, c.Label11, c.Label13}
                    .join(QLatin1Char(' '));
    }
    // What the command told itself comes last, after everything the state shows.
    said << told;
    said.removeAll(QString());
    return joinSentences(said);
}

// For Hidden the rows collected are those hidden; for OnlyShown, those shown. Hidden with no row
// hidden reads as AllShown. With hidden rows 2, 4, 5, 7, 9 and 11, five numbers are said and then
// "…".
QString Announcing::hidingInWords(Hiding what) const {
    const SpokenTexts& t = s.texts.spoken;
    const PieceTable& table = s.SGDilky;
    std::vector<int> rows;
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.isHidden(row) == (what == Hiding::Hidden))
            rows.push_back(row);
    if (what == Hiding::AllShown || (what == Hiding::Hidden && rows.empty()))
        return t.AllShown;
    QStringList numbers;
    for (int row : rows) {
        if (numbers.size() == MostRowsSaid) {
            numbers << QStringLiteral("…");
            break;
        }
        numbers << QString::number(row);
    }
    return (what == Hiding::Hidden ? t.HiddenNow : t.OnlyShown)
        .arg(numbers.join(QStringLiteral(", ")));
}

QString Announcing::stepInWords(const HistoryStep& step, bool undone) const {
    const SpokenTexts& t = s.texts.spoken;
    // lastAdded keeps the last row added. For example, an append with first 10 and count 3 leaves
    // 12.
    int added = 0, removed = 0, lastAdded = 0;
    for (const TableChange& change : step.changes) {
        if (const auto* appended = std::get_if<RowsAppended>(&change)) {
            added += appended->count;
            lastAdded = appended->first + appended->count - 1;
        } else if (const auto* inserted = std::get_if<RowInserted>(&change)) {
            ++added;
            lastAdded = inserted->row;
        } else if (std::holds_alternative<RowRemoved>(change)) {
            ++removed;
        } else if (const auto* many = std::get_if<RowsRemoved>(&change)) {
            removed += int(many->rows.size());
        }
    }
    // Undoing an addition reads as a deletion, and undoing a deletion reads as an addition.
    if (undone)
        std::swap(added, removed);
    const PieceTable& table = s.SGDilky;
    QStringList said;
    // A single addition is named in full only going forward; after an undo the count is said
    // instead.
    if (added == 1 && !undone && table.isPieceRow(lastAdded))
        said << t.Added.arg(pieceInWords(lastAdded));
    else if (added > 0)
        said << t.AddedMany.arg(added);
    if (removed > 0) {
        said << t.Deleted.arg(removed);
        // After a deletion, the piece now current is named, or the table is said to be empty.
        said << (table.isEmpty() ? t.NoPieces : t.NowCurrent.arg(pieceName(s, table.currentRow())));
    }
    // Changed cells are read only when no row came or went.
    if (added == 0 && removed == 0)
        said << rowsChanged(step);
    // When undone, the fields are compared from after back to before, so the values said are the
    // ones standing now.
    said << (undone ? fieldsChanged(step.fieldsAfter, step.fieldsBefore)
                    : fieldsChanged(step.fieldsBefore, step.fieldsAfter));
    said.removeAll(QString());
    return said.isEmpty() ? t.NothingChanged : joinSentences(said);
}

// Each changed row by what changed in it: where it now stands, its sizes, shape, colour, controls.
QString Announcing::rowsChanged(const HistoryStep& step) const {
    const SpokenTexts& t = s.texts.spoken;
    std::vector<int> rows;
    std::map<int, std::set<int>> columns;
    for (const TableChange& change : step.changes)
        if (const auto* cell = std::get_if<CellChanged>(&change)) {
            if (!columns.contains(cell->row))
                rows.push_back(cell->row);
            columns[cell->row].insert(cell->column);
        }
    const PieceTable& table = s.SGDilky;
    std::vector<PieceRelations> relations;
    QStringList said;
    for (int row : rows) {
        // The cap counts sentences, not rows, so a row with several changes uses up several
        // places.
        if (said.size() >= MostRowsSaid) {
            said << QStringLiteral("…");
            break;
        }
        // The header row and rows that are no longer pieces are skipped.
        if (!table.isPieceRow(row))
            continue;
        const std::set<int>& changed = columns[row];
        // Tells whether any changed column lies between first and last, inclusive.
        const auto any = [&changed](int first, int last) {
            return changed.lower_bound(first) != changed.upper_bound(last);
        };
        const QString piece = pieceName(s, row);
        if (any(PieceTable::XColumn, PieceTable::ZColumn)) {
            // The relations are worked out once, only when some row moved, and indexed by row less
            // one.
            if (relations.empty())
                relations = relationsByRow(s);
            said << t.Moved.arg(piece, groundInWords(s, relations[std::size_t(row - 1)]),
                                positionInWords(s, row));
        }
        if (any(PieceTable::RxColumn, PieceTable::RzColumn))
            said << t.Resized.arg(piece, sizesInWords(s, row));
        if (changed.contains(PieceTable::ShapeColumn))
            said << t.Reshaped.arg(piece, table.cell(PieceTable::ShapeColumn, row));
        if (changed.contains(PieceTable::ColourColumn))
            said << t.Recoloured.arg(piece, colourCellInWords(s, row));
        if (changed.contains(PieceTable::ControlsColumn))
            said << t.Controls.arg(piece, table.cell(PieceTable::ControlsColumn, row));
    }
    return joinSentences(said);
}

QString Announcing::fieldsChanged(const SceneFields& then, const SceneFields& now) const {
    const SpokenTexts& t = s.texts.spoken;
    QStringList said;
    if (now.background != then.background)
        said << t.Background.arg(colourInWords(now.background, t));
    if (now.backCornerMode != then.backCornerMode)
        said << t.Corner.arg(now.backCornerMode ? t.BackCorner : t.FrontCorner);
    // value gives an empty string for an axis order outside 0 to 2.
    if (now.axisOrder != then.axisOrder)
        said << t.AxesNow.arg(
            QStringList{QStringLiteral("xyz"), QStringLiteral("xzy"), QStringLiteral("yzx")}.value(
                now.axisOrder));
    // The caption is trimmed, then followed by the localised Yes or No.
    if (now.hideControls != then.hideControls)
        said << s.captions.CBSkryt.trimmed() + QLatin1Char(' ') +
                    (now.hideControls ? s.texts.YesText : s.texts.NoText);
    return joinSentences(said);
}

} // namespace modulino
