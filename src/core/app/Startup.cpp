/*
 * Sets up the editor's state once at start: built-in corner libraries and texts, neutral flags,
 * and the C locale for numbers. It then clears what killed editors left and picks a free preview
 * file name. Next come an optional language file from the working directory and the piece table's
 * header row. Last, an optional proto.wrl replaces the front-corner library.
 */
#include "app/Startup.h"

#include "app/Translate.h"
#include "base/Leftovers.h"
#include "base/PreviewFileName.h"
#include "base/PrivateFile.h"
#include "base/UserDialogs.h"
#include "commands/Session.h"
#include "scene/EditorState.h"
#include "vrml/Libraries.h"
#include "vrml/TextLines.h"

#include <QDir>
#include <QFileInfo>

namespace modulino {

namespace {

// Row 0 of the piece table holds two message texts, six axis names from rx to z, and the yes/no
// column, so it must be written after the language file has set those texts.
void writeHeaderRow(EditorState& s) {
    PieceRow header;
    header[0] = s.texts.MessageTexts[0];
    header[1] = s.texts.MessageTexts[1];
    const char* const axes[] = {"rx", "ry", "rz", "x", "y", "z"};
    for (int i = 0; i < 6; ++i)
        header[2 + i] = QString::fromLatin1(axes[i]);
    header[8] = s.texts.YesText + QStringLiteral(" / ") + s.texts.NoText;
    s.SGDilky.setRow(0, header);
}

} // namespace

void FormCreate(EditorState& s, Session& session, UserDialogs& dialogs,
                const QString& workingDirectory) {
    const QDir dir(workingDirectory);
    s.prototyp = frontCornerLibrary();
    s.zaloha = spareFrontCornerLibrary();
    s.zalohan = backCornerLibrary();

    s.texts = TextTables::builtIn();
    s.BackCornerMode = false;
    s.AxisOrder = 0;
    s.OverColourColumn = false;
    s.SceneSaved = true;

    // Numbers are written and read with '.' whatever the locale; the default is given back at
    // close.
    session.SavedDecimalSeparator = QLocale();
    QLocale::setDefault(QLocale::c());

    // What killed editors left is cleared first, so that their preview names are free again.
    clearLeftovers();
    clearStaleCopyLocks(stateFolder());
    PreviewFile& preview = session.preview;
    // The name is chosen after the clearing above, so names held by killed editors count as free.
    preview.PreviewFileName = choosePreviewFileName(dir.absolutePath(), pathTaken);
    preview.file = regularFileAt(preview.PreviewFileName); // a name reserved when all were taken
    s.fileName.clear();
    session.dialogFolder = dir.absolutePath();

    const QString langFile = dir.filePath(QStringLiteral("lang.txt"));
    if (QFileInfo::exists(langFile)) {
        const QString error = Translate(s, langFile);
        if (!error.isEmpty())
            dialogs.errorReport(error);
    }

    s.Shape2 = DefaultBackground;
    writeHeaderRow(s);
    s.SGDilky.removePieces();
    s.SGDilky.setHeaderFixed(false);
    s.SGDilky.setCurrentRow(0);
    s.CurrentRow = 1;

    const QString protoFile = dir.filePath(QStringLiteral("proto.wrl"));
    if (QFileInfo::exists(protoFile)) {
        const FileRead read =
            readPrivateFile(protoFile, TextFileSizeLimit, s.texts.notices.SharedFileIgnored);
        if (!read.ok()) {
            dialogs.errorReport(read.error);
            return;
        }
        // Only the front-corner library and its spare copy take the file; the back-corner library
        // stays built-in, and a read failure leaves both as set at the top.
        s.prototyp = splitLinesCopy(read.bytes);
        s.zaloha = s.prototyp;
    }
}

} // namespace modulino
