/*
 * Starts a new scene and handles the window's closing, using the shared editor state, the
 * disk-file record and the save commands. A new scene resets history, colours, library, name and
 * table under a history pause and a table batch. Closing asks first, may save through
 * SceneCommands, and at the end gives the lock back and removes the preview file.
 */
#include "commands/SceneLifecycle.h"

#include "base/UserDialogs.h"
#include "commands/SceneCommands.h"
#include "commands/SceneComposing.h"
#include "commands/SceneFileGuard.h"
#include "commands/Session.h"
#include "scene/EditorState.h"

#include <QFile>

namespace modulino {

SceneLifecycle::SceneLifecycle(EditorState& state, UserDialogs& dialogs, SceneCommands& commands,
                               SceneDiskFile& disk, const Session& session)
    : s(state)
    , dialogs(dialogs)
    , commands(commands)
    , disk(disk)
    , session(session) {}

void SceneLifecycle::Nov1Click() {
    if (!s.SceneSaved && !dialogs.confirm(s.texts.MessageTexts[2]))
        return;
    // The pause keeps the reset from being recorded as steps. Clearing the history leaves no undo
    // back into the old scene.
    const History::Pause fresh(s.history);
    s.history.clear();
    s.Shape2 = DefaultBackground;
    s.Shape1 = White;
    // The variant whose corner picture is shown; a library read from a file is dropped.
    s.prototyp = s.BackCornerMode ? s.zalohan : s.zaloha;
    s.jmeno = s.texts.MessageTexts[3];
    s.SceneSaved = true;
    s.fileName.clear();
    // The old file's lock is released, so no other editor is told this scene holds it.
    forgetSceneFile(disk);

    PieceTable::Batch batch(s.SGDilky);
    s.SGDilky.setHeaderFixed(false);
    s.SGDilky.removePieces();
    s.SGDilky.setCurrentRow(0);
}

bool SceneLifecycle::FormCloseQuery() {
    if (!dialogs.confirm(s.texts.MessageTexts[11]))
        return false;
    if (s.SceneSaved)
        return true;
    ComposeScene(s);
    switch (dialogs.confirmYesNo(s.texts.MessageTexts[10])) {
    case UserDialogs::Answer::No:
        return true;
    case UserDialogs::Answer::Cancel:
        return false;
    case UserDialogs::Answer::Yes:
        break;
    }
    // An unnamed scene goes through the save dialog. A named one is written in place, and the
    // callback allows overwriting only on Yes. Whether the save succeeds decides whether the
    // window closes.
    if (!s.sceneNamed())
        return commands.saveThroughDialog();
    return commands.saveToCurrentFile([this] {
        return dialogs.confirmYesNoCancel(commands.overwriteQuestion()) == UserDialogs::Answer::Yes;
    });
}

void SceneLifecycle::FormClose() {
    // The locale saved at start-up becomes the default again.
    QLocale::setDefault(session.SavedDecimalSeparator);
    disk.lock.release();
    // Only the preview's own file, unchanged since it was written: never a file of someone else's.
    if (session.preview.ownFileStillThere())
        QFile::remove(session.preview.PreviewFileName);
}

} // namespace modulino
