/*
 * Drives a TestEditor's piece table through the selection, group edit, clipboard, array and append
 * handlers, checking rows, selection, current row and undo history after each. Most cases start
 * from sixPieces, which loads six fixed rows and clears the history. A short script is then
 * replayed through play with history paused, so the action under test is the only recorded step.
 * Undo must restore the exact cell texts and selection, and redo must bring the edit back. Paste,
 * append and array cases also check that lines the editor could not read back are refused whole,
 * with a notice.
 */
#include "TestEditor.h"
#include "vrml/SceneWriter.h"

#include <QFile>
#include <QTest>
#include <functional>

using namespace modulino;

namespace {

using Col = PieceTable::Column;
using Action = std::function<void(TestEditor&)>;

// Six pieces with texts as a file gives them.
const QStringList Pieces[] = {
    {"255", "krychle", "1", "1", "1", "0", "0", "0", "ANO", "1.00", "0.00", "0.00"},
    {"65280", "koule", "2", "2", "2", "19.9", "1", "1", "ANO", "0.00", "1.00", "0.00"},
    {"255", "krychle", "1", "1", "1", "-20", "2", "2", "NE", "1.00", "0.00", "0.00"},
    {"16711680", "válec", "1.5", "3", "1.5", "5.25", "3", "3", "ANO", "0.00", "0.00", "1.00"},
    {"255", "kvádr", "1", "2", "3", "12.3", "4", "4", "ANO", "1.00", "0.00", "0.00"},
    {"65280", "jehlan", "1", "1", "1", "-1.5", "5", "5", "NE", "0.00", "1.00", "0.00"},
};

// Rows count from 1, so each added row is rowCount() - 1 and its cells take one Pieces entry; row
// 1 is then selected and the history cleared, so only what a test does afterwards can be undone.
void sixPieces(TestEditor& t) {
    for (const QStringList& texts : Pieces) {
        t.editor.editing.PridejClick();
        for (int c = 0; c < PieceTable::ColumnCount; ++c)
            t.s.SGDilky.setCell(c, t.s.SGDilky.rowCount() - 1, texts[c]);
    }
    t.editor.editing.selectRow(1);
    t.s.history.clear();
}

// Plays a selection script: "s3" selects row 3, "t3" Ctrl+clicks it, "e3" Shift+clicks it, "a"
// selects all, "n" clicks the sky, "h" and "c" select the same shape or colour, "x3" removes row 3
// and "i3" inserts a row there as undo would.
void play(TestEditor& t, const QString& script) {
    // Steps are split on spaces; the row is the number after the letter, 0 when there is none, and
    // an unknown letter does nothing.
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        const int row = step.mid(1).toInt();
        // Each step runs with history paused, so building a selection, or removing and inserting
        // rows, adds no step that a later stepCount would count.
        const History::Pause quiet(t.s.history);
        switch (step[0].toLatin1()) {
        case 's':
            t.editor.editing.selectRow(row);
            break;
        case 't':
            t.editor.selection.SGDilkyToggleRow(row);
            break;
        case 'e':
            t.editor.selection.SGDilkyExtendTo(row);
            break;
        case 'a':
            t.editor.selection.VybratVse1Click();
            break;
        case 'n':
            t.editor.selection.clearSelection();
            break;
        case 'h':
            t.editor.selection.VybratTvar1Click();
            break;
        case 'c':
            t.editor.selection.VybratBarvu1Click();
            break;
        case 'x':
            // x and i change the table directly rather than through the editor's handlers, so the
            // selection moves with the rows while the table's current row stays where it was.
            t.s.SGDilky.removeRow(row);
            break;
        case 'i':
            // The inserted row is a copy of row 1.
            t.s.SGDilky.insertRow(row, t.s.SGDilky.row(1));
            break;
        }
    }
}

QList<int> selected(const TestEditor& t) {
    const std::vector<int> rows = t.editor.selection.selectedRows();
    return {rows.begin(), rows.end()};
}

QStringList columnTexts(const TestEditor& t, int c) {
    QStringList texts;
    for (int r = 1; r < t.s.SGDilky.rowCount(); ++r)
        texts << t.cell(c, r);
    return texts;
}

// Whole cell texts of every piece row, so undo is checked against the exact strings and not
// against parsed values.
QList<QStringList> allRows(const TestEditor& t) {
    QList<QStringList> rows;
    for (int r = 1; r < t.s.SGDilky.rowCount(); ++r)
        rows << QStringList(t.s.SGDilky.row(r).cells.begin(), t.s.SGDilky.row(r).cells.end());
    return rows;
}

// A piece line that pastes; the refusal rows rewrite one fragment of it, and its shape kvadr shows
// in the table as kvádr.
const QString GoodLine =
    QStringLiteral("Dilek { velikost 1 2 3 poloha 0 0 0 tvar \"kvadr\" povrch 1 0 0 ovltransp 0 }");

} // namespace

// Registering both types lets QTest carry a handler call and an array request as data columns.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(ArrayRequest)

class TestGroups : public QObject {
    Q_OBJECT

private slots:
    void selection_data();
    void selection();
    void groupEdits_data();
    void groupEdits();
    void addedAndRemovedPieces_data();
    void addedAndRemovedPieces();
    void clipboardRoundTrip_data();
    void clipboardRoundTrip();
    void pasteRefusals_data();
    void pasteRefusals();
    void manyPiecesAreCounted_data();
    void manyPiecesAreCounted();
    void arrayOffsets_data();
    void arrayOffsets();
    void arrayRefusesWhatItCannotRead_data();
    void arrayRefusesWhatItCannotRead();
    void appendScene();
};

void TestGroups::selection_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("current");
    QTest::newRow("plain") << "s3" << QList<int>{3} << 3;
    QTest::newRow("ctrl adds") << "s2 t4" << QList<int>{2, 4} << 4;
    // The second Ctrl+click on 5 deselects the current row, and the current falls back to 4.
    QTest::newRow("ctrl removes the current") << "s2 t4 t5 t5" << QList<int>{2, 4} << 4;
    // Ctrl+clicking the only selected row leaves it selected.
    QTest::newRow("ctrl keeps the last") << "s2 t2" << QList<int>{2} << 2;
    // Shift+click spans from the anchor set by the last plain or Ctrl click: after s2, e5 gives 2
    // to 5, and a further e1 gives 1 and 2, not 1 to 5.
    QTest::newRow("shift") << "s2 e5" << QList<int>{2, 3, 4, 5} << 5;
    QTest::newRow("shift from the anchor") << "s2 e5 e1" << QList<int>{1, 2} << 1;
    // The Ctrl+click on 4 moves the anchor there, so the Shift+click on 6 selects 4 to 6 and drops
    // row 1.
    QTest::newRow("ctrl then shift") << "s1 t4 e6" << QList<int>{4, 5, 6} << 6;
    // Select all keeps the current row where it was.
    QTest::newRow("all") << "s3 a" << QList<int>{1, 2, 3, 4, 5, 6} << 3;
    QTest::newRow("plain after all") << "a s2" << QList<int>{2} << 2;
    QTest::newRow("same shape") << "s3 t6 h" << QList<int>{6} << 6;
    // h takes the current row's shape: after s3 t6 the current is row 6, the only jehlan, while
    // row 1 is krychle, as is row 3.
    QTest::newRow("same shape of current") << "s1 h" << QList<int>{1, 3} << 1;
    // c matches the colour of the current row 5, which Pieces rows 1, 3 and 5 share.
    QTest::newRow("same colour") << "s5 c" << QList<int>{1, 3, 5} << 5;
    // Removing row 1 shifts the selected rows 2 and 5 up to 1 and 4, while the current row stays
    // 5.
    QTest::newRow("row removed above") << "s2 t5 x1" << QList<int>{1, 4} << 5;
    QTest::newRow("selected row removed") << "s2 t5 t3 x3" << QList<int>{2, 4} << 3;
    QTest::newRow("row inserted between") << "s2 t5 i3" << QList<int>{2, 6} << 5;
}

// The current row is the table's; it moves with the rows only through the handlers.
void TestGroups::selection() {
    QFETCH(QString, script);
    QFETCH(QList<int>, rows);
    QFETCH(int, current);
    TestEditor t;
    sixPieces(t);
    play(t, script);
    QCOMPARE(selected(t), rows);
    // selectedCount is the table's own count and must agree with the editor's list.
    QCOMPARE(t.s.SGDilky.currentRow(), current);
    QCOMPARE(t.s.SGDilky.selectedCount(), rows.size());
}

void TestGroups::groupEdits_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<Action>("edit");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("texts");
    const QString four = QStringLiteral("s1 t2 t4 t5");
    // Rows 1, 2, 4 and 5 start at X 0, 19.9, 5.25 and 12.3; one arrow press makes them 0.1, 20.0,
    // 5.3 and 12.4, while rows 3 and 6 keep their text.
    QTest::newRow("arrow, each clamped")
        << four << Action([](TestEditor& t) { t.editor.group.pressUpDown(UpDownId::UDx, +1); })
        << int(Col::XColumn) << QStringList{"0.1", "20.0", "-20", "5.3", "12.4", "-1.5"};
    // Row 3 already sits at -20 and keeps its text, while row 6 goes from -1.5 to -1.6.
    QTest::newRow("arrow down at the bound")
        << "s3 t6" << Action([](TestEditor& t) { t.editor.group.pressUpDown(UpDownId::UDx, -1); })
        << int(Col::XColumn) << QStringList{"0", "19.9", "-20", "5.25", "12.3", "-1.6"};
    // One notch over the X column moves each selected row up by about 1, giving 1.0, 6.2 and 13.3,
    // while 19.9 stops at 20.0.
    QTest::newRow("wheel notch") << four << Action([](TestEditor& t) {
        t.s.MouseColumn = Col::XColumn;
        t.editor.group.wheelNotch(+1, {});
    }) << int(Col::XColumn) << QStringList{"1.0", "20.0", "-20", "6.2", "13.3", "-1.5"};
    // The typed text uses a decimal comma and lands as 3.5 in every selected row, not only in row
    // 5, where it was typed.
    QTest::newRow("typed value") << four << Action([](TestEditor& t) {
        QVERIFY(t.editor.group.SGDilkySetEditText(Col::XColumn, 5, u"3,5"));
    }) << int(Col::XColumn) << QStringList{"3.5", "3.5", "-20", "3.5", "3.5", "-1.5"};
    // TvarChange(4) sets koule on the four selected rows only; rows 3 and 6 keep krychle and
    // jehlan.
    QTest::newRow("shape list") << four
                                << Action([](TestEditor& t) { t.editor.group.TvarChange(4); })
                                << int(Col::ShapeColumn) << QStringList{"koule", "koule", "krychle",
                                                                        "koule", "koule", "jehlan"};
    QTest::newRow("check box") << four
                               << Action([](TestEditor& t) { t.editor.group.setCBovl(false); })
                               << int(Col::ControlsColumn)
                               << QStringList{"NE", "NE", "NE", "NE", "NE", "NE"};
    // The queued colour answer is pure blue, so each selected row's blue text becomes 1.00.
    QTest::newRow("piece colour") << four << Action([](TestEditor& t) {
        t.dialogs.colourAnswers << rgb(0, 0, 255);
        t.editor.group.Shape1MouseDown();
    }) << int(Col::BlueColumn) << QStringList{"1.00", "1.00", "0.00", "1.00", "1.00", "0.00"};
    // Rows 1 and 3 are krychle with sizes 1 1 1; after one press of the UDrx arrow, each of them
    // reads kvádr.
    QTest::newRow("size arrow, shape check per piece")
        << "s1 t3" << Action([](TestEditor& t) { t.editor.group.pressUpDown(UpDownId::UDrx, +1); })
        << int(Col::ShapeColumn)
        << QStringList{"kvádr", "koule", "kvádr", "válec", "kvádr", "jehlan"};
}

void TestGroups::groupEdits() {
    QFETCH(QString, script);
    QFETCH(Action, edit);
    QFETCH(int, column);
    QFETCH(QStringList, texts);
    TestEditor t;
    sixPieces(t);
    play(t, script);
    const QList<QStringList> before = allRows(t);
    const QList<int> selection = selected(t);
    edit(t);
    QCOMPARE(columnTexts(t, column), texts);
    // A group edit is one undo step, however many rows it touches.
    QCOMPARE(t.s.history.stepCount(), 1);
    QCOMPARE(selected(t), selection);
    t.editor.undoRedo.ZpetClick();
    QCOMPARE(allRows(t), before);
    QCOMPARE(selected(t), selection);
    t.editor.undoRedo.ZnovuClick();
    QCOMPARE(columnTexts(t, column), texts);
    QVERIFY(t.dialogs.allAnswered());
}

void TestGroups::addedAndRemovedPieces_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<Action>("edit");
    QTest::addColumn<QStringList>("x");
    QTest::addColumn<QList<int>>("rows");
    const QStringList six{"0", "19.9", "-20", "5.25", "12.3", "-1.5"};
    // After deleting rows 2, 4 and 5, the remaining X texts are 0, -20 and -1.5, and row 2,
    // formerly row 3, is selected.
    QTest::newRow("delete") << "s2 t4 t5"
                            << Action([](TestEditor& t) { t.editor.group.DelClick(); })
                            << QStringList{"0", "-20", "-1.5"} << QList<int>{2};
    // n clears the selection, a selects all and t2 deselects row 2, so every row but the one at
    // 19.9 is deleted.
    QTest::newRow("delete all but one after a click on the sky")
        << "n a t2" << Action([](TestEditor& t) { t.editor.group.DelClick(); })
        << QStringList{"19.9"} << QList<int>{1};
    // Cut returns the text it took, with one Dilek line per removed row.
    QTest::newRow("cut") << "s4 t2" << Action([](TestEditor& t) {
        QCOMPARE(t.editor.transfer.Vyjmout1Click().count(u"Dilek"), 2);
    }) << QStringList{"0", "-20", "12.3", "-1.5"}
                         << QList<int>{2};
    // Copies go to the end in row order, 19.9 from row 2 before 5.25 from row 4, although row 4
    // was clicked first; the copies become the selection.
    QTest::newRow("duplicate in order")
        << "s4 t2" << Action([](TestEditor& t) { t.editor.group.Duplikovat1Click(); })
        << six + QStringList{"19.9", "5.25"} << QList<int>{7, 8};
    // An offset of 10 moves X by 1.0 per copy; the copies of rows 1 and 6, at X 0 and -1.5, come
    // in rounds: 1.0 and -0.5, then 2.0 and 0.5.
    QTest::newRow("array") << "s1 t6" << Action([](TestEditor& t) {
        t.dialogs.arrayAnswers << ArrayRequest{2, {10, 0, 0}};
        t.editor.group.Pole1Click();
    }) << six + QStringList{"1.0", "-0.5", "2.0", "0.5"}
                           << QList<int>{7, 8, 9, 10};
    // Copy then paste appends rows 1 and 5 in row order as rows 7 and 8.
    QTest::newRow("paste") << "s5 t1" << Action([](TestEditor& t) {
        QVERIFY(t.editor.transfer.Vlozit1Click(t.editor.transfer.Kopirovat1Click()));
    }) << six + QStringList{"0", "12.3"}
                           << QList<int>{7, 8};
}

void TestGroups::addedAndRemovedPieces() {
    QFETCH(QString, script);
    QFETCH(Action, edit);
    QFETCH(QStringList, x);
    QFETCH(QList<int>, rows);
    TestEditor t;
    sixPieces(t);
    play(t, script);
    const QList<QStringList> before = allRows(t);
    const QList<int> selection = selected(t);
    edit(t);
    QCOMPARE(columnTexts(t, Col::XColumn), x);
    QCOMPARE(selected(t), rows);
    // The editor's CurrentRow must match the table's current row after each handler.
    QCOMPARE(t.s.CurrentRow, t.s.SGDilky.currentRow());
    QCOMPARE(t.s.history.stepCount(), 1);
    t.editor.undoRedo.ZpetClick();
    QCOMPARE(allRows(t), before);
    QCOMPARE(selected(t), selection);
    t.editor.undoRedo.ZnovuClick();
    QCOMPARE(columnTexts(t, Col::XColumn), x);
    QVERIFY(t.dialogs.allAnswered());
}

void TestGroups::clipboardRoundTrip_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<QString>("velikost"); // of the fourth piece, in the scene's axes
    // The fourth piece's sizes are 1.5 3 1.5 in the table; axis order 1 swaps the last two values,
    // and order 2 puts the second first.
    QTest::newRow("xyz") << 0 << "velikost 1.5 3 1.5 ";
    QTest::newRow("xzy") << 1 << "velikost 1.5 1.5 3 ";
    QTest::newRow("yzx") << 2 << "velikost 3 1.5 1.5 ";
}

void TestGroups::clipboardRoundTrip() {
    QFETCH(int, axisOrder);
    QFETCH(QString, velikost);
    TestEditor from;
    sixPieces(from);
    from.s.AxisOrder = axisOrder;
    from.editor.selection.VybratVse1Click();
    const QString text = from.editor.transfer.Kopirovat1Click();
    // Six piece lines each end in CR LF, so the split leaves an empty seventh part, and lines[3]
    // is the fourth piece.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines[3].startsWith(QStringLiteral("Dilek { ") + velikost));

    TestEditor to;
    // The pasting editor needs the same axis order to map the written sizes back into the same
    // cells.
    to.s.AxisOrder = axisOrder;
    QVERIFY(to.editor.transfer.Vlozit1Click(text));
    QCOMPARE(allRows(to), allRows(from));
    QCOMPARE(selected(to), (QList<int>{1, 2, 3, 4, 5, 6}));
    // One undo takes out the whole paste.
    to.editor.undoRedo.ZpetClick();
    QVERIFY(to.s.SGDilky.isEmpty());
}

void TestGroups::pasteRefusals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pasted");
    QTest::addColumn<int>("refusedLine"); // named in the message; 0: no piece line at all
    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("no piece line") << "hello\nworld" << 0 << 0;
    QTest::newRow("a colour that is no number")
        << GoodLine + "\nDilek { velikost 1 1 1 poloha 0 0 0 tvar \"koule\" povrch 1..2 1 1 }" << 0
        << 2;
    // Lines that are not piece lines are skipped without a refusal, so two of the four lines
    // paste.
    QTest::newRow("other lines skipped")
        << "# a note\r\n" + GoodLine + "\nfoo\n" + GoodLine << 2 << 0;
    // Its shape is no keyword, so the line is refused however the background is found.
    QTest::newRow("a shape named Background")
        << "Dilek { velikost 1 poloha 0 tvar \"Background {\" povrch 1 0 0 }\n" + GoodLine << 0
        << 1;
    // Spaces and tabs at the ends of a line are trimmed, whereas the tab between sizes below is
    // refused.
    QTest::newRow("spaces and tabs at the ends")
        << "\t " + GoodLine + " \t\n  " + GoodLine << 2 << 0;
    // Builds GoodLine followed by a copy with one fragment replaced, so the refused line is always
    // 2.
    const auto bad = [](const char* from, QByteArrayView to) {
        return GoodLine + "\n" +
               QString(GoodLine).replace(QLatin1StringView(from), QString::fromLatin1(to));
    };
    // Non-finite sizes and positions refuse the only line.
    QTest::newRow("NaN, nan, inf") << "Dilek { velikost NaN nan inf poloha inf -inf NaN tvar "
                                      "\"koule\" povrch 0.5 0.5 0.5 ovltransp 0 }"
                                   << 0 << 1;
    QTest::newRow("1e308") << bad("poloha 0 0 0", "poloha 1e308 0 0") << 0 << 2;
    QTest::newRow("---") << bad("velikost 1 2 3", "velikost --- 2 3") << 0 << 2;
    QTest::newRow("+++") << bad("povrch 1 0 0", "povrch 1 +++ 0") << 0 << 2;
    QTest::newRow("1.2.3 as the controls") << bad("ovltransp 0", "ovltransp 1.2.3") << 0 << 2;
    QTest::newRow("a controls value that does not fit")
        << bad("ovltransp 0", "ovltransp 99999999999999999999") << 0 << 2;
    // A 1 followed by 400 zeros is 10^400, beyond the range of a double.
    QTest::newRow("a number too large for a double")
        << bad("poloha 0", "poloha 1" + QByteArray(400, '0')) << 0 << 2;
    // The 8-byte view keeps the NUL at which a C string would end.
    QTest::newRow("a NUL in the shape")
        << bad("\"kvadr\"", QByteArrayView("\"kva\0dr\"", 8)) << 0 << 2;
    QTest::newRow("a control character") << bad("kvadr", "kvadr\x7f") << 0 << 2;
    QTest::newRow("an unknown shape") << bad("\"kvadr\"", "\"Kvadr\"") << 0 << 2;
    QTest::newRow("a shape without quotes") << bad("\"kvadr\"", "kvadr") << 0 << 2;
    QTest::newRow("a tab between sizes") << bad("1 2", "1\t2") << 0 << 2;
    QTest::newRow("a value missing") << bad("1 2 3", "1 2") << 0 << 2;
    QTest::newRow("text after the brace") << bad("0 }", "0 } x") << 0 << 2;
    QTest::newRow("a bad line in a whole scene file")
        << "#VRML V2.0 utf8\r\nBackground { skyColor 1 1 1 }\r\n" +
               bad("ovltransp 0", "ovltransp 2")
        << 0 << 4;
    // From a whole scene file only its one piece line pastes; the header, PROTO and Background
    // lines cause no refusal.
    QTest::newRow("a whole scene file")
        << "#VRML V2.0 utf8\nPROTO Dilek [ ]\nBackground { skyColor 1 1 1 }\n" + GoodLine << 1 << 0;
}

void TestGroups::pasteRefusals() {
    QFETCH(QString, text);
    QFETCH(int, pasted);
    QFETCH(int, refusedLine);
    TestEditor t;
    sixPieces(t);
    QCOMPARE(t.editor.transfer.Vlozit1Click(text), pasted > 0);
    // Six pieces fill rows 1 to 6, so rowCount is 7 before any paste.
    QCOMPARE(t.s.SGDilky.rowCount(), 7 + pasted);
    QCOMPARE(t.s.history.stepCount(), pasted > 0 ? 1 : 0);
    const Notices& n = t.s.texts.notices;
    const QString said = t.dialogs.messages.value(0);
    QCOMPARE(t.dialogs.messages.size(), pasted > 0 ? 0 : 1);
    // Only the part of PasteRefused before %2 is compared, with %1 filled by the line number, so
    // whatever %2 adds does not matter.
    if (refusedLine > 0)
        QVERIFY2(said.startsWith(n.PasteRefused.section("%2", 0, 0).arg(refusedLine)),
                 qPrintable(said));
    else if (pasted == 0)
        QCOMPARE(said, n.NothingPasted);
    // The last pasted row sits at 6 + pasted and carries GoodLine's shape.
    if (pasted > 0)
        QCOMPARE(t.cell(Col::ShapeColumn, 6 + pasted), QStringLiteral("kvádr"));
}

void TestGroups::manyPiecesAreCounted_data() {
    QTest::addColumn<bool>("file");
    QTest::addColumn<int>("pieces");
    // 1000 is the count at which the user is told; 999 is pasted without a message.
    QTest::newRow("paste of 999") << false << 999;
    QTest::newRow("paste of 1000") << false << 1000;
    QTest::newRow("appended file of 1000") << true << 1000;
}

// More pieces than the table shows at a glance: the user is told how many came in. Undo takes
// them out and redo brings them back as they were.
void TestGroups::manyPiecesAreCounted() {
    QFETCH(bool, file);
    QFETCH(int, pieces);
    TestEditor t;
    sixPieces(t);
    QString text;
    // Each line gets its index as X, so the last row's X shows that every line arrived, in order.
    for (int i = 0; i < pieces; ++i)
        text += QString(GoodLine).replace("poloha 0 0 0", QString("poloha %1 0 0").arg(i)) + "\n";
    if (file) {
        const QString path = t.folder.filePath(QStringLiteral("many.wrl"));
        QFile scene(path);
        QVERIFY(scene.open(QIODevice::WriteOnly));
        scene.write("Background { skyColor 1 1 1}\n" + text.toLatin1());
        scene.close();
        QVERIFY(t.editor.transfer.appendFile(path));
    } else {
        QVERIFY(t.editor.transfer.Vlozit1Click(text));
    }
    QCOMPARE(t.dialogs.messages, pieces >= 1000
                                     ? QStringList{t.s.texts.notices.PiecesAppended.arg(pieces)}
                                     : QStringList());
    const QList<QStringList> pasted = allRows(t);
    QCOMPARE(pasted.size(), 6 + pieces);
    QCOMPARE(pasted.last()[Col::XColumn], QString::number(pieces - 1));
    t.editor.undoRedo.ZpetClick();
    // One undo takes all the added rows away, leaving the six pieces.
    QCOMPARE(t.s.SGDilky.rowCount(), 7);
    t.editor.undoRedo.ZnovuClick();
    QCOMPARE(allRows(t), pasted);
    QCOMPARE(selected(t).size(), pieces);
}

void TestGroups::arrayOffsets_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<ArrayRequest>("request");
    QTest::addColumn<QString>("poloha"); // of the last copy, in the scene's axes
    QTest::addColumn<bool>("clamped");
    // An offset of 5 adds 0.5 per copy, so two copies take Y from 2 to 3.0; the axis order then
    // decides where 3.0 stands in the written line.
    const ArrayRequest up{2, {0, 5, 0}};
    QTest::newRow("xyz") << 0 << up << "poloha 1 3.0 3 " << false;
    QTest::newRow("xzy") << 1 << up << "poloha 1 3 3.0 " << false;
    QTest::newRow("yzx") << 2 << up << "poloha 3.0 3 1 " << false;
    // Three copies at a Z offset of 100 would reach 3 + 30 = 33; the result stops at 20.0 and
    // arrayClamped records true.
    QTest::newRow("clamped") << 0 << ArrayRequest{3, {0, 0, 100}} << "poloha 1 2 20.0 " << true;
    // One copy at -15 takes X from 1 to -0.5; axis order 1 writes X, then Z 3, then Y 2.
    QTest::newRow("negative") << 1 << ArrayRequest{1, {-15, 0, 0}} << "poloha -0.5 3 2 " << false;
}

void TestGroups::arrayOffsets() {
    QFETCH(int, axisOrder);
    QFETCH(ArrayRequest, request);
    QFETCH(QString, poloha);
    QFETCH(bool, clamped);
    TestEditor t;
    t.s.AxisOrder = axisOrder;
    t.editor.editing.PridejClick();
    // The one piece is placed at X 1, Y 2, Z 3, the Y and Z columns following XColumn.
    for (int axis = 0; axis < 3; ++axis)
        t.s.SGDilky.setCell(Col::XColumn + axis, 1, QString::number(axis + 1));
    t.dialogs.arrayAnswers << request;
    t.editor.group.Pole1Click();
    QCOMPARE(t.dialogs.arrayClamped, QList<bool>{clamped});
    const int last = t.s.SGDilky.rowCount() - 1;
    // count copies follow the one piece, and the current row moves to the last of them.
    QCOMPARE(last, 1 + request.count);
    QCOMPARE(t.s.CurrentRow, last);
    // pieceLines writes only the last row, in the scene's axes, for the poloha check.
    const SceneParts parts{t.s.prototyp, t.s.Shape2, t.s.SGDilky.pieceRows(),
                           t.s.texts,    axisOrder,  false};
    QVERIFY(QString::fromLatin1(pieceLines(parts, {last})).contains(poloha));
}

void TestGroups::arrayRefusesWhatItCannotRead_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("made");
    QTest::newRow("plain decimals") << int(Col::XColumn) << "-12.25" << true;
    QTest::newRow("1e308 as a position") << int(Col::XColumn) << "1e308" << false;
    QTest::newRow("inf as a position") << int(Col::ZColumn) << "inf" << false;
    QTest::newRow("--- as a size") << int(Col::RyColumn) << "---" << false;
    QTest::newRow("NaN as a colour") << int(Col::RedColumn) << "NaN" << false;
    QTest::newRow("an unknown shape") << int(Col::ShapeColumn) << "Krychle" << false;
}

// A piece opened with values its line could not be read back with is not copied into an array.
void TestGroups::arrayRefusesWhatItCannotRead() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, made);
    TestEditor t;
    // Two pieces, the first holding the bad text, both selected; with the history cleared, any
    // step counted below comes from the array.
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    t.s.SGDilky.setCell(column, 1, text);
    t.editor.selection.VybratVse1Click();
    t.s.history.clear();
    if (made)
        t.dialogs.arrayAnswers << ArrayRequest{2, {10, 0, 0}};
    t.editor.group.Pole1Click();
    // When made, two copies of two pieces add four rows, 3 + 4 = 7; when refused, the table stays
    // at 3 rows and no step is recorded.
    QCOMPARE(t.s.SGDilky.rowCount(), made ? 7 : 3);
    QCOMPARE(t.s.history.stepCount(), made ? 1 : 0);
    QCOMPARE(t.dialogs.messages,
             made ? QStringList() : QStringList{t.s.texts.notices.ArrayUnreadable});
    // makeArray, called directly without the dialog, must reach the same verdict on the same rows.
    QCOMPARE(t.editor.group.makeArray(ArrayRequest{1, {0, 0, 10}}), made);
    QVERIFY(t.dialogs.allAnswered());
}

void TestGroups::appendScene() {
    TestEditor t;
    sixPieces(t);
    const QString scene = t.folder.filePath(QStringLiteral("other.wrl"));
    const QString notScene = t.folder.filePath(QStringLiteral("notes.wrl"));
    QFile file(scene);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("PROTO Dilek [ ]\r\nBackground { skyColor 1 1 1}\r\n" + GoodLine + "\r\n" +
                GoodLine + "\r\n")
                   .toLatin1());
    file.close();
    QFile notes(notScene);
    // A file whose only line is Dilek holds no piece that can be read.
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("Dilek\n") > 0);
    notes.close();
    // Open keeps such a line as it stands; appending it would write what it could not read.
    const QString unreadable = t.folder.filePath(QStringLiteral("nan.wrl"));
    QFile nan(unreadable);
    QVERIFY(nan.open(QIODevice::WriteOnly));
    nan.write("Background { skyColor 1 1 1}\r\n" + GoodLine.toLatin1() +
              "\r\nDilek { velikost NaN nan inf poloha inf -inf NaN tvar \"koule\" povrch 0.5 "
              "0.5 0.5 ovltransp 0 }\r\n");
    nan.close();

    // Between them, the three failed appends give one error and two notices, and none of them adds
    // an undo step.
    QVERIFY(!t.editor.transfer.appendFile(t.folder.filePath(QStringLiteral("missing.wrl"))));
    QVERIFY(!t.editor.transfer.appendFile(notScene));
    QVERIFY(!t.editor.transfer.appendFile(unreadable));
    QCOMPARE(t.dialogs.errors.size(), 1);
    QCOMPARE(t.dialogs.messages, QStringList(2, t.s.texts.MessageTexts[5]));
    QCOMPARE(t.s.history.stepCount(), 0);

    const QByteArrayList library = t.s.prototyp;
    t.dialogs.openAnswers << scene;
    t.editor.transfer.Pripojit1Click();
    // The two GoodLine pieces land as rows 7 and 8 and become the selection.
    QCOMPARE(t.s.SGDilky.rowCount(), 9);
    QCOMPARE(selected(t), (QList<int>{7, 8}));
    QCOMPARE(t.s.prototyp, library); // the other file's library is left aside
    t.editor.undoRedo.ZpetClick();
    QCOMPARE(t.s.SGDilky.rowCount(), 7);
    QVERIFY(t.dialogs.allAnswered());
}

QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
