#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modulino {

class Editor;
class TextDialogs;

// The commands of modulino-scene. Each works on an editor started as the window starts it and
// returns the process's exit code.
namespace SceneTool {

enum ExitCode {
    Success = 0,
    NotAScene = 1, // the file was read but is not a scene (the editor's MessageTexts[5])
    Failure = 2,   // wrong usage, or a file that cannot be read or written
    WouldFall = 3, // stands: some piece would move
};

enum class Library { Own, Front, Back };

struct RewriteOptions {
    QString output; // empty: standard output
    bool hideControls = false;
    Library library = Library::Own;
};

// The scene a freshly started editor composes; with `backCorner` after a click on the
// front-corner picture.
int newScene(Editor& editor, bool backCorner);
// Opens the file as Ctrl+O does and prints each piece row's twelve cells, tab-separated; reports
// on standard error each piece line that a paste would refuse, with its line number and why.
int checkScene(Editor& editor, const QString& file);
// Opens the file as Ctrl+O does and prints its parts list: one kind a line (count, shape, sizes,
// #RRGGBB, tab-separated) and the total, or with `csv` the list as the editor saves it.
int partsOfScene(Editor& editor, const QString& file, bool csv);
// Opens the file as Ctrl+O does and writes it again as Save would.
int rewriteScene(Editor& editor, const QString& file, const RewriteOptions& options);

// Opens the file as Ctrl+O does and prints the scene in words, as "Popis scény" shows it.
int describeScene(Editor& editor, const QString& file);

// Opens the file as Ctrl+O does and prints a line for each piece that would move, with why
// (WouldFall), or that all stand (Success).
int standsScene(Editor& editor, const QString& file, double friction);

struct EditOptions {
    QString output;       // empty: the file itself
    QStringList commands; // empty: one a line from standard input
};
// Opens the file as Ctrl+O does (a file that does not exist starts an empty scene), runs the
// commands one by one, printing what each did, and writes the scene as Save would, whole or not
// at all. A command that cannot run stops everything before anything is written.
int editScene(Editor& editor, TextDialogs& dialogs, const QString& file,
              const EditOptions& options);

// The bytes exactly as given, without any conversion. Returns the system's reason for a failure,
// or an empty string.
QString writeStandardOutput(const QByteArray& bytes);

} // namespace SceneTool
} // namespace modulino
