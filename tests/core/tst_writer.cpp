/*
 * Checks the bytes of the scene file that composeScene produces. Library lines come first, then
 * one Background line, then one Dilek line per piece row, each ending in CRLF. The local Scene
 * struct gathers those inputs, loads string cells into a PieceTable in row order and hands its
 * rows to composeScene together with the texts, the axis order and the hide-controls switch.
 * pieceLine covers one piece line under every setting. The other cases cover background rounding,
 * library lines, line endings, translated shape names and a complete edited scene compared with a
 * golden file.
 */
#include "TestEditor.h"
#include "base/TextTables.h"
#include "commands/SceneComposing.h"
#include "scene/PieceTable.h"

#include <QFile>
#include <QTest>

using namespace modulino;

namespace {

// The line written for DefaultBackground, two spaces after skyColor included. Every whole-file
// expectation below contains it.
const QByteArray DefaultBackgroundLine = "Background { skyColor  0.80 0.80 1.00}";

// Fills every column of a row. Columns past the end of the list get the empty string that
// QStringList::value returns for an index out of range.
PieceRow pieceRow(const QStringList& cells) {
    PieceRow row;
    for (int c = 0; c < PieceTable::ColumnCount; ++c)
        row[c] = cells.value(c);
    return row;
}

// Inputs to one composed file. The defaults give the built-in texts, the start-up background, axis
// order 0 (xyz), controls shown and no library lines.
struct Scene {
    QByteArrayList library;
    TextTables texts = TextTables::builtIn();
    Colour background = DefaultBackground;
    int axisOrder = 0;
    bool hideControls = false;
    QList<QStringList> rows;

    QByteArray compose() const {
        PieceTable table;
        for (const QStringList& cells : rows)
            table.appendRow(pieceRow(cells));
        return composeScene(
            SceneParts{library, background, table.pieceRows(), texts, axisOrder, hideControls});
    }
};

// A piece with rx "1.0", ry "2.0", rz "3.0" at x "4.0", y "5.0", z "6.0".
const QStringList DistinctPiece = {"16777215", "krychle", "1.0", "2.0", "3.0", "4.0",
                                   "5.0",      "6.0",     "ANO", "1",   "1",   "1"};

// Takes the list by value and returns the changed copy, so calls can be nested over a shared base
// list such as DistinctPiece.
QStringList withCell(QStringList cells, int column, const QString& text) {
    cells[column] = text;
    return cells;
}

} // namespace

class TestWriter : public QObject {
    Q_OBJECT

private slots:
    void pieceLine_data();
    void pieceLine();
    void backgroundLine_data();
    void backgroundLine();
    void emptyTableGivesLibraryAndBackground();
    void everyLineEndsInCrLf();
    void libraryLinesCutTo4096();
    void translatedShapeNames();
    void editedScene();
};

void TestWriter::pieceLine_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<bool>("hideControls");
    QTest::addColumn<QByteArray>("expected");

    // A piece as it is first added. Column 0 holds the colour, column 1 the shape name, columns 2
    // to 4 the sizes, columns 5 to 7 the position, column 8 the controls cell, and columns 9 to 11
    // the numbers written after povrch.
    const QStringList fresh = {"16777215", "krychle", "1",   "1", "1", "0",
                               "0",        "0",       "ANO", "1", "1", "1"};
    QTest::newRow("new piece") << fresh << 0 << false
                               << QByteArray("Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"krychle\" "
                                             "povrch 1 1 1 ovltransp 0 }");
    // Column 0 holds a different number, yet povrch shows 0.50 0.25 1.00. The povrch values come
    // from columns 9 to 11 and not from column 0.
    QTest::newRow("edited piece")
        << QStringList{"16728192", "kvádr", "2.0", "1.0",  "1.5",  "-3.0",
                       "0.0",      "2.5",   "NE",  "0.50", "0.25", "1.00"}
        << 0 << false
        << QByteArray("Dilek { velikost 2.0 1.0 1.5 poloha -3.0 0.0 2.5 tvar \"kvadr\" "
                      "povrch 0.50 0.25 1.00 ovltransp 1 }");

    const QByteArray tail = " tvar \"krychle\" povrch 1 1 1 ovltransp 0 }";
    QTest::newRow("xyz") << DistinctPiece << 0 << false
                         << "Dilek { velikost 1.0 2.0 3.0 poloha 4.0 5.0 6.0" + tail;
    // Axis order 1 swaps the second and third values of both triples: sizes 1 2 3 become 1 3 2.
    // Axis order 2 rotates them to 2 3 1.
    QTest::newRow("xzy") << DistinctPiece << 1 << false
                         << "Dilek { velikost 1.0 3.0 2.0 poloha 4.0 6.0 5.0" + tail;
    QTest::newRow("yzx") << DistinctPiece << 2 << false
                         << "Dilek { velikost 2.0 3.0 1.0 poloha 5.0 6.0 4.0" + tail;
    // With axis order 2 the sizes and positions rotate, but columns 9 to 11 keep their order: 0.10
    // 1 0.30.
    QTest::newRow("colour never reordered")
        << withCell(withCell(DistinctPiece, 9, "0.10"), 11, "0.30") << 2 << false
        << QByteArray("Dilek { velikost 2.0 3.0 1.0 poloha 5.0 6.0 4.0 tvar \"krychle\" "
                      "povrch 0.10 1 0.30 ovltransp 0 }");

    const QByteArray start = "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"krychle\" povrch 1 1 1";
    // When controls are hidden, ovltransp is 1 whatever the controls cell says.
    QTest::newRow("CBSkryt over ANO") << fresh << 0 << true << start + " ovltransp 1 }";
    QTest::newRow("CBSkryt over NE")
        << withCell(fresh, 8, "NE") << 0 << true << start + " ovltransp 1 }";
    // Without hiding, only the exact text "NE" gives 1. Lower case, a trailing blank or an empty
    // cell all give 0.
    QTest::newRow("NE") << withCell(fresh, 8, "NE") << 0 << false << start + " ovltransp 1 }";
    QTest::newRow("ne") << withCell(fresh, 8, "ne") << 0 << false << start + " ovltransp 0 }";
    QTest::newRow("NE with a blank")
        << withCell(fresh, 8, "NE ") << 0 << false << start + " ovltransp 0 }";
    QTest::newRow("empty controls cell")
        << withCell(fresh, 8, "") << 0 << false << start + " ovltransp 0 }";

    // Each of the seven display names maps to a plain ASCII keyword; "trojboký hranol" is written
    // as "hranol".
    const char* const names[] = {"krychle", "kvádr",  "válec",          "kužel",
                                 "koule",   "jehlan", "trojboký hranol"};
    const char* const keywords[] = {"krychle", "kvadr",  "valec", "kuzel",
                                    "koule",   "jehlan", "hranol"};
    for (int k = 0; k < 7; ++k)
        QTest::addRow("shape %s", keywords[k])
            << withCell(fresh, 1, QString::fromUtf8(names[k])) << 0 << false
            << "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"" + QByteArray(keywords[k]) +
                   "\" povrch 1 1 1 ovltransp 0 }";

    const QByteArray afterShape = " povrch 1 1 1 ovltransp 0 }";
    const QByteArray beforeShape = "Dilek { velikost 1 1 1 poloha 0 0 0 tvar ";
    // Names outside the seven are VRML strings.
    QTest::newRow("shape of another case")
        << withCell(fresh, 1, "Krychle") << 0 << false << beforeShape + "\"Krychle\"" + afterShape;
    // The trailing blank makes the name unknown, so it is written as a quoted string with á as its
    // single Windows-1250 byte.
    QTest::newRow("unknown shape in Windows-1250") << withCell(fresh, 1, "kvádr ") << 0 << false
                                                   << beforeShape +
                                                          "\"kv\xE1"
                                                          "dr \"" +
                                                          afterShape;
    QTest::newRow("empty shape") << withCell(fresh, 1, "") << 0 << false
                                 << beforeShape + "\"\"" + afterShape;
    // A quote and a backslash each get a backslash in front, and č becomes its single Windows-1250
    // byte.
    QTest::newRow("quote and backslash escaped")
        << withCell(fresh, 1, R"(a"b\č)") << 0 << false
        << beforeShape + R"("a\"b\\)" + "\xE8\"" + afterShape;
    // Size and position cells are copied into the line without being parsed, so "1,5" and "a b"
    // come out just as typed.
    QTest::newRow("cells written as they stand")
        << withCell(withCell(fresh, 2, "1,5"), 7, "a b") << 0 << false
        << QByteArray("Dilek { velikost 1,5 1 1 poloha 0 0 a b tvar \"krychle\"") + afterShape;
}

void TestWriter::pieceLine() {
    QFETCH(QStringList, cells);
    QFETCH(int, axisOrder);
    QFETCH(bool, hideControls);
    QFETCH(QByteArray, expected);

    Scene scene;
    scene.axisOrder = axisOrder;
    scene.hideControls = hideControls;
    scene.rows = {cells};
    // With no library lines the file is the background line followed by this one piece line.
    QCOMPARE(scene.compose(), DefaultBackgroundLine + "\r\n" + expected + "\r\n");
}

void TestWriter::backgroundLine_data() {
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("start-up") << DefaultBackground << DefaultBackgroundLine;
    QTest::newRow("black") << rgb(0, 0, 0) << QByteArray("Background { skyColor  0.00 0.00 0.00}");
    // Each channel is divided by 255 and written with two decimals: 128 gives 0.50, 64 gives 0.25
    // and 255 gives 1.00.
    QTest::newRow("chosen") << rgb(128, 64, 255)
                            << QByteArray("Background { skyColor  0.50 0.25 1.00}");
    // The rounding at the ends: 1/255 gives 0.00, 254/255 gives 1.00 and 3/255 is about 0.0118,
    // which gives 0.01.
    QTest::newRow("near the ends")
        << rgb(1, 254, 3) << QByteArray("Background { skyColor  0.00 1.00 0.01}");
}

void TestWriter::backgroundLine() {
    QFETCH(Colour, colour);
    QFETCH(QByteArray, expected);
    // backgroundLine and the composed file must agree on the same colour.
    QCOMPARE(modulino::backgroundLine(colour), expected);
    Scene scene;
    scene.background = colour;
    QCOMPARE(scene.compose(), expected + "\r\n");
}

void TestWriter::emptyTableGivesLibraryAndBackground() {
    Scene scene;
    // Library lines are copied as they are, an empty line, a leading tab and trailing blanks
    // included, and are followed by the background line.
    scene.library = {"#VRML V2.0 utf8", "", "\tPROTO X [ ] { }  "};
    QCOMPARE(scene.compose(),
             "#VRML V2.0 utf8\r\n\r\n\tPROTO X [ ] { }  \r\n" + DefaultBackgroundLine + "\r\n");
}

void TestWriter::everyLineEndsInCrLf() {
    Scene scene;
    scene.library = {"a", "b"};
    scene.rows = {DistinctPiece, DistinctPiece, DistinctPiece};
    const QByteArray file = scene.compose();
    QVERIFY(file.endsWith("}\r\n"));
    // There are 2 library lines, 1 background line and 3 pieces, so 6 lines. Equal counts of CRLF,
    // LF and CR rule out a lone LF or CR anywhere.
    QCOMPARE(file.count("\r\n"), 6);
    QCOMPARE(file.count('\n'), 6);
    QCOMPARE(file.count('\r'), 6);
}

void TestWriter::libraryLinesCutTo4096() {
    Scene scene;
    // A line of 5000 bytes is cut to 4096. Lines of 4096 and 4095 bytes are left whole.
    scene.library = {QByteArray(5000, 'a'), QByteArray(4096, 'b'), QByteArray(4095, 'c')};
    QCOMPARE(scene.compose(), QByteArray(4096, 'a') + "\r\n" + QByteArray(4096, 'b') + "\r\n" +
                                  QByteArray(4095, 'c') + "\r\n" + DefaultBackgroundLine + "\r\n");
}

// The keyword follows the display names in force, which a language file may have replaced.
void TestWriter::translatedShapeNames() {
    Scene scene;
    // Replaces the display names at indexes 8 and 13. The new names map to the keywords, and the
    // old name "kvádr" is no longer known, so it is written as a string.
    scene.texts.ShapeTexts[8] = QStringLiteral("cuboid");
    scene.texts.ShapeTexts[13] = QStringLiteral("prism");
    scene.rows = {withCell(DistinctPiece, 1, "cuboid"), withCell(DistinctPiece, 1, "kvádr"),
                  withCell(DistinctPiece, 1, "prism")};
    const QByteArrayList lines = scene.compose().split('\n');
    QVERIFY(lines[1].contains(" tvar \"kvadr\" "));
    QVERIFY(lines[2].contains(" tvar \"kv\xE1"
                              "dr\" "));
    QVERIFY(lines[3].contains(" tvar \"hranol\" "));
}

// The scene built with the editing controls, composed by the editor, byte for byte.
void TestWriter::editedScene() {
    TestEditor t;
    PieceEditing& editing = t.editor.editing;
    editing.PridejClick();
    editing.PridejClick();
    // Each press is one step of ±1, and each must be accepted. A negative count presses down that
    // many times.
    const auto press = [&](UpDownId id, int times) {
        for (int i = 0; i < std::abs(times); ++i)
            QVERIFY(editing.pressUpDown(id, times > 0 ? +1 : -1));
    };
    press(UpDownId::UDrx, 10);
    press(UpDownId::UDry, 1);
    // One press up and one down leave ry at its start while still going through the step code.
    press(UpDownId::UDry, -1);
    press(UpDownId::UDrz, 5);
    press(UpDownId::UDx, -30);
    press(UpDownId::UDy, 1);
    press(UpDownId::UDy, -1);
    press(UpDownId::UDz, 25);
    // Queued for the colour dialog that Shape1MouseDown opens on the current piece.
    t.dialogs.colourAnswers << rgb(128, 64, 255);
    editing.Shape1MouseDown();
    editing.setCBovl(false);
    // Two clicks up on rx turn the cube into a cuboid.
    editing.PridejClick();
    press(UpDownId::UDrx, 2);
    // Every queued dialog answer has been used, so no expected dialog was skipped.
    QVERIFY(t.dialogs.allAnswered());

    // ComposeScene leaves its bytes in t.s.Final.
    ComposeScene(t.s);
    QFile golden(QStringLiteral(MODULINO_TEST_DATA "/output/edited-scene.wrl"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // Comparing line by line after checking the counts lets a failure point at the first line that
    // differs, not only at the whole file.
    const QByteArrayList expected = golden.readAll().split('\n');
    const QByteArrayList actual = t.s.Final.split('\n');
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        QCOMPARE(actual[i], expected[i]);
}

QTEST_GUILESS_MAIN(TestWriter)
#include "tst_writer.moc"
