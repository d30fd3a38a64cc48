#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace modulino {

struct EditorState;
class UserDialogs;
class PieceEditing;
struct SceneDiskFile;
struct Session;
struct ValueChange;
struct Notices;

// Reads a scene file's bytes into the editor: its library becomes the library in force, its
// background the background colour, and each piece line a row, made current in turn as the user's
// selection would but kept as read. The whole file is read first: on a failure nothing in the
// editor has changed, and the caller shows the message. Each field whose values the table holds
// otherwise than they stood goes to `changed`.
bool readScene(EditorState& state, PieceEditing& editing, QByteArrayView bytes,
               std::vector<ValueChange>* changed = nullptr);

// The message that lists such fields of the file at `path`, at most `most` of them.
QString valueChangesMessage(const Notices& notices, const QString& path,
                            const std::vector<ValueChange>& changed, std::size_t most);

// Opening a scene file for editing.
class SceneOpening {
public:
    SceneOpening(EditorState& state, UserDialogs& dialogs, PieceEditing& editing,
                 SceneDiskFile& disk, Session& session);

    // "Načíst" (Ctrl+O): asks before dropping unsaved changes, then the open dialog.
    void Nast1Click();

    enum class OpenResult { Opened, NotReadable, WrongForm };
    // Whether values the table holds otherwise than the file wrote them are told: in one message
    // of a few lines, every one of them, or not at all.
    enum class ValuesTold { Briefly, All, Not };
    // Reads the file at `path` into the editor as the open command does after its dialog, with the
    // same messages: the general error report for a file that cannot be read (nothing changes),
    // MessageTexts[5] for one that is not a scene (nothing changes either). A scene whose values
    // were not all read as they stood counts as unsaved.
    OpenResult openFile(const QString& path, ValuesTold told = ValuesTold::Briefly);

private:
    EditorState& s;
    UserDialogs& dialogs;
    PieceEditing& editing;
    SceneDiskFile& disk;
    Session& session;
};

} // namespace modulino
