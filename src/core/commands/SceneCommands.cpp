#include "commands/SceneCommands.h"

#include "base/PreviewFileName.h"
#include "base/SceneFile.h"
#include "base/UserDialogs.h"
#include "commands/SceneComposing.h"
#include "commands/SceneFileGuard.h"
#include "commands/Session.h"
#include "scene/EditorState.h"

#include <QFileInfo>

namespace modulino {

namespace {

// A file, not a folder, stands at the path.
bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace

SceneCommands::SceneCommands(EditorState& state, UserDialogs& dialogs, SceneDiskFile& disk,
                             Session& session)
    : s(state)
    , dialogs(dialogs)
    , disk(disk)
    , session(session) {}

// The preview writes only its own file: a scene saved under its name, another editor's preview
// or a link there make it move to a free name.
void SceneCommands::NahledClick() {
    ComposeScene(s);
    choosePreviewTarget(session.preview.PreviewFileName, session.preview.file);
    if (!write(session.preview.PreviewFileName))
        return;
    session.preview.written(previewHash(s.Final));
    dialogs.openInViewer(session.preview.PreviewFileName);
}

void SceneCommands::Uloit1Click() {
    if (s.SceneSaved)
        return;
    ComposeScene(s);
    if (!s.sceneNamed()) {
        saveThroughDialog();
        return;
    }
    saveToCurrentFile([this] { return dialogs.confirm(overwriteQuestion()); });
}

void SceneCommands::Uloitjako1Click() {
    ComposeScene(s);
    saveThroughDialog();
}

void SceneCommands::Zobrazituloenou1Click() {
    if (!s.sceneNamed()) {
        dialogs.message(s.texts.MessageTexts[9]);
        return;
    }
    if (!fileExists(s.fileName))
        Uloit1Click();
    // The viewer is handed only a file that is there: a missing one is told here.
    if (!fileExists(s.fileName)) {
        dialogs.message(s.texts.MessageTexts[8]);
        return;
    }
    dialogs.openInViewer(s.fileName);
}

bool SceneCommands::saveThroughDialog() {
    const auto chosen = dialogs.chooseFileToSave(s.fileName, session.dialogFolder);
    if (!chosen)
        return false;
    const QString previous = s.fileName;
    // The dialog keeps a confirmed name, also one refused as the prototype file.
    s.fileName = *chosen;
    if (refusedAsPrototypeFile(*chosen))
        return false;
    std::optional<FileIdentity> agreed;
    if (replaceChangedFile(s, disk, dialogs, *chosen, agreed) == false ||
        !writeScene(*chosen, agreed)) {
        s.fileName = previous;
        return false;
    }
    s.jmeno = *chosen;
    s.markSaved();
    session.dialogFolder = QFileInfo(*chosen).absolutePath(); // the dialogs start beside it
    rememberSceneFile(s, disk, dialogs, *chosen);
    return true;
}

bool SceneCommands::saveToCurrentFile(const std::function<bool()>& overwrite) {
    std::optional<FileIdentity> agreed;
    const auto changed = replaceChangedFile(s, disk, dialogs, s.fileName, agreed);
    return (changed ? *changed : overwrite()) && writeToCurrentFile(agreed);
}

bool SceneCommands::writeToCurrentFile(const std::optional<FileIdentity>& agreed) {
    if (refusedAsPrototypeFile(s.fileName) || !writeScene(s.fileName, agreed))
        return false;
    s.markSaved();
    rememberSceneFile(s, disk, dialogs, s.fileName);
    return true;
}

// A file that has gone since it was read or written is not there to be replaced.
QString SceneCommands::overwriteQuestion() const {
    if (goneFromDisk(disk, s.fileName))
        return s.texts.notices.FileGone.arg(s.fileName);
    return s.texts.MessageTexts[6] + QStringLiteral("\r\n") + s.fileName + QStringLiteral(" ?");
}

// Another program may write the file while any question stands: it is looked at again last.
bool SceneCommands::writeScene(const QString& path, const std::optional<FileIdentity>& agreed) {
    return mayReplaceNow(s, disk, dialogs, path, agreed) && write(path);
}

// Any path with "proto" in it, in the file's name or in a folder's, may be the prototype file.
bool SceneCommands::refusedAsPrototypeFile(const QString& path) {
    if (!mayBePrototypeFile(path))
        return false;
    dialogs.message(s.texts.MessageTexts[7]);
    return true;
}

// A failed write is reported and leaves any previous file whole. Another user's link on the way
// is refused before anything is written.
bool SceneCommands::write(const QString& path) {
    if (const QString link = foreignLinkOnPath(path); !link.isEmpty()) {
        dialogs.message(s.texts.notices.ForeignLink.arg(path, link));
        return false;
    }
    const QString error = writeWholeFile(path, s.Final);
    if (error.isEmpty())
        return true;
    dialogs.errorReport(error);
    return false;
}

} // namespace modulino
