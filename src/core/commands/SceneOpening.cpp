/*
 * Reads scene files into the editor. readScene parses the bytes completely, and only on success
 * replaces the table rows, library and background. openFile adds reading from disk, the file name,
 * history and saved state, the disk-file record, and the message about values held otherwise than
 * written. valueChangesMessage builds that message, cut to a given count.
 */
#include "commands/SceneOpening.h"

#include "base/SceneFile.h"
#include "base/UserDialogs.h"
#include "commands/SceneFileGuard.h"
#include "commands/Session.h"
#include "scene/EditorState.h"
#include "scene/PieceEditing.h"
#include "vrml/SceneReader.h"

#include <algorithm>
#include <QFileInfo>

namespace modulino {

bool readScene(EditorState& s, PieceEditing& editing, QByteArrayView bytes,
               std::vector<ValueChange>* changed) {
    // Parsing comes before anything in the editor is touched, so a false return leaves the state
    // as it was.
    std::optional<ReadScene> read = parseScene(bytes, s.texts, s.AxisOrder);
    if (!read)
        return false;
    if (changed)
        *changed = std::move(read->changed);

    // A read is the edge of the history, not a step in it.
    const History::Pause reading(s.history);
    PieceTable& table = s.SGDilky;
    const PieceTable::Batch batch(table);
    table.setHeaderFixed(false);
    table.removePieces();
    table.setCurrentRow(0);
    // Reserves one more than the pieces read, for row 0 ahead of the piece rows.
    table.reserve(int(1 + read->rows.size()));
    for (PieceRow& row : read->rows) {
        table.appendRow(std::move(row));
        table.setHeaderFixed(true);
        table.setWholeRowSelect(true);
        // Each appended row is the last one, so its index is rowCount() - 1 when it is selected.
        editing.selectReadRow(table.rowCount() - 1);
    }
    s.prototyp = std::move(read->library);
    // Each piece line carries its own controls flag; the box would write 1 over all of them.
    s.CBSkryt = false;
    if (read->background)
        s.Shape2 = *read->background;
    return true;
}

QString valueChangesMessage(const Notices& notices, const QString& path,
                            const std::vector<ValueChange>& changed, std::size_t most) {
    QStringList lines{notices.ValuesChanged.arg(path)};
    // At most `most` lines are listed; a final line gives the rest's count. E.g. 25 changes with
    // most 20 give 20 lines and a line for 5 more.
    for (std::size_t i = 0; i < changed.size() && i < most; ++i) {
        const ValueChange& c = changed[i];
        const QString& text = c.clamped ? notices.ColourShownClamped : notices.ValueChangedLine;
        lines << text.arg(QString::number(c.row), QString::number(c.line), c.field, c.written,
                          c.held);
    }
    if (changed.size() > most)
        lines << notices.ValuesChangedMore.arg(changed.size() - most);
    return lines.join(QStringLiteral("\r\n"));
}

SceneOpening::SceneOpening(EditorState& state, UserDialogs& dialogs, PieceEditing& editing,
                           SceneDiskFile& disk, Session& session)
    : s(state)
    , dialogs(dialogs)
    , editing(editing)
    , disk(disk)
    , session(session) {}

void SceneOpening::Nast1Click() {
    if (!s.SceneSaved && !dialogs.confirm(s.texts.MessageTexts[2]))
        return;
    const auto path = dialogs.chooseFileToOpen(session.dialogFolder);
    if (!path)
        return;
    openFile(*path);
}

SceneOpening::OpenResult SceneOpening::openFile(const QString& path, ValuesTold told) {
    const FileRead file = readWholeFile(path);
    // A file that cannot be read stops before readScene, so the editor is untouched.
    if (!file.ok()) {
        dialogs.errorReport(file.error);
        return OpenResult::NotReadable;
    }
    std::vector<ValueChange> changed;
    if (!readScene(s, editing, file.bytes, &changed)) {
        dialogs.message(s.texts.MessageTexts[5]);
        return OpenResult::WrongForm;
    }
    s.fileName = path;
    s.jmeno = path;
    session.dialogFolder = QFileInfo(path).absolutePath(); // the dialogs start beside it
    s.lbBodVisible = true;
    // The history is cleared after the read, so undo cannot step back to the previous scene.
    s.history.clear();
    s.SceneSaved = true;
    rememberSceneFile(s, disk, dialogs, path);
    if (!changed.empty()) {
        // Saving would write other values than the file holds: the user decides first.
        if (!std::ranges::all_of(changed, &ValueChange::clamped)) {
            s.SceneSaved = false;
            s.history.markNotSaved();
        }
        constexpr std::size_t Briefly = 20;
        // Briefly shows the first 20 changes, All shows every one, and Not shows no message at
        // all.
        if (told != ValuesTold::Not)
            dialogs.message(
                valueChangesMessage(s.texts.notices, path, changed,
                                    told == ValuesTold::All ? changed.size() : Briefly));
    }
    return OpenResult::Opened;
}

} // namespace modulino
