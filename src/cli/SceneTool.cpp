/*
 * Carries out the modulino-scene commands on an editor that main has already started. Each command
 * that reads a file first goes through open, which turns the opening's result into an exit code,
 * then works on the editor's state. Its text goes out through writeOut, which reports a failed
 * write on standard error and returns Failure. Scenes are built by ComposeScene into state.Final;
 * table and parts text is passed through escapedControls before being encoded as UTF-8.
 */
#include "SceneTool.h"

#include "Editor.h"
#include "TextCommands.h"
#include "base/FileTexts.h"
#include "base/SceneFile.h"
#include "base/StreamDialogs.h"
#include "commands/PartsList.h"
#include "commands/SceneComposing.h"
#include "commands/SceneDescription.h"
#include "commands/StandingCheck.h"
#include "vrml/SceneReader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

namespace modulino::SceneTool {

namespace {

int open(Editor& editor, const QString& file,
         SceneOpening::ValuesTold told = SceneOpening::ValuesTold::Not) {
    // Marking is switched off on the lock before every open these commands make.
    editor.disk.lock.setMarking(false);
    // Only Opened gives Success and WrongForm gives NotAScene; NotReadable, like any result the
    // switch does not name, falls through to Failure.
    switch (editor.opening.openFile(file, told)) {
    case SceneOpening::OpenResult::Opened:
        return Success;
    case SceneOpening::OpenResult::WrongForm:
        return NotAScene;
    case SceneOpening::OpenResult::NotReadable:
        break;
    }
    return Failure;
}

// A cell's text with its backslashes, tabs and line ends escaped, so that every row has twelve
// fields on one line, and any other control character as \xHH.
QByteArray escapedCell(const QString& cell) {
    QString text = cell;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    // By now no tab, CR or LF is left, so escapedControls only has the remaining control
    // characters to turn into \xHH.
    return escapedControls(text, {}).toUtf8();
}

QByteArray pieceRows(const PieceTable& table) {
    QByteArray out;
    // The loop starts at 1 because row 0 is not a piece. Each later row gives ColumnCount fields
    // joined by tabs and closed by one LF.
    for (int r = 1; r < table.rowCount(); ++r) {
        const PieceRow& row = table.row(r);
        for (int c = 0; c < PieceTable::ColumnCount; ++c) {
            if (c > 0)
                out += '\t';
            out += escapedCell(row[c]);
        }
        out += '\n';
    }
    return out;
}

// A scene goes byte for byte to a file or a pipe; to a terminal, its control bytes but tabs and
// line ends are shown as \xHH, so that the scene's text cannot steer the terminal.
QByteArray sceneForOutput(const QByteArray& bytes) {
    // A file or pipe gets the bytes unchanged.
    if (!::isatty(fileno(stdout)))
        return bytes;
    QByteArray shown;
    shown.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = uchar(c);
        // C0 controls other than tab, CR and LF, plus DEL and 0x80–0x9f, are escaped and padded to
        // two hex digits, so BEL 0x07 prints as \x07 and ESC as \x1b.
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || (u >= 0x7f && u <= 0x9f))
            shown += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            shown += c;
    }
    return shown;
}

int writeOut(const QByteArray& bytes) {
    const QString error = writeStandardOutput(bytes);
    if (error.isEmpty())
        return Success;
    // The failure names /dev/stdout as the file, along with the system's reason.
    printError(fileTexts().CannotWrite.arg(QStringLiteral("/dev/stdout"), error));
    return Failure;
}

} // namespace

QString writeStandardOutput(const QByteArray& bytes) {
    // Anything already buffered by stdio is flushed before the raw descriptor write, so output
    // keeps its order.
    std::fflush(stdout);
    return writeToDescriptor(fileno(stdout), bytes);
}

int newScene(Editor& editor, bool backCorner) {
    // The click switches to the back-corner library before the scene is composed.
    if (backCorner)
        editor.panels.Image1Click();
    ComposeScene(editor.state);
    return writeOut(sceneForOutput(editor.state.Final));
}

// Piece lines that a paste would refuse, as FILE:LINE: why, on standard error.
void reportUnreadableLines(const QString& file) {
    // The file is read from disk a second time, apart from what open put into the state.
    for (const LineFault& fault : pieceLineFaults(readWholeFile(file).bytes))
        printError(QStringLiteral("%1:%2: %3").arg(file).arg(fault.line).arg(fault.reason));
}

int checkScene(Editor& editor, const QString& file) {
    if (const int code = open(editor, file); code != Success)
        return code;
    // Faults go to standard error before the table goes to standard output, and they do not change
    // the exit code, which is the write's.
    reportUnreadableLines(file);
    return writeOut(pieceRows(editor.state.SGDilky));
}

int partsOfScene(Editor& editor, const QString& file, bool csv) {
    if (const int code = open(editor, file); code != Success)
        return code;
    const EditorState& s = editor.state;
    const std::vector<PartKind> kinds = partsList(s.SGDilky, s.texts, s.AxisOrder);
    const PartsListTexts texts = partsListTexts(s.texts);
    // The CSV is prefixed with a UTF-8 byte order mark; tab, CR and LF are passed to
    // escapedControls here, unlike in the plain list.
    if (csv) // with a byte order mark, as the editor saves it
        return writeOut(
            "\xEF\xBB\xBF" +
            escapedControls(partsListCsvText(kinds, texts, csvStyleOf(QLocale::system())),
                            u"\t\r\n")
                .toUtf8());
    QString out;
    int total = 0;
    for (const PartKind& kind : kinds) {
        // One line a kind: count, shape, the three sizes separated by spaces, and the colour. With
        // two kinds of 3 and 2 rows, the last line starts with 5.
        out += QStringLiteral("%1\t%2\t%3 %4 %5\t%6\n")
                   .arg(QString::number(kind.rows.size()), kind.shape, kind.sizes[0], kind.sizes[1],
                        kind.sizes[2], colourHexText(kind.colour));
        total += int(kind.rows.size());
    }
    out += QStringLiteral("%1\t%2\n").arg(QString::number(total), texts.total);
    return writeOut(escapedControls(out).toUtf8());
}

int describeScene(Editor& editor, const QString& file) {
    if (const int code = open(editor, file); code != Success)
        return code;
    return writeOut(
        escapedControls(modulino::describeScene(editor.state) + QLatin1Char('\n')).toUtf8());
}

int standsScene(Editor& editor, const QString& file, double friction) {
    if (const int code = open(editor, file); code != Success)
        return code;
    const EditorState& s = editor.state;
    const std::vector<PieceMovement> movements = movementsOf(s, friction);
    QString out;
    for (const PieceMovement& m : movements)
        out += movementInWords(s.texts, m, true) + QLatin1Char('\n');
    // With nothing moving, the output is only the AllStand line.
    if (movements.empty())
        out = s.texts.standing.AllStand + QLatin1Char('\n');
    const int written = writeOut(escapedControls(out).toUtf8());
    // A failed write wins. Otherwise a successful write gives Success when nothing moves and
    // WouldFall (3) when anything does.
    return written != Success || movements.empty() ? written : WouldFall;
}

namespace {

QStringList standardInputLines() {
    QFile in;
    // If standard input cannot be opened, there are no lines, so the edit runs no command and
    // still writes the scene.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    // Splitting on LF alone keeps a CR at the end of each line and an empty last line after a
    // final newline; each of these goes to commands.run like any other line.
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
}

} // namespace

int editScene(Editor& editor, TextDialogs& dialogs, const QString& file,
              const EditOptions& options) {
    const QString target = options.output.isEmpty() ? file : options.output;
    // The prototype check uses the target, so an output path is refused before the input is even
    // opened.
    if (mayBePrototypeFile(target)) {
        printError(editor.state.texts.MessageTexts[7]);
        return Failure;
    }
    // A missing file skips open, so the commands work on the freshly started editor's scene.
    if (QFileInfo::exists(file))
        if (const int code = open(editor, file); code != Success)
            return code;
    const QStringList lines = options.commands.isEmpty() ? standardInputLines() : options.commands;
    TextCommands commands(editor, dialogs);
    QByteArray said;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TextCommands::Result result = commands.run(lines[i]);
        // The first failed command stops everything, reported with its one-based number; the file
        // is written only after the loop.
        if (!result.done) {
            printError(QStringLiteral("modulino-scene: ") +
                       editor.state.texts.edit.Failed.arg(i + 1).arg(result.said));
            return Failure;
        }
        // What the commands said is held back and printed only after the file has been written, so
        // a failed write prints none of it.
        if (!result.said.isEmpty())
            said += escapedControls(result.said).toUtf8() + '\n';
    }
    EditorState& s = editor.state;
    ComposeScene(s);
    if (const QString error = writeWholeFile(target, s.Final); !error.isEmpty()) {
        printError(error);
        return Failure;
    }
    return writeOut(said);
}

int rewriteScene(Editor& editor, const QString& file, const RewriteOptions& options) {
    // Save never writes what may be the prototype library, and neither does this.
    if (!options.output.isEmpty() && mayBePrototypeFile(options.output)) {
        printError(editor.state.texts.MessageTexts[7]);
        return Failure;
    }
    // Values the rewritten file would hold otherwise than they stood are listed on standard error.
    if (const int code = open(editor, file, SceneOpening::ValuesTold::All); code != Success)
        return code;
    EditorState& s = editor.state;
    switch (options.library) {
    case Library::Own:
        break;
    case Library::Front:
        editor.panels.lbBodClick(); // gives up the file's library for the front-corner one
        break;
    case Library::Back:
        editor.panels.Image1Click();
        break;
    }
    // Set from the option in every case, replacing whatever opening left there.
    s.CBSkryt = options.hideControls;
    ComposeScene(s);
    if (options.output.isEmpty())
        return writeOut(sceneForOutput(s.Final));
    const QString error = writeWholeFile(options.output, s.Final);
    if (error.isEmpty())
        return Success;
    printError(error);
    return Failure;
}

} // namespace modulino::SceneTool
