#pragma once

#include <QByteArrayView>
#include <QString>

namespace modulino {

struct EditorState;
class UserDialogs;
class PieceEditing;
struct SceneDiskFile;
struct Session;

// Reads a scene file's bytes into the editor: its library becomes the library in force, its
// background the background colour, and each piece line a row, made current in turn as the user's
// selection would but kept as read. The whole file is read first: on a failure nothing in the
// editor has changed, and the caller shows the message.
bool readScene(EditorState& state, PieceEditing& editing, QByteArrayView bytes);

// Opening a scene file for editing.
class SceneOpening {
public:
    SceneOpening(EditorState& state, UserDialogs& dialogs, PieceEditing& editing,
                 SceneDiskFile& disk, Session& session);

    // "Načíst" (Ctrl+O): asks before dropping unsaved changes, then the open dialog.
    void Nast1Click();

    enum class OpenResult { Opened, NotReadable, WrongForm };
    // Reads the file at `path` into the editor as the open command does after its dialog, with the
    // same messages: the general error report for a file that cannot be read (nothing changes),
    // MessageTexts[5] for one that is not a scene (nothing changes either).
    OpenResult openFile(const QString& path);

private:
    EditorState& s;
    UserDialogs& dialogs;
    PieceEditing& editing;
    SceneDiskFile& disk;
    Session& session;
};

} // namespace modulino
