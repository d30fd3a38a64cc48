/*
 * Runs one line of text as an editing command by calling the editor's own window handlers, so the
 * line gets the window's checks and messages. run splits the line, lowercases the command word,
 * brackets it with the announcer and hands it to runWords. runWords checks the rows named, selects
 * them through select and calls the matching handler, passing placing commands to place and
 * three-value commands to typed. A command that did its work but returned no words gets the
 * announcer's account.
 */
#include "TextCommands.h"

#include "Editor.h"
#include "base/TypedColour.h"
#include "scene/TypedValue.h"

#include <algorithm>

namespace modulino {

namespace {

// The shape names of the shape list, as a list a person reads.
QString shapeList(const QStringList& shapes) {
    return shapes.join(QStringLiteral(", "));
}

} // namespace

TextCommands::TextCommands(Editor& editor, TextDialogs& dialogs)
    : editor(editor)
    , dialogs(dialogs) {}

TextCommands::Result TextCommands::run(const QString& line) {
    // simplified trims and collapses every run of whitespace to one space, so tabs and double
    // spaces split like single spaces, and shape names rejoined with one space match whatever
    // spacing was typed.
    QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Empty lines and lines starting with # count as done with nothing said, and they never touch
    // the announcer.
    if (words.isEmpty() || words.front().startsWith(QLatin1Char('#')))
        return {true, QString()};
    // Only the command word is lowercased; shape names, sides, axes and edges are compared exactly
    // as typed.
    const QString command = words.takeFirst().toLower();
    editor.announcing.before();
    Result result = runWords(command, words);
    // A refusal keeps its reason, and a handler's own words, such as those of the placing
    // commands, win over the announcer's.
    if (result.done && result.said.isEmpty())
        result.said = editor.announcing.after();
    return result;
}

TextCommands::Result TextCommands::runWords(const QString& command, const QStringList& words) {
    EditorState& s = editor.state;
    const EditTexts& t = s.texts.edit;
    if (command == QLatin1String("add")) {
        // Without a shape the index is 0, the first shape; otherwise the whole rest of the line is
        // one name, so "add a b" looks up the name "a b".
        const int index =
            words.isEmpty() ? 0 : int(s.Tvar.items.indexOf(words.join(QLatin1Char(' '))));
        if (index < 0)
            return {false,
                    t.NoShape.arg(command, words.join(QLatin1Char(' ')), shapeList(s.Tvar.items))};
        const History::Step step(s.history); // one piece added, in its shape
        editor.editing.PridejClick();
        if (index > 0)
            editor.group.TvarChange(index);
        return {true, QString()};
    }
    static const QStringList known{QStringLiteral("shape"),  QStringLiteral("size"),
                                   QStringLiteral("move"),   QStringLiteral("colour"),
                                   QStringLiteral("color"),  QStringLiteral("delete"),
                                   QStringLiteral("drop"),   QStringLiteral("on"),
                                   QStringLiteral("beside"), QStringLiteral("align")};
    // This check comes before any row is read, so an unknown word is reported as unknown even when
    // its first argument is no row.
    if (!known.contains(command))
        return {false, t.UnknownCommand.arg(command)};
    if (words.isEmpty())
        return {false, t.WrongArguments.arg(command)};
    // Every known command takes a piece row as its first argument; for the placing commands it is
    // the piece that moves.
    const auto row = pieceRow(words.front());
    if (!row)
        return {false, noRow(command, words.front())};
    const QStringList rest = words.mid(1);
    if (command == QLatin1String("shape")) {
        const int index = int(s.Tvar.items.indexOf(rest.join(QLatin1Char(' '))));
        if (index < 0)
            return {false,
                    t.NoShape.arg(command, rest.join(QLatin1Char(' ')), shapeList(s.Tvar.items))};
        select({*row}, *row);
        editor.group.TvarChange(index);
        return {true, QString()};
    }
    if (command == QLatin1String("size") && rest.size() == 3)
        return typed(*row, PieceTable::RxColumn, rest);
    if (command == QLatin1String("move") && rest.size() == 3)
        return typed(*row, PieceTable::XColumn, rest);
    if ((command == QLatin1String("colour") || command == QLatin1String("color")) &&
        rest.size() == 1) {
        const auto colour = typedColour(rest.front(), s.texts.spoken);
        if (!colour)
            return {false, s.texts.spoken.ColourRefused.arg(rest.front())};
        select({*row}, *row);
        // The handler asks the dialogs for a colour; TextDialogs hands this one back and clears
        // it, so a later colour prompt gets no colour unless one is set again.
        dialogs.nextColour = *colour;
        editor.group.Shape1MouseDown();
        return {true, QString()};
    }
    if (command == QLatin1String("delete") && rest.isEmpty()) {
        select({*row}, *row);
        editor.group.DelClick();
        return {true, QString()};
    }
    if (command == QLatin1String("drop")) {
        std::vector<int> rows{*row};
        // Every extra word must be a piece row; one bad word refuses the whole drop before
        // anything is selected.
        for (const QString& word : rest) {
            const auto more = pieceRow(word);
            if (!more)
                return {false, noRow(command, word)};
            rows.push_back(*more);
        }
        select(rows, *row);
        return {true, editor.placing.Polozit1Click()};
    }
    if (command == QLatin1String("on") || command == QLatin1String("beside") ||
        command == QLatin1String("align"))
        return place(QStringList{command} + words);
    return {false, t.WrongArguments.arg(command)};
}

// A row that holds no piece, with the rows that do.
QString TextCommands::noRow(const QString& command, const QString& word) const {
    const EditTexts& t = editor.state.texts.edit;
    // rowCount includes row 0, the header, so a table of 4 rows names 3 as the last piece; with
    // only the header left, last is 0 and the message without a range is used.
    const int last = editor.state.SGDilky.rowCount() - 1;
    return last > 0 ? t.NoRow.arg(command, word).arg(last) : t.NoRows.arg(command, word);
}

// The placing commands: the first row moves to the reference, which stays.
TextCommands::Result TextCommands::place(const QStringList& words) {
    const QString& command = words[0];
    const EditTexts& t = editor.state.texts.edit;
    // The counts include the command: "on 2 1" is 3 words, beside adds the side, and align adds
    // the axis and the edge.
    const qsizetype wanted = command == QLatin1String("on")       ? 3
                             : command == QLatin1String("beside") ? 4
                                                                  : 5;
    if (words.size() != wanted)
        return {false, t.WrongArguments.arg(command)};
    const auto row = pieceRow(words[1]);
    const auto reference = pieceRow(words[2]);
    if (!row || !reference || *row == *reference)
        return {false, t.TwoRows.arg(command).arg(editor.state.SGDilky.rowCount() - 1)};
    select({*row, *reference}, *reference);
    Placing& placing = editor.placing;
    if (command == QLatin1String("on"))
        return {true, placing.NahoruNaDilek1Click()};
    if (command == QLatin1String("beside")) {
        static const QStringList sides{QStringLiteral("+x"), QStringLiteral("-x"),
                                       QStringLiteral("+z"), QStringLiteral("-z")};
        // The index is cast straight to Placing::Side, so this list follows that enum's order; the
        // axes and edges below are cast the same way.
        const qsizetype side = sides.indexOf(words[3]);
        if (side < 0)
            return {false, t.Side};
        return {true, placing.VedleDilku1Click(Placing::Side(side))};
    }
    static const QStringList axes{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    static const QStringList edges{QStringLiteral("min"), QStringLiteral("centre"),
                                   QStringLiteral("max")};
    const qsizetype axis = axes.indexOf(words[3]);
    const qsizetype edge = edges.indexOf(words[4] == QLatin1String("center") ? edges[1] : words[4]);
    if (axis < 0 || edge < 0)
        return {false, t.AlignWords};
    return {true, placing.Zarovnat1Click(SceneAxis(axis), Placing::Edge(edge))};
}

std::optional<int> TextCommands::pieceRow(const QString& word) const {
    bool ok = false;
    const int row = word.toInt(&ok);
    return ok && editor.state.SGDilky.isPieceRow(row) ? std::optional(row) : std::nullopt;
}

void TextCommands::select(std::vector<int> rows, int current) {
    // Sorting only orders the selection; the current row is passed on its own, so it is kept
    // through the sort.
    std::ranges::sort(rows);
    editor.selection.selectRows(rows, current);
}

// Values typed into the piece's cells as into the table, each taken or refused by the same rule.
TextCommands::Result TextCommands::typed(int row, int firstColumn, const QStringList& values) {
    select({row}, row);
    const EditorState& s = editor.state;
    // Each value goes into its own column from firstColumn on; the first value the table refuses
    // ends the loop, and the values before it are not undone here.
    for (int i = 0; i < 3; ++i) {
        const int column = firstColumn + i;
        if (!editor.group.SGDilkySetEditText(column, row, values[i]))
            return {false,
                    typedRefusal(values[i], s.upDowns[std::size_t(column - PieceTable::RxColumn)],
                                 s.SGDilky.cell(column, 0), s.texts.spoken)};
    }
    return {true, QString()};
}

} // namespace modulino
