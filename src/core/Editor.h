#pragma once

#include "base/UserDialogs.h"
#include "base/WaitingDialogs.h"
#include "commands/Announcing.h"
#include "commands/BackgroundWriting.h"
#include "commands/DrawingKeys.h"
#include "commands/OptionPanels.h"
#include "commands/PaletteEditing.h"
#include "commands/PieceTransfer.h"
#include "commands/Placing.h"
#include "commands/PreviewFollowing.h"
#include "commands/Recovery.h"
#include "commands/SceneCommands.h"
#include "commands/SceneExport.h"
#include "commands/SceneFileGuard.h"
#include "commands/SceneLifecycle.h"
#include "commands/SceneOpening.h"
#include "commands/Session.h"
#include "commands/StandingCheck.h"
#include "commands/ViewLink.h"
#include "scene/EditorState.h"
#include "scene/GroupEditing.h"
#include "scene/HiddenPieces.h"
#include "scene/PieceEditing.h"
#include "scene/RowSelection.h"
#include "scene/UndoRedo.h"
#include "scene/WheelEditing.h"

#include <QDir>

namespace modulino {

// The editor without its window: the state and every handler, grouped by what they do.
class Editor {
public:
    explicit Editor(UserDialogs& shown)
        : waitingDialogs(shown, [this] { followScene(); }) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    void FormCreate(const QString& workingDirectory = QDir::currentPath());
    // The window became active: a file changed on disk may be read again.
    void FormActivate() { modulino::FormActivate(state, disk, dialogs, opening); }
    // At start-up, before any file is opened: restores a copy left by an editor that ended.
    bool offerRecovery() { return recovery.offerLeftCopies(dialogs, opening); }

    // After every handler, and before any box waits for the user within one: the recovery copy
    // and the followed preview take up the scene as it stands.
    void followScene() {
        recovery.update();
        preview.afterHandler();
        standing.afterHandler();
    }

private:
    WaitingDialogs waitingDialogs;

public:
    // Every question and message of the core goes through here.
    UserDialogs& dialogs = waitingDialogs;
    EditorState state;
    // Beside the scene: the file on disk it was last read from or written to, and its lock.
    SceneDiskFile disk;
    // The program's own: the preview file it writes for the viewer, and what it set at start-up.
    Session session;
    PieceEditing editing{state, dialogs};
    WheelEditing wheel{state, editing};
    UndoRedo undoRedo{state};
    OptionPanels panels{state};
    SceneCommands commands{state, dialogs, disk, session};
    SceneOpening opening{state, dialogs, editing, disk, session};
    SceneLifecycle lifecycle{state, dialogs, commands, disk, session};
    // Several pieces at once: the window's editing events go through `group`, which hands them to
    // `editing` and `wheel` while one piece is selected.
    RowSelection selection{state, editing};
    GroupEditing group{state, dialogs, editing, wheel, selection};
    PieceTransfer transfer{state, dialogs, selection, group, session};
    // Pieces on, beside and in line with each other, and the overlap search.
    Placing placing{state, selection};
    // The shape and colour of the next piece, and the palette's clicks.
    Palette palette;
    PaletteEditing paletteEditing{state, dialogs, palette, editing, group, selection, placing};
    // Pieces hidden in the view (H, Shift+H, Alt+H); no edit.
    HiddenPieces hidden{state.SGDilky};
    // The scene written in the background: composed in slices, written on one thread.
    ComposedLines composedLines{state};
    BackgroundWriter backgroundWriter;
    PreviewFollowing preview{state, commands, composedLines, backgroundWriter, session.preview};
    ViewLinking link{state, editing, selection, group, session.preview, preview, paletteEditing};
    // A new piece drawn by keys while drawing is on.
    DrawingKeys drawingKeys{state, paletteEditing, link};
    SceneExport exporting{state, dialogs, session};
    RecoveryCopy recovery{state, dialogs, composedLines, backgroundWriter, disk};
    // Each command's result in words, for a screen reader.
    Announcing announcing{state};
    // "Stojí to?": the pieces that would fall, marked.
    StandingCheck standing{state};
};

} // namespace modulino
