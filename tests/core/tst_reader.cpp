/*
 * Tests for the scene reader, driven through a TestEditor whose scene state `s` and editor panels
 * are checked after each read. ParsePieceLine is checked field by field on single lines. readScene
 * is checked on whole files, with a head kept as the library, a Background block that must come
 * first and piece lines below it. Other cases cover line ends, odd bytes and random input, and the
 * stricter line check that pastes and appended files use is set against the lenient reading that
 * Open does.
 */
#include "TestEditor.h"
#include "commands/SceneComposing.h"
#include "commands/SceneOpening.h"
#include "vrml/SceneReader.h"
#include "vrml/TextLines.h"

#include <QRandomGenerator>
#include <QTest>

using namespace modulino;
using namespace Qt::StringLiterals;

namespace {

// Joins the lines with CR LF after each one, the last included, so every scene built here ends
// with a line break.
QByteArray crlf(const QByteArrayList& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Two spaces after skyColor and no blank before the brace; the block opens and closes on this one
// line, so the first piece line below it is read as a piece.
const QByteArray Background = "Background { skyColor  0.80 0.80 1.00}";
// A full piece line in the writer's layout; its colour 0.50 0.25 1.00 becomes the cell 16728192,
// that is 128 + 64·256 + 255·65536.
const QByteArray PartExample = "Dilek { velikost 2.0 1.0 1.5 poloha -3.0 0.0 2.5 tvar \"kvadr\" "
                               "povrch 0.50 0.25 1.00 ovltransp 1 }";

// Builds a piece line at the origin; the defaults give a white cube whose controls field is 0.
QByteArray piece(const QByteArray& sizes, const QByteArray& shape = "krychle",
                 const QByteArray& colour = "1 1 1", const QByteArray& controls = "0") {
    return "Dilek { velikost " + sizes + " poloha 0 0 0 tvar \"" + shape + "\" povrch " + colour +
           " ovltransp " + controls + " }";
}

// Collects every column of one table row as text, so a whole row can be compared in one QCOMPARE.
QStringList cells(const TestEditor& t, int row) {
    QStringList texts;
    for (int c = 0; c < PieceTable::ColumnCount; ++c)
        texts << t.cell(c, row);
    return texts;
}

// Reads the bytes into the test's scene through the editing panel; the result is false when the
// file is refused.
bool read(TestEditor& t, const QByteArray& bytes) {
    return readScene(t.s, t.editor.editing, bytes);
}

} // namespace

// QtTest runs the private slots in declaration order, and each `_data` slot is paired with its
// test by name.
class TestReader : public QObject {
    Q_OBJECT

private slots:
    void parsePieceLine_data();
    void parsePieceLine();

    void readsTheExampleUnderEachConvention_data();
    void readsTheExampleUnderEachConvention();
    void everyAppendedRowIsSelected();
    void takesTheHeadAsTheLibrary();
    void readsPiecesOnlyBelowTheBackgroundBlock();
    void keepsUnknownKeywordsAndMapsShapeNamesInChain();
    void selectionMayRenameTheShape();
    void controlsColumnIsNoOnlyForOne_data();
    void controlsColumnIsNoOnlyForOne();
    void badColourFailsAtItsLine_data();
    void badColourFailsAtItsLine();
    void withoutBackgroundNothingChanges_data();
    void backgroundIsTakenOver_data();
    void backgroundIsTakenOver();
    void escapedShapeNames_data();
    void escapedShapeNames();
    void withoutBackgroundNothingChanges();
    void oddBytesAndLineEnds();
    void headIsWrittenBackByteForByte();
    void survivesHostileInput();
    void strictCheckSaysWhy_data();
    void strictCheckSaysWhy();
};

// Each row lists the eleven raw fields in the order shown, as the text of each field's byte view.
void TestReader::parsePieceLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArrayList>("fields"); // S1 S2 S3 P1 P2 P3 T C1 C2 C3 O

    QTest::newRow("example") << PartExample
                             << QByteArrayList{"2.0",   "1.0",  "1.5",  "-3.0", "0.0", "2.5",
                                               "kvadr", "0.50", "0.25", "1.00", "1"};
    // A tab ends the size group. Only 2 is taken as a size, the other sizes stay 1, 3 and 4 become
    // the first two positions, and 5 6 7 are taken by nothing.
    QTest::newRow("tab ends a field")
        << QByteArray("Dilek { velikost 2\t3 4 poloha 5 6 7 tvar \"valec\" povrch 0.1 0.2 0.3 "
                      "ovltransp 1 }")
        << QByteArrayList{"2", "1", "1", "3", "4", "0", "valec", "0.1", "0.2", "0.3", "1"};
    // The 1 in the node name D1 is read as a number, so the fields come out shifted: the positions
    // hold 2 3 4.
    QTest::newRow("digit of a node name first")
        << QByteArray("D1 Dilek { velikost 2 3 4 poloha 5 6 7 tvar \"koule\" povrch 0 0 0 "
                      "ovltransp 1 }")
        << QByteArrayList{"1", "1", "1", "2", "3", "4", "koule", "0", "0", "0", "1"};
    // Without a quote no shape is found, and the colour and controls keep their defaults even
    // though numbers follow.
    QTest::newRow("no quotes")
        << QByteArray("Dilek { velikost 2 3 4 poloha 5 6 7 tvar kvadr povrch 0 0 0 ovltransp 1 }")
        << QByteArrayList{"2", "3", "4", "5", "6", "7", "krychle", "1", "1", "1", "0"};
    // Defaults: sizes 1, positions 0, shape krychle, colour 1 1 1, controls 0.
    QTest::newRow("no numbers, no quotes")
        << QByteArray("Dilek { }")
        << QByteArrayList{"1", "1", "1", "0", "0", "0", "krychle", "1", "1", "1", "0"};
    QTest::newRow("empty") << QByteArray() << QByteArrayList{"1",       "1", "1", "0", "0", "0",
                                                             "krychle", "1", "1", "1", "0"};
    // Bare numbers with no keywords fill sizes and positions in order.
    QTest::newRow("ends after the position")
        << QByteArray("Dilek 1 2 3 4 5 6")
        << QByteArrayList{"1", "2", "3", "4", "5", "6", "krychle", "1", "1", "1", "0"};
    // The character right after the last position is passed over unseen, even a quote.
    QTest::newRow("quote right after the position")
        << QByteArray("Dilek 1 2 3 4 5 6\"kvadr\" 0.5 0.5 0.5 1")
        << QByteArrayList{"1", "2", "3", "4", "5", "6", " 0.5 0.5 0.5 ", "1", "1", "1", "0"};
    // With no closing quote the name runs to the line end, minus its last byte.
    QTest::newRow("unclosed name loses the last character")
        << QByteArray("Dilek 1 2 3 4 5 6 \"kvadr")
        << QByteArrayList{"1", "2", "3", "4", "5", "6", "kvad", "1", "1", "1", "0"};
    // The comma ends the first size at 1, so the other sizes stay 1 and 5 2 3 become the
    // positions; 4 5 6 and the missing ovltransp leave the rest as read or default.
    QTest::newRow("comma ends a number")
        << QByteArray("Dilek { velikost 1,5 2 3 poloha 4 5 6 tvar \"jehlan\" povrch 1 0 1 }")
        << QByteArrayList{"1", "1", "1", "5", "2", "3", "jehlan", "1", "0", "1", "0"};
    // In the writer's words each value is the run its own word starts with.
    QTest::newRow("exponent moves no later value")
        << QByteArray("Dilek { velikost 1e309 NaN 2 poloha 0x10 -inf 3 tvar \"koule\" povrch 1e20 "
                      "1,5 0 ovltransp 2 }")
        << QByteArrayList{"1", "1", "2", "0", "-", "3", "koule", "1", "1", "0", "2"};
    // Words with no leading number character leave sizes and positions at their defaults, yet the
    // shape, colour and controls after them are still read.
    QTest::newRow("no number before the colour keeps the shape")
        << QByteArray("Dilek { velikost NaN NaN NaN poloha inf inf inf tvar \"koule\" povrch 1 2 "
                      "3 ovltransp 0 }")
        << QByteArrayList{"1", "1", "1", "0", "0", "0", "koule", "1", "2", "3", "0"};
    // Raw text is kept with no check or normalising: a lone point, a double sign or two points
    // pass through unchanged.
    QTest::newRow("signs and points stay as they stood")
        << QByteArray("Dilek +1 -.5 1.2.3 +-1 . -- \"hranol\" 1. .5 +0 0.8")
        << QByteArrayList{"+1",     "-.5", "1.2.3", "+-1", ".",  "--",
                          "hranol", "1.",  ".5",    "+0",  "0.8"};
    // The run of number characters has no length limit, and the signs and point after the digits
    // belong to it.
    QTest::newRow("only number characters")
        << QByteArray("Dilek") + QByteArray(40, '7') + "-.+"
        << QByteArrayList{
               QByteArray(40, '7') + "-.+", "1", "1", "0", "0", "0", "krychle", "1", "1", "1", "0"};
    // Bytes inside the quotes are copied as they are, NUL included, so the literal needs the _ba
    // suffix to keep its length.
    QTest::newRow("name keeps tabs, NUL and 8-bit bytes")
        << "Dilek 1 1 1 0 0 0 \"kv\xe1\tdr\0x\" 1 1 1 1"_ba
        << QByteArrayList{"1", "1", "1", "0", "0", "0", "kv\xe1\tdr\0x"_ba, "1", "1", "1", "1"};
}

// ParsePieceLine returns views into the line, and they are copied to byte arrays while the line is
// still alive.
void TestReader::parsePieceLine() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArrayList, fields);
    const PieceFields f = ParsePieceLine(line);
    const QByteArrayList got{f.S1.toByteArray(), f.S2.toByteArray(), f.S3.toByteArray(),
                             f.P1.toByteArray(), f.P2.toByteArray(), f.P3.toByteArray(),
                             f.T.toByteArray(),  f.C1.toByteArray(), f.C2.toByteArray(),
                             f.C3.toByteArray(), f.O.toByteArray()};
    QCOMPARE(got, fields);
}

// The cells are colour, shape, three sizes, three positions, controls and the three colour parts.
// Under xzy the second and third axes of the sizes and positions swap; under yzx the columns take
// the file's third, first and second values.
void TestReader::readsTheExampleUnderEachConvention_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<QStringList>("row");
    const QString c0 = "16728192", kvadr = "kvádr";
    QTest::newRow("xyz") << 0 << QStringList{c0,    kvadr, "2.0", "1.0",  "1.5",  "-3.0",
                                             "0.0", "2.5", "NE",  "0.50", "0.25", "1.00"};
    QTest::newRow("xzy") << 1 << QStringList{c0,    kvadr, "2.0", "1.5",  "1.0",  "-3.0",
                                             "2.5", "0.0", "NE",  "0.50", "0.25", "1.00"};
    QTest::newRow("yzx") << 2 << QStringList{c0,     kvadr, "1.5", "2.0",  "1.0",  "2.5",
                                             "-3.0", "0.0", "NE",  "0.50", "0.25", "1.00"};
}

// The axis order is set before reading and must stay unchanged; row 0 is the header, so the piece
// is row 1.
void TestReader::readsTheExampleUnderEachConvention() {
    QFETCH(int, axisOrder);
    QFETCH(QStringList, row);
    TestEditor t;
    t.s.AxisOrder = axisOrder;
    QVERIFY(read(t, crlf({"#VRML V2.0 utf8", Background, PartExample})));
    QCOMPARE(t.s.SGDilky.rowCount(), 2);
    QCOMPARE(cells(t, 1), row);
    QCOMPARE(t.s.AxisOrder, axisOrder);
}

// The added row shows that reading replaces the table's pieces instead of appending to them, and
// the stale CurrentRow of 7 must be replaced.
void TestReader::everyAppendedRowIsSelected() {
    TestEditor t;
    t.editor.editing.PridejClick(); // replaced by the read
    t.s.CurrentRow = 7;
    // Three pieces plus the header row give four rows, and the last one, row 3, becomes current.
    QVERIFY(read(t, crlf({Background, piece("1 1 1"), piece("2 3 4", "kvadr"),
                          piece("0.5 0.5 0.5", "koule", "0 0 0", "1")})));
    const PieceTable& table = t.s.SGDilky;
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(table.currentRow(), 3);
    QCOMPARE(t.s.CurrentRow, 3);
    QVERIFY(table.headerFixed());
    QVERIFY(table.wholeRowSelect());
    // The controls show the last row.
    QCOMPARE(t.s.upDown(UpDownId::UDrx).position, 5);
    // The controls follow the last piece: its size 0.5 shows as position 5, its shape koule as
    // entry 4, its black colour as Colour(0), and ovltransp 1 clears CBovl.
    QCOMPARE(t.s.Tvar.selected, 4);
    QCOMPARE(t.s.Shape1, Colour(0));
    QVERIFY(!t.s.CBovl);
    // The plain keyword kvadr in the file shows in the table as its display text kvádr.
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 2), QString("kvádr"));
    // The selections mark the scene unsaved; only the open command marks it saved.
    QVERIFY(!t.s.SceneSaved);
    QVERIFY(t.dialogs.log.isEmpty());
}

// Every line above the Background line becomes the library as it stands, blank and tab lines
// included.
void TestReader::takesTheHeadAsTheLibrary() {
    TestEditor t;
    const QByteArrayList head{"#VRML V2.0 utf8", "", "DEF D Dilek { velikost 9 9 9 }",
                              "\tlast head line "};
    QVERIFY(read(t, crlf(head + QByteArrayList{Background, piece("2 2 2")})));
    QCOMPARE(t.s.prototyp, head);
    QCOMPARE(t.s.SGDilky.rowCount(), 2); // the Dilek in the head is no piece

    // A file whose first line is Background leaves an empty library, so nothing of the earlier
    // head remains.
    QVERIFY(read(t, crlf({Background, piece("2 2 2")})));
    QVERIFY(t.s.prototyp.isEmpty());
}

// Lines inside the first Background block are skipped, Dilek or not. Below it only lines that hold
// a Dilek become pieces, and other nodes and later Background lines are dropped.
void TestReader::readsPiecesOnlyBelowTheBackgroundBlock() {
    TestEditor t;
    const QByteArray scene = crlf({
        "#VRML V2.0 utf8",
        "Background {",
        "  skyColor 0.1 0.2 0.3",
        "  Dilek inside the block 5 5 5",
        "}",
        piece("2 2 2"),
        "Transform { children [ Shape {} ] }",
        "Background { } # a second one is only a line",
        "  " + piece("3 3 3") + "  # Dilek lines may carry anything",
    });
    QVERIFY(read(t, scene));
    QCOMPARE(t.s.SGDilky.rowCount(), 3);
    QCOMPARE(t.cell(PieceTable::RxColumn, 1), QString("2"));
    QCOMPARE(t.cell(PieceTable::RxColumn, 2), QString("3"));
    QCOMPARE(t.s.prototyp, QByteArrayList{"#VRML V2.0 utf8"});
    // Composing from the read state shows the dropped lines are not written back, and the first
    // block's sky colour is not kept as text.
    const QByteArray composed = composeScene(
        {t.s.prototyp, t.s.Shape2, t.s.SGDilky.pieceRows(), t.s.texts, t.s.AxisOrder, t.s.CBSkryt});
    QVERIFY(!composed.contains("Transform"));
    QVERIFY(!composed.contains("skyColor 0.1"));

    // The block ends at the first brace, even one on a piece line; one that never closes leaves
    // no piece to read.
    QVERIFY(read(t, crlf({"Background {", piece("2 2 2"), piece("3 3 3")})));
    QCOMPARE(t.s.SGDilky.rowCount(), 2);
    QCOMPARE(t.cell(PieceTable::RxColumn, 1), QString("3"));
    // With no brace anywhere the block never closes, yet the read still succeeds with an empty
    // table.
    QVERIFY(read(t, crlf({"Background {", "Dilek 2 2 2", "Dilek 3 3 3"})));
    QVERIFY(t.s.SGDilky.isEmpty());
}

void TestReader::keepsUnknownKeywordsAndMapsShapeNamesInChain() {
    TestEditor t;
    // Shape keywords are matched by exact bytes: Krychle with a capital and valec2 stay as
    // written, while hranol and the 8-bit kvadr spelling are mapped to display texts.
    QVERIFY(read(t, crlf({Background, piece("1 1 1", "Krychle"), piece("1 1 1", "valec2"),
                          piece("1 1 1", "hranol"),
                          piece("1 2 3", "kv\xe1"
                                         "dr")})));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 1), QString("Krychle"));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 2), QString("valec2"));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 3), QString("trojboký hranol"));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 4), QString("kvádr")); // Windows-1250 á, unequal sizes

    // A display name equal to a later keyword is mapped again.
    TestEditor renamed;
    // krychle's display text is set to kuzel, which is itself a keyword whose display text is now
    // cone, so mapping continues and the cell ends as cone.
    renamed.s.texts.ShapeTexts[7] = "kuzel";
    renamed.s.texts.ShapeTexts[10] = "cone";
    QVERIFY(read(renamed, crlf({Background, piece("1 1 1", "krychle")})));
    QCOMPARE(renamed.cell(PieceTable::ShapeColumn, 1), QString("cone"));
}

void TestReader::selectionMayRenameTheShape() {
    // Reading keeps the shapes as the file holds them, whatever the sizes; the shape check
    // renames a piece only once the user selects it: a cuboid with equal sizes becomes a cube,
    // a cube with unequal sizes a cuboid.
    TestEditor t;
    // Right after reading, a cuboid with equal sizes and a cube with unequal sizes keep their file
    // shapes.
    QVERIFY(read(t, crlf({Background, piece("2 2 2", "kvadr"), piece("1 2 3", "krychle")})));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 1), QString("kvádr"));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 2), QString("krychle"));
    // The warning names the shape at index 4, set for the current piece, which is the 1 2 3
    // krychle row.
    QCOMPARE(t.s.varovani, t.s.texts.ShapeTexts[4]); // the current piece is a cuboid
    // Selecting a row runs the shape check, which renames that piece in place.
    t.editor.editing.selectRow(1);
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 1), QString("krychle"));
    t.editor.editing.selectRow(2);
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 2), QString("kvádr"));
}

// Only the exact text 1 shows NE; every other value shows ANO, including 1.0 and +1.
void TestReader::controlsColumnIsNoOnlyForOne_data() {
    QTest::addColumn<QByteArray>("ovltransp");
    QTest::addColumn<QString>("cell");
    QTest::newRow("1") << QByteArray("1") << QString("NE");
    QTest::newRow("0") << QByteArray("0") << QString("ANO");
    QTest::newRow("1.0") << QByteArray("1.0") << QString("ANO");
    QTest::newRow("0.5") << QByteArray("0.5") << QString("ANO");
    QTest::newRow("+1") << QByteArray("+1") << QString("ANO");
}

void TestReader::controlsColumnIsNoOnlyForOne() {
    QFETCH(QByteArray, ovltransp);
    QFETCH(QString, cell);
    TestEditor t;
    QVERIFY(read(t, crlf({Background, piece("1 1 1", "krychle", "1 1 1", ovltransp)})));
    QCOMPARE(t.cell(PieceTable::ControlsColumn, 1), cell);
}

// Malformed colour words fail the whole read. Valid ones give the cell R + G·256 + B·65536 from
// the fixed parts 0.5 and 1: 0.5 gives 128, so .5 gives 16744576.
void TestReader::badColourFailsAtItsLine_data() {
    QTest::addColumn<QByteArray>("colour");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("colourCell");
    for (const char* bad : {"1.2.3", "-", "+-1", ".", "1-", "+"})
        QTest::newRow(bad) << QByteArray(bad) << false << QString();
    QTest::newRow("+1") << QByteArray("+1") << true << QString("16744703");
    QTest::newRow("1.") << QByteArray("1.") << true << QString("16744703");
    QTest::newRow(".5") << QByteArray(".5") << true << QString("16744576"); // 128 128 255
    // Outside 0 to 1 a fraction is shown at the nearer end, as the view shows it.
    QTest::newRow("-.1 held at 0") << QByteArray("-.1") << true << QString("16744448");
    // 0.3 gives 76, as 16744524 − 16744448 shows.
    QTest::newRow("0.3 rounds down") << QByteArray("0.3") << true << QString("16744524");
}

void TestReader::badColourFailsAtItsLine() {
    QFETCH(QByteArray, colour);
    QFETCH(bool, valid);
    QFETCH(QString, colourCell);
    TestEditor t;
    t.editor.panels.Image1Click(); // the back-corner library in force
    // The bad colour sits on the third of four pieces, so a failure there must also undo the two
    // pieces read before it.
    const bool ok = read(t, crlf({"#head", Background, piece("1 1 1"), piece("2 2 2"),
                                  piece("3 3 3", "koule", colour + " 0.5 1"), piece("4 4 4")}));
    QCOMPARE(ok, valid);
    if (valid) {
        QCOMPARE(t.s.SGDilky.rowCount(), 5);
        QCOMPARE(t.cell(PieceTable::ColourColumn, 3), colourCell);
        // The red cell keeps the file's text as written, not the rounded value.
        QCOMPARE(t.cell(PieceTable::RedColumn, 3), QString::fromLatin1(colour));
        return;
    }
    // Only one row remains, as the test expects when nothing of the file is taken.
    QCOMPARE(t.s.SGDilky.rowCount(), 1); // nothing of the file was taken over
    QCOMPARE(t.s.prototyp, t.s.zalohan); // the library chosen stays in force
}

// Background is matched with its case and on a single line; a file without it is refused.
void TestReader::withoutBackgroundNothingChanges_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only pieces") << crlf({"#VRML V2.0 utf8", piece("2 2 2")});
    QTest::newRow("other case") << crlf({"background { }", piece("2 2 2")});
    QTest::newRow("split word") << crlf({"Back", "ground {}", piece("2 2 2")});
}

// A row is added and the back-corner library loaded first, so the test can show that the table,
// the row's cells and the library all survive a refused read.
void TestReader::withoutBackgroundNothingChanges() {
    QFETCH(QByteArray, bytes);
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.panels.Image1Click();
    const QStringList before = cells(t, 1);
    QVERIFY(!read(t, bytes));
    QCOMPARE(t.s.SGDilky.rowCount(), 2);
    QCOMPARE(cells(t, 1), before);
    QCOMPARE(t.s.prototyp, t.s.zalohan);
}

// Only a skyColor with exactly three plain numbers replaces the background, even when spread over
// the block's lines. Otherwise the earlier colour, here 9 9 9, stays.
void TestReader::backgroundIsTakenOver_data() {
    QTest::addColumn<QByteArrayList>("block");
    QTest::addColumn<Colour>("background");
    const Colour kept = rgb(9, 9, 9);
    QTest::newRow("written") << QByteArrayList{"Background { skyColor  0.20 0.40 0.60}"}
                             << MakeColor(0.2, 0.4, 0.6);
    // 0 .5 1 gives 0, 128 and 255, as the written case shows through MakeColor.
    QTest::newRow("spread") << QByteArrayList{"Background {", "skyColor 0 .5 1 ", "}"}
                            << rgb(0, 128, 255);
    QTest::newRow("two numbers") << QByteArrayList{"Background { skyColor 0.5 0.5 }"} << kept;
    QTest::newRow("four numbers") << QByteArrayList{"Background { skyColor 1 1 1 1 }"} << kept;
    QTest::newRow("not a number") << QByteArrayList{"Background { skyColor 1.2.3 0 0 }"} << kept;
    QTest::newRow("none") << QByteArrayList{"Background { }"} << kept;
}

void TestReader::backgroundIsTakenOver() {
    QFETCH(QByteArrayList, block);
    QFETCH(Colour, background);
    TestEditor t;
    t.s.Shape2 = rgb(9, 9, 9);
    QVERIFY(read(t, crlf(QByteArrayList{"#head"} + block + QByteArrayList{piece("2 2 2")})));
    QCOMPARE(t.s.Shape2, background);
}

void TestReader::escapedShapeNames_data() {
    QTest::addColumn<QByteArray>("tvar");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << QByteArray("Krychle") << QString("Krychle");
    QTest::newRow("quote") << QByteArray(R"(a\"b)") << QString(R"(a"b)");
    QTest::newRow("backslash") << QByteArray(R"(a\\b)") << QString(R"(a\b)");
}

// A shape name outside the seven is written as a VRML string and read back as it was.
void TestReader::escapedShapeNames() {
    QFETCH(QByteArray, tvar);
    QFETCH(QString, cell);
    TestEditor t;
    // ovltransp 1 shows as the No text, which the later reread must keep.
    QVERIFY(read(t, crlf({Background, piece("1 2 3", tvar, "0.5 0.5 0.5", "1")})));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 1), cell);
    QCOMPARE(t.cell(PieceTable::RedColumn, 1), QString("0.5"));
    QCOMPARE(t.cell(PieceTable::ControlsColumn, 1), t.s.texts.NoText);
    // Writing the scene and reading its output back must leave every cell of the row unchanged.
    ComposeScene(t.s);
    const QStringList written = cells(t, 1);
    QVERIFY(read(t, t.s.Final));
    QCOMPARE(cells(t, 1), written);
}

void TestReader::oddBytesAndLineEnds() {
    TestEditor t;
    // CR alone ends lines too.
    QVERIFY(read(t, "#VRML\rBackground {}\r" + piece("2 3 4") + "\r\r"));
    QCOMPARE(t.s.prototyp, QByteArrayList{"#VRML"});
    QCOMPARE(t.cell(PieceTable::RzColumn, 1), QString("4"));

    // CR-only file without any text: no Background.
    QVERIFY(!read(t, QByteArray(1000, '\r')));

    // NUL bytes are ordinary bytes.
    const QByteArray nulHead = "\0#\0"_ba;
    const QByteArray nulPiece = "Dilek\0 { velikost 5 6 7 }\0"_ba;
    // NUL bytes are kept in the head and do not stop the Dilek line from being read as a piece.
    QVERIFY(read(t, nulHead + "\n" + Background + "\n" + nulPiece + "\n"));
    QCOMPARE(t.s.prototyp, QByteArrayList{nulHead});
    QCOMPARE(t.cell(PieceTable::RyColumn, 1), QString("6"));

    // A thousand background lines: the first one counts, the block ends at its brace.
    QByteArrayList many(1000, Background);
    many.prepend("#head");
    many.append(piece("8 8 8"));
    QVERIFY(read(t, crlf(many)));
    QCOMPARE(t.s.prototyp, QByteArrayList{"#head"});
    QCOMPARE(t.s.SGDilky.rowCount(), 2);
}

// The head mixes blank lines, 8-bit bytes, a NUL and trailing blanks, and the composed output must
// begin with exactly these bytes.
void TestReader::headIsWrittenBackByteForByte() {
    QByteArray head = "#VRML V2.0 utf8\r\n\r\n# \x8a\xe9\x9e\xed \x81\x83\x88\x90\x98\xff\r\n";
    head += "\t\0 trailing blanks and a NUL  \r\n"_ba;
    head += QByteArray("DEF x Dilek { velikost 1 2 3 }\r\n");
    TestEditor t;
    QVERIFY(read(t, head + Background + "\r\n" + piece("2 2 2") + "\r\n"));
    const QByteArray composed = composeScene(
        {t.s.prototyp, t.s.Shape2, t.s.SGDilky.pieceRows(), t.s.texts, t.s.AxisOrder, t.s.CBSkryt});
    QVERIFY(composed.startsWith(head));
    // After the head, the background and the default piece come out in the same bytes as the input
    // lines, CR LF included.
    QCOMPARE(composed.mid(head.size()), Background + "\r\n" + piece("2 2 2") + "\r\n");
}

void TestReader::survivesHostileInput() {
    TestEditor t;
    // A 50 MB piece line of number characters: one size cell holds it all.
    QByteArray huge = "Dilek " + QByteArray(50 * 1024 * 1024, '9');
    QVERIFY(read(t, Background + "\n" + huge));
    QCOMPARE(t.cell(PieceTable::RxColumn, 1).size(), 50 * 1024 * 1024);
    huge.clear();
    // The huge pieces are removed so the random rounds start from a small table.
    t.s.SGDilky.removePieces();

    // Random bytes: whatever happens, the head that stays is the file's own lines.
    QRandomGenerator random(20261208);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(random.bounded(4000), Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random.bounded(256));
        if (round % 2)
            bytes.insert(random.bounded(int(bytes.size()) + 1), "\nBackground }\nDilek 1 \"");
        const QByteArrayList before = t.s.prototyp;
        // A failed read must leave the library unchanged. A successful one must take as the
        // library exactly the lines before the first line containing Background.
        if (!read(t, bytes)) {
            QCOMPARE(t.s.prototyp, before);
        } else {
            const QByteArrayList lines = splitLinesCopy(bytes);
            QCOMPARE(t.s.prototyp, lines.first(t.s.prototyp.size()));
            QVERIFY(lines.value(t.s.prototyp.size()).contains("Background"));
        }
        // Each piece row read must have a shape name, even from random bytes.
        for (int r = 1; r < t.s.SGDilky.rowCount(); ++r)
            QVERIFY(!t.cell(PieceTable::ShapeColumn, r).isEmpty());
    }
}

void TestReader::strictCheckSaysWhy_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason"); // empty: read back as it stands
    // Each case changes PartExample in one place, so the reason checked comes from that change
    // alone.
    const auto with = [](const char* from, QByteArrayView to) {
        return QByteArray(PartExample).replace(from, to.toByteArray());
    };
    QTest::newRow("the writer's line") << PartExample << QString();
    // Blanks at the ends and between words pass, as do .50 and 1., since their values come back
    // the same.
    QTest::newRow("blanks at the ends and between words")
        << "\t Dilek {  velikost 2.0 1.0 1.5 poloha -3.0 0.0 2.5 tvar \"kvadr\" povrch .50 0.25 "
           "1. ovltransp 1 } \t"_ba
        << QString();
    QTest::newRow("NaN") << with("2.0 1.0", "NaN 1.0") << "velikost: 'NaN' is not a plain";
    QTest::newRow("inf") << with("-3.0", "-inf") << "poloha: '-inf' is not a plain";
    QTest::newRow("1e308") << with("2.5", "1e308") << "poloha: '1e308' is not a plain";
    QTest::newRow("---") << with("1.5 poloha", "--- poloha") << "velikost: '---' is not a plain";
    QTest::newRow("+++") << with("ovltransp 1", "ovltransp +++") << "ovltransp: '+++'";
    // The table holds the manipulators shown or hidden: another value would come back changed.
    QTest::newRow("controls +1") << with("ovltransp 1", "ovltransp +1") << "ovltransp: '+1' is";
    QTest::newRow("controls too large")
        << with("ovltransp 1", "ovltransp 99999999999999999999") << "ovltransp: '9999";
    QTest::newRow("a point alone") << with("1.0 1.5", ". 1.5") << "velikost: '.' is not";
    QTest::newRow("too large for a double")
        << with("2.0", "1" + QByteArray(400, '0')) << "velikost: '1000000000";
    // The fault gives the byte as hex and its column within the line.
    QTest::newRow("a NUL in the shape")
        << with("kvadr", QByteArrayView("kv\0adr", 6)) << "control character 0x00 at column 58";
    QTest::newRow("an escape character") << with("kvadr", "kv\x1b") << "control character 0x1b";
    QTest::newRow("a tab between values") << with("2.0 1.0", "2.0\t1.0") << "a tab between";
    // The UTF-8 kvádr is swapped for its Windows-1250 bytes before checking, and a display name is
    // still not a keyword the strict check accepts.
    QTest::newRow("an unknown shape") << with("kvadr", "kvádr") << "unknown shape \"kvádr\"";
    QTest::newRow("a shape without quotes") << with("\"kvadr\"", "kvadr") << "unknown shape";
    // With the last position gone, the next word, tvar, is taken as the third position and
    // refused.
    QTest::newRow("a value missing") << with(" 0.0 2.5", " 0.0") << "poloha: 'tvar' is not";
    // The first 62 bytes end before povrch, so the check reports it missing.
    QTest::newRow("cut short") << PartExample.first(62) << "povrch' is missing";
    QTest::newRow("another node") << with("Dilek", "DEF a Dilek") << "'DEF' where 'Dilek' belongs";
    QTest::newRow("a comment after it") << PartExample + " # x"
                                        << "'#' after the closing";
}

// What pastes, appended files and arrays hold a piece line to, and what `check` reports: while
// Open keeps each of these lines as it stands.
void TestReader::strictCheckSaysWhy() {
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    // Turns the UTF-8 kvádr in the test data into its 1250 bytes, the form a file would hold.
    const QByteArray encoded = QByteArray(line).replace("kvádr", encode1250(u"kvádr"));
    const auto fault = pieceLineFault(encoded);
    QCOMPARE(fault.has_value(), !reason.isEmpty());
    if (fault)
        QVERIFY2(fault->startsWith(reason) || fault->contains(reason), qPrintable(*fault));

    TestEditor t;
    const QByteArray scene = crlf({"#VRML V2.0 utf8", Background, PartExample, encoded});
    std::size_t pasted = 0;
    // The callback receives the row count and a generator; it pulls every row, so pasted counts
    // the rows a good line yields, which is exactly one.
    const auto take = [&pasted](std::size_t count, const std::function<PieceRow()>& next) {
        for (; pasted < count; ++pasted)
            next();
    };
    // readPieceLines hands over no rows when the line is refused, so a paste is all or nothing.
    QCOMPARE(readPieceLines(encoded, t.s.texts, t.s.AxisOrder, take), reason.isEmpty());
    QCOMPARE(pasted, reason.isEmpty() ? 1u : 0u);
    QCOMPARE(readScenePieces(scene, t.s.texts, t.s.AxisOrder).has_value(), reason.isEmpty());
    const std::vector<LineFault> faults = pieceLineFaults(scene);
    QCOMPARE(faults.size(), reason.isEmpty() ? 0u : 1u);
    if (!faults.empty()) {
        // The encoded line is the fourth of the scene, after the head, the Background line and
        // PartExample, and its fault repeats the single-line reason.
        QCOMPARE(faults[0].line, 4);
        QCOMPARE(faults[0].reason, *fault);
    }
    // However strict the check, Open still reads the line, giving the header and two pieces.
    QVERIFY(read(t, scene)); // Open reads it, as it always has
    QCOMPARE(t.s.SGDilky.rowCount(), 3);
}

// QtTest's GUI-less main runs the slots without a window system.
QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
