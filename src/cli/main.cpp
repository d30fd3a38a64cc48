// modulino-scene: reads and writes scene files the way the editor does, without a window.
#include "Editor.h"
#include "SceneTool.h"
#include "TextCommands.h"
#include "base/StreamDialogs.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace modulino;

namespace {

// One entry a command: the word as typed, the help text that becomes its own parser's description,
// and whether it needs a FILE positional.
struct Command {
    const char* name;
    const char* summary;
    bool takesFile;
};

// findCommand searches this list in order; the names are distinct, so the first match is the only
// match.
constexpr Command Commands[] = {
    {"new", "Writes the scene a freshly started editor composes to standard output.", false},
    {"check",
     "Reads FILE as the editor opens it (Ctrl+O) and prints each piece row's twelve\n"
     "cells, separated by tabs, one row a line, in UTF-8. A tab, CR, LF or backslash\n"
     "in a cell is printed as \\t, \\r, \\n or \\\\.",
     true},
    {"rewrite",
     "Reads FILE as the editor opens it (Ctrl+O) and writes the scene again as Save\n"
     "would: the file's own library above the background line, or a built-in one.\n"
     "Like Save, it refuses an OUT whose path contains \"proto\".",
     true},
    {"parts",
     "Reads FILE as the editor opens it (Ctrl+O) and prints its parts list: each kind\n"
     "of block (shape, sizes, colour) with its count, one kind a line, tab-separated,\n"
     "and the total; with --csv the list as the editor saves it (UTF-8 CSV with a byte\n"
     "order mark, in the locale's style: semicolons and decimal commas where the\n"
     "decimal point is a comma).",
     true},
    {"describe",
     "Reads FILE as the editor opens it (Ctrl+O) and prints the scene in words, as\n"
     "\"Popis scény\" shows it: each piece by its row with its shape, sizes, colour and\n"
     "position, what it stands on, what it touches on which side, and what is wrong.",
     true},
    {"stands",
     "Reads FILE as the editor opens it (Ctrl+O) and judges whether it stands as real\n"
     "blocks under their own weight (\"Stojí to?\"): a line for every piece that would\n"
     "move, with why, and exit code 3; a line that all stand and 0 when they do.",
     true},
    {"edit",
     "Edits FILE with the editor's own commands and writes it as Save would, whole or\n"
     "not at all; a FILE that does not exist starts an empty scene. The commands come\n"
     "from -e, or one a line from standard input; each prints what it did:\n"
     "  add [SHAPE]                      a piece as Ins adds it (shape: krychle...)\n"
     "  shape ROW SHAPE   size ROW RX RY RZ   move ROW X Y Z   colour ROW #RRGGBB\n"
     "  delete ROW        drop ROW...     (down onto what is below, or the floor)\n"
     "  on ROW REF                       ROW onto the top of REF, centred\n"
     "  beside ROW REF +x|-x|+z|-z       ROW against that side of REF\n"
     "  align ROW REF x|y|z min|centre|max\n"
     "ROW and REF are table rows, 1 the first. A command that cannot run stops\n"
     "everything, and nothing is written.",
     true},
};

// The description of the top-level --help, which lists each command once and gives the exit codes
// of SceneTool::ExitCode.
const char* const Description =
    "Reads and writes Modulino scene files (.wrl) as the editor does. It starts as the editor\n"
    "does in the working directory, so \"lang.txt\" and \"proto.wrl\" there apply.\n"
    "\n"
    "Commands:\n"
    "  new       the scene of a freshly started editor\n"
    "  check     read a scene and print its piece table\n"
    "  rewrite   read a scene and write it again\n"
    "  parts     read a scene and print its parts list\n"
    "  describe  read a scene and print it in words\n"
    "  stands    read a scene and say which pieces would fall\n"
    "  edit      add, change, delete and place pieces by text commands\n"
    "\n"
    "Run 'modulino-scene COMMAND --help' for the options of a command.\n"
    "Exit codes: 0 done; 1 the file is not a scene of the editor's form;\n"
    "2 wrong usage, or a file that cannot be read or written; 3 (stands) some piece\n"
    "would fall.";

// A parser's help under our own usage line: options follow the command.
void printHelp(const QCommandLineParser& parser, const QString& syntax) {
    // helpText begins with Qt's own usage line; everything up to the first newline is replaced, so
    // check's help starts "Usage: modulino-scene check FILE [options]".
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: modulino-scene ") + syntax);
    // Written in the local 8-bit encoding and flushed at once.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

int usageError(const QString& text) {
    // Every usage error points to --help and ends with Failure, exit code 2.
    printError(QStringLiteral("modulino-scene: %1\nTry 'modulino-scene --help'.").arg(text));
    return SceneTool::Failure;
}

// Returns nullptr for a word that matches no entry, which run reports as an unknown command.
const Command* findCommand(const QString& name) {
    for (const Command& command : Commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

std::optional<int> axisOrderNamed(const QString& name) {
    // The position in the list is the axis order: xyz gives 0, xzy 1, yzx 2. The match is
    // case-sensitive, so XYZ is refused.
    const QStringList names{QStringLiteral("xyz"), QStringLiteral("xzy"), QStringLiteral("yzx")};
    const qsizetype order = names.indexOf(name);
    return order < 0 ? std::nullopt : std::optional<int>(int(order));
}

// Parses in two stages: the top parser only finds the command word and the global options, and a
// second parser built for that command parses the rest.
int run(const QStringList& arguments) {
    QCommandLineParser top;
    top.setApplicationDescription(QString::fromUtf8(Description));
    top.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("new, check, rewrite, parts, describe, stands or edit"),
        QStringLiteral("COMMAND [options]"));
    const QCommandLineOption topHelp = top.addHelpOption();
    top.addVersionOption();
    // Everything after the command word, options included, stays positional for the second parser:
    // "check f.wrl --axes xzy" gives the top parser four positionals. An option placed before the
    // command word, such as --axes, is unknown to the top parser and fails there.
    top.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!top.parse(arguments))
        return usageError(top.errorText());
    if (top.isSet(topHelp)) {
        printHelp(top, QStringLiteral("COMMAND [options]"));
        return SceneTool::Success;
    }
    // showVersion prints the version and ends the process, so nothing below runs.
    if (top.isSet(QStringLiteral("version")))
        top.showVersion();
    const QStringList commandLine = top.positionalArguments();
    if (commandLine.isEmpty())
        return usageError(QStringLiteral("no command given."));
    const Command* command = findCommand(commandLine.first());
    if (!command)
        return usageError(QStringLiteral("unknown command '%1'.").arg(commandLine.first()));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(command->summary));
    // The command word is the second parser's first positional, so FILE, when there is one, is
    // positional[1].
    parser.addPositionalArgument(QString::fromLatin1(command->name),
                                 QStringLiteral("The command."));
    if (command->takesFile)
        parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A scene file."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption axes(
        QStringLiteral("axes"),
        QStringLiteral("The axis convention of the table: xyz (the default), xzy or yzx."),
        QStringLiteral("order"), QStringLiteral("xyz"));
    const QCommandLineOption backCorner(
        QStringLiteral("back-corner"),
        QStringLiteral("The back-corner library, as after a click on the front-corner picture."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write to OUT instead of standard output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption hideControls(
        QStringLiteral("hide-controls"),
        QStringLiteral("Write every piece with its manipulators hidden (\"Skrýt ovladače\")."));
    const QCommandLineOption library(
        QStringLiteral("library"),
        QStringLiteral(
            "Write a built-in library (front or back corner) instead of the file's own."),
        QStringLiteral("front|back"));
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("Print the list as CSV (UTF-8, a header row)."));
    // --axes is accepted by every command; each other option is added only for its own command, so
    // --csv given to check is an unknown-option error.
    parser.addOption(axes);
    const QString name = QString::fromLatin1(command->name);
    const bool isNew = name == QLatin1String("new");
    const bool isRewrite = name == QLatin1String("rewrite");
    if (isNew)
        parser.addOption(backCorner);
    if (isRewrite)
        parser.addOptions({output, hideControls, library});
    const bool isParts = name == QLatin1String("parts");
    if (isParts)
        parser.addOption(csv);
    const bool isStands = name == QLatin1String("stands");
    // friction and textCommand are built for every command but added only for stands and edit.
    const QCommandLineOption friction(
        QStringLiteral("friction"),
        QStringLiteral("The friction between pieces and on the floor, 0 to 10 (default 0.4)."),
        QStringLiteral("MU"), QStringLiteral("0.4"));
    if (isStands)
        parser.addOption(friction);
    const bool isEdit = name == QLatin1String("edit");
    const QCommandLineOption textCommand({QStringLiteral("e"), QStringLiteral("command")},
                                         QStringLiteral("Run COMMAND (may be given again)."),
                                         QStringLiteral("COMMAND"));
    if (isEdit)
        parser.addOptions({output, textCommand});

    // The program name is put back in front, because parse takes the first element as the program
    // and not as an argument.
    if (!parser.parse(QStringList{arguments.first()} + commandLine))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        printHelp(parser,
                  name + QLatin1String(command->takesFile ? " FILE [options]" : " [options]"));
        return SceneTool::Success;
    }
    const QStringList positional = parser.positionalArguments();
    // The expected count includes the command word itself: 2 with FILE, 1 without.
    const qsizetype expected = command->takesFile ? 2 : 1;
    if (positional.size() < expected)
        return usageError(QStringLiteral("%1 needs a FILE.").arg(name));
    if (positional.size() > expected)
        return usageError(QStringLiteral("unexpected argument '%1'.").arg(positional[expected]));
    // The option's default is xyz, so leaving out --axes gives order 0.
    const auto axisOrder = axisOrderNamed(parser.value(axes));
    if (!axisOrder)
        return usageError(QStringLiteral("--axes takes xyz, xzy or yzx."));
    bool frictionRead = !isStands;
    const double mu = isStands ? parser.value(friction).toDouble(&frictionRead) : 0;
    // The range is tested in negated form, so a NaN, for which both comparisons are false, is
    // refused too; for other commands mu stays 0 and this test is skipped.
    if (isStands && (!frictionRead || !(mu >= 0 && mu <= 10)))
        return usageError(QStringLiteral("--friction takes a number from 0 to 10."));
    SceneTool::RewriteOptions rewrite;
    if (isRewrite) {
        if (parser.isSet(library)) {
            const QString value = parser.value(library);
            if (value == QLatin1String("front"))
                rewrite.library = SceneTool::Library::Front;
            else if (value == QLatin1String("back"))
                rewrite.library = SceneTool::Library::Back;
            else
                return usageError(QStringLiteral("--library takes front or back."));
        }
        rewrite.output = parser.value(output);
        // An explicitly empty --output is refused, because an empty output means standard output
        // in RewriteOptions.
        if (parser.isSet(output) && rewrite.output.isEmpty())
            return usageError(QStringLiteral("--output needs a file name."));
        rewrite.hideControls = parser.isSet(hideControls);
    }

    // Kept to the end of the process: freeing a large scene row by row would only cost time.
    static TextDialogs dialogs;
    // The editor is allocated and never deleted; the static reference keeps it for the rest of the
    // process.
    static Editor& editor = *new Editor(dialogs);
    // Started in the current directory, so lang.txt and proto.wrl there apply, as in the window.
    editor.FormCreate(QDir::currentPath());
    // Set after FormCreate, so the --axes choice takes the place of whatever starting left.
    editor.state.AxisOrder = *axisOrder;
    if (isNew)
        return SceneTool::newScene(editor, parser.isSet(backCorner));
    if (isRewrite)
        return SceneTool::rewriteScene(editor, positional[1], rewrite);
    if (isParts)
        return SceneTool::partsOfScene(editor, positional[1], parser.isSet(csv));
    if (isStands)
        return SceneTool::standsScene(editor, positional[1], mu);
    if (name == QLatin1String("describe"))
        return SceneTool::describeScene(editor, positional[1]);
    if (isEdit)
        return SceneTool::editScene(editor, dialogs, positional[1],
                                    {parser.value(output), parser.values(textCommand)});
    // check is the only command left once every other one has been tested.
    return SceneTool::checkScene(editor, positional[1]);
}

// A name whose bytes do not come back from its text (not valid UTF-8) would name another file.
std::optional<QString> unrepresentableArgument(int argc, char* argv[]) {
    // Each argument is decoded and encoded back; if the bytes differ, the decoded text would name
    // another file.
    for (int i = 1; i < argc; ++i) {
        const QString text = QFile::decodeName(argv[i]);
        if (QFile::encodeName(text) != argv[i])
            return text;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("modulino-scene"));
    // The name and version are what --version and the help show.
    QCoreApplication::setApplicationVersion(QStringLiteral(MODULINO_VERSION));
    // The check comes before any parsing, so a bad name stops the run before any file is opened.
    if (const auto name = unrepresentableArgument(argc, argv)) {
        printError(QStringLiteral("modulino-scene: the name '%1' cannot be represented: it is not "
                                  "valid UTF-8. Nothing was read or written.")
                       .arg(*name));
        return SceneTool::Failure;
    }
    return run(QCoreApplication::arguments());
}
