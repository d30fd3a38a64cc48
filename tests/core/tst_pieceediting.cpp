/*
 * Qt Test cases for editing the piece table: adding and deleting rows, selecting a row, the
 * up-down arrows, the shape check, the shape list, the controls box, the colour swatches and the
 * SceneSaved flag. Each test builds a fresh TestEditor, calls handlers on editor.editing (and a
 * few on editor.wheel or editor.panels), then reads the state in t.s and the colour-dialog
 * counters in t.dialogs. Row 0 of SGDilky holds the column headings, so pieces start at row 1. A
 * colour answer has to be queued in t.dialogs.colourAnswers before the call that opens the dialog.
 * A std::nullopt answer stands for a cancelled dialog.
 */
#include "TestEditor.h"

#include <QTest>

using namespace modulino;

namespace {

using Col = PieceTable::Column;
using Edit = void (*)(TestEditor&);

// Fills a piece row's cells from a list, columns 0..11.
void setRowCells(EditorState& s, int row, const QStringList& cells) {
    // QStringList::value returns an empty string past the end of the list, so a short list blanks
    // the remaining columns instead of failing.
    PieceRow r;
    for (int c = 0; c < 12; ++c)
        r[c] = cells.value(c);
    s.SGDilky.setRow(row, r);
}

// Reads all twelve columns of a row as text. Tests compare this list with NewPiece, with the
// heading row and with rows written by setRowCells.
QStringList rowCells(const EditorState& s, int row) {
    QStringList cells;
    for (int c = 0; c < 12; ++c)
        cells << s.SGDilky.cell(c, row);
    return cells;
}

// The twelve cells PridejClick writes for a new piece, in column order. addToEmptyTable expects
// sizes of 1 to load as up-down positions of 10 and positions of 0 to load as 0.
const QStringList NewPiece{"16777215", "krychle", "1",   "1", "1", "0",
                           "0",        "0",       "ANO", "1", "1", "1"};

// The six positions in upDowns order. The expected arrays in these tests read as rx ry rz x y z in
// tenths, so a size cell of 1.5 shows up as 15.
std::array<int, 6> upDownPositions(const EditorState& s) {
    std::array<int, 6> p{};
    for (int i = 0; i < 6; ++i)
        p[std::size_t(i)] = s.upDowns[std::size_t(i)].position;
    return p;
}

} // namespace

// Registering the function-pointer type lets it be a QTest data column, so the _data functions can
// pass an edit to run as a row value.
Q_DECLARE_METATYPE(Edit)

class PieceEditingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the
    // test of the same name, which reads them with QFETCH.
    void startsEmpty();
    void addToEmptyTable();
    void addAppendsAndSelects();
    void deleteMiddleLoadsTheNextPiece();
    void deleteLastSelectsNewLast();
    void deleteOnlyPieceEmptiesTable();
    void deleteOnEmptyTable();
    void selectionLoadsControls();
    void selectionOfBadCells_data();
    void selectionOfBadCells();
    void selectionClampsButKeepsCell();
    void selectionInColourColumnOpensColourDialog();
    void overColourColumnSurvivesLeavingTheTable();
    void mouseColumnBounds_data();
    void mouseColumnBounds();
    void upDownWritesTenthsText();
    void positionArrowsCountInTenths_data();
    void positionArrowsCountInTenths();
    void upDownAtBoundRunsNothing();
    void upDownWithEmptyTable();
    void vyzva_data();
    void vyzva();
    void shapeListFollowsTheCell_data();
    void shapeListFollowsTheCell();
    void shapeListWritesCell();
    void controlsFlag();
    void swatches();
    void everyEditClearsSceneSaved_data();
    void everyEditClearsSceneSaved();
};

void PieceEditingTest::startsEmpty() {
    TestEditor t;
    // A table with no pieces still has one row, the headings. The table's own current row is 0,
    // while CurrentRow stays 1.
    QCOMPARE(t.s.SGDilky.rowCount(), 1);
    QVERIFY(!t.s.SGDilky.headerFixed());
    QCOMPARE(t.s.SGDilky.currentRow(), 0);
    QCOMPARE(t.s.CurrentRow, 1);
    QCOMPARE(rowCells(t.s, 0), QStringList({"barva", "tvar", "rx", "ry", "rz", "x", "y", "z",
                                            "ANO / NE", "", "", ""}));
}

void PieceEditingTest::addToEmptyTable() {
    TestEditor t;
    t.s.CurrentRow = 3; // as after a new scene while row 3 was current
    // The x arrow is moved away first, so the expected zeros show that the new piece's cells were
    // loaded into all six up-downs.
    t.s.upDown(UpDownId::UDx).setPosition(50);
    t.editor.editing.PridejClick();

    // Once a piece exists, the heading row becomes fixed and whole-row selection is on. CurrentRow
    // moves from 3 to the new row 1.
    QCOMPARE(t.s.SGDilky.rowCount(), 2);
    QCOMPARE(rowCells(t.s, 1), NewPiece);
    QVERIFY(t.s.SGDilky.headerFixed());
    QVERIFY(t.s.SGDilky.wholeRowSelect());
    QCOMPARE(t.s.SGDilky.currentRow(), 1);
    QCOMPARE(t.s.CurrentRow, 1);
    QCOMPARE(upDownPositions(t.s), (std::array<int, 6>{10, 10, 10, 0, 0, 0}));
    QVERIFY(t.s.CBovl);
    QCOMPARE(t.s.Tvar.selected, 0);
    QCOMPARE(t.s.Shape1, White);
    QVERIFY(!t.s.SceneSaved);
    QVERIFY(t.dialogs.allAnswered());
}

void PieceEditingTest::addAppendsAndSelects() {
    TestEditor t;
    for (int i = 0; i < 3; ++i)
        t.editor.editing.PridejClick();
    setRowCells(t.s, 2, {"255", "koule", "2", "2", "2", "1", "1", "1", "NE", "1", "0", "0"});
    const QStringList second = rowCells(t.s, 2);
    // The fourth add appends row 4 rather than inserting at the current row. It leaves the edited
    // row 2 as it was and makes row 4 current.
    t.editor.editing.PridejClick();
    QCOMPARE(t.s.SGDilky.rowCount(), 5);
    QCOMPARE(rowCells(t.s, 2), second);
    QCOMPARE(rowCells(t.s, 4), NewPiece);
    QCOMPARE(t.s.CurrentRow, 4);
}

void PieceEditingTest::deleteMiddleLoadsTheNextPiece() {
    TestEditor t;
    for (int i = 0; i < 3; ++i)
        t.editor.editing.PridejClick();
    setRowCells(t.s, 1, {"1", "krychle", "0.1", "0.1", "0.1", "1", "1", "1", "ANO", "1", "1", "1"});
    setRowCells(t.s, 2, {"2", "kvádr", "0.2", "0.3", "0.4", "2", "2", "2", "NE", "1", "1", "1"});
    setRowCells(t.s, 3, {"3", "koule", "0.3", "0.3", "0.3", "3", "3", "3", "ANO", "1", "1", "1"});
    // Row 2 is made current and the scene marked saved, so the delete must both pick the next
    // piece and clear SceneSaved.
    t.editor.editing.selectRow(2);
    t.s.SceneSaved = true;
    t.s.OverColourColumn = true; // the pointer last over the colour column: still no dialog

    // Deleting row 2 moves the old row 3 up into its place and loads it. Sizes 0.3 give positions
    // 3, positions 3 give 30, colour 3 goes to the swatch, ANO ticks the box, and koule is list
    // item 4.
    t.editor.editing.DelClick();
    QCOMPARE(t.s.SGDilky.rowCount(), 3);
    QCOMPARE(t.cell(0, 1), "1");
    QCOMPARE(t.cell(0, 2), "3");
    QCOMPARE(t.s.SGDilky.currentRow(), 2);
    QCOMPARE(t.s.CurrentRow, 2);
    QCOMPARE(upDownPositions(t.s), (std::array<int, 6>{3, 3, 3, 30, 30, 30}));
    QCOMPARE(t.s.Shape1, Colour(3));
    QVERIFY(t.s.CBovl);
    QCOMPARE(t.s.Tvar.selected, 4);
    QCOMPARE(t.dialogs.colourDialogs, 0);
    QVERIFY(!t.s.SceneSaved);

    // The next click starts from the piece now current.
    t.editor.editing.pressUpDown(UpDownId::UDx, +1);
    // After the delete, x was at 30 tenths, so one step up gives 31, written as 3.1 into the row
    // that is now current.
    QCOMPARE(t.cell(Col::XColumn, 2), "3.1");
}

void PieceEditingTest::deleteLastSelectsNewLast() {
    TestEditor t;
    for (int i = 0; i < 3; ++i)
        t.editor.editing.PridejClick();
    setRowCells(t.s, 2, {"2", "kvádr", "0.2", "0.3", "0.4", "2", "2", "2", "NE", "1", "1", "1"});
    t.s.OverColourColumn = true; // no colour dialog either way
    t.editor.editing.DelClick(); // row 3 was current
    QCOMPARE(t.s.SGDilky.rowCount(), 3);
    QCOMPARE(t.s.SGDilky.currentRow(), 2);
    QCOMPARE(t.s.CurrentRow, 2);
    // Row 2 is now the last row and is loaded. Sizes 0.2, 0.3 and 0.4 give 2, 3 and 4, positions 2
    // give 20, kvádr is list item 1, and NE unticks the box.
    QCOMPARE(upDownPositions(t.s), (std::array<int, 6>{2, 3, 4, 20, 20, 20}));
    QCOMPARE(t.s.Tvar.selected, 1);
    QVERIFY(!t.s.CBovl);
}

void PieceEditingTest::deleteOnlyPieceEmptiesTable() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.s.upDown(UpDownId::UDrx).setPosition(40);
    t.editor.editing.DelClick();
    // Removing the only piece leaves just the heading row, unfixes the header and puts CurrentRow
    // back to 1, while whole-row selection stays on.
    QVERIFY(t.s.SGDilky.isEmpty());
    QVERIFY(!t.s.SGDilky.headerFixed());
    QCOMPARE(t.s.SGDilky.currentRow(), 0);
    QCOMPARE(t.s.CurrentRow, 1);
    QVERIFY(t.s.SGDilky.wholeRowSelect());
    QCOMPARE(t.s.upDown(UpDownId::UDrx).position, 40); // no selection ran
}

void PieceEditingTest::deleteOnEmptyTable() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.DelClick();
    t.s.markSaved();
    // A second delete with no pieces left turns whole-row selection off. Because markSaved ran
    // just before, SceneSaved staying true shows that this delete counts as no edit.
    t.editor.editing.DelClick();
    QVERIFY(t.s.SGDilky.isEmpty());
    QVERIFY(!t.s.SGDilky.wholeRowSelect());
    QVERIFY(t.s.SceneSaved); // nothing was deleted
}

void PieceEditingTest::selectionLoadsControls() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    setRowCells(
        t.s, 1,
        {"65280", "jehlan", "1.5", "0.25", "2", "-3.0", "0.35", "12.3", "NE", "0", "1", "0"});
    t.s.SceneSaved = true;
    t.editor.editing.selectRow(1);
    QCOMPARE(t.s.CurrentRow, 1);
    // Cells become tenths: 1.5 gives 15, 0.25 gives 2, 2 gives 20, -3.0 gives -30, 0.35 gives 4
    // and 12.3 gives 123. The two halves land on 2 and 4, the even tenths.
    QCOMPARE(upDownPositions(t.s), (std::array<int, 6>{15, 2, 20, -30, 4, 123}));
    QCOMPARE(t.s.Shape1, rgb(0, 255, 0));
    QCOMPARE(t.s.Tvar.selected, 5);
    QCOMPARE(t.s.Tvar.text, "jehlan");
    QVERIFY(!t.s.CBovl);
    QCOMPARE(t.cell(Col::ControlsColumn, 1), "NE");
    QVERIFY(t.s.SceneSaved); // a selection changes nothing in the scene

    // Selecting the current row again reloads it.
    t.s.upDown(UpDownId::UDx).setPosition(0);
    // x was set to 0 just before, so returning to -30 shows that the reload is not skipped when
    // the selected row does not change.
    t.editor.editing.selectRow(1);
    QCOMPARE(t.s.upDown(UpDownId::UDx).position, -30);
    QVERIFY(t.s.SceneSaved);
}

void PieceEditingTest::selectionOfBadCells_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Every numeric column except the shape column gets text that does not convert. The extra rows
    // add a comma decimal, an empty size and a colour with a decimal point, which are expected to
    // fail the same way.
    for (int c : {0, 2, 3, 4, 5, 6, 7})
        QTest::addRow("abc in column %d", c) << c << "abc";
    QTest::newRow("comma") << 5 << "1,5";
    QTest::newRow("empty size") << 2 << "";
    QTest::newRow("decimal colour") << 0 << "255.0";
}

// A cell that does not convert gives the default sizes and positions, leaves the swatch and the
// list alone, and keeps its own text.
void PieceEditingTest::selectionOfBadCells() {
    QFETCH(int, column);
    QFETCH(QString, text);
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    // The row is first made fully valid, so any difference after the selection comes only from the
    // one bad cell set next.
    setRowCells(t.s, 1, {"255", "kvádr", "2", "3", "4", "5", "6", "7", "ANO", "1", "0", "0"});
    t.s.SGDilky.setCell(column, 1, text);
    // Taken before the selection, because the swatch and the list must keep whatever state they
    // had before this row was selected.
    const Colour swatchBefore = t.s.Shape1;
    const int listBefore = t.s.Tvar.selected;

    t.editor.editing.selectRow(1);
    // One bad cell resets all six arrows, including those whose own cells in this row convert
    // well.
    QCOMPARE(upDownPositions(t.s), (std::array<int, 6>{10, 10, 10, 0, 0, 0}));
    QCOMPARE(t.s.Shape1, swatchBefore);
    QCOMPARE(t.s.Tvar.selected, listBefore);
    QCOMPARE(t.cell(column, 1), text);
}

void PieceEditingTest::selectionClampsButKeepsCell() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.s.SGDilky.setCell(Col::RxColumn, 1, "12.3");
    t.s.SGDilky.setCell(Col::XColumn, 1, "-25");
    // rx 12.3 would be 123 tenths but is held at 100, and x -25 would be -250 but is held at -200.
    // The cells keep their out-of-range text.
    t.editor.editing.selectRow(1);
    QCOMPARE(t.s.upDown(UpDownId::UDrx).position, 100);
    QCOMPARE(t.s.upDown(UpDownId::UDx).position, -200);
    QCOMPARE(t.cell(Col::RxColumn, 1), "12.3");
    QCOMPARE(t.cell(Col::XColumn, 1), "-25");
}

void PieceEditingTest::selectionInColourColumnOpensColourDialog() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();

    t.editor.editing.SGDilkyMouseMove(48); // still in the colour column, but past the bound
    t.editor.editing.selectRow(1);
    QCOMPARE(t.dialogs.colourDialogs, 0);

    // x 40 lies within the colour-column range that mouseColumnBounds checks (0 to 45). So the
    // next selection opens the dialog, which takes the queued answer.
    t.editor.editing.SGDilkyMouseMove(40);
    t.dialogs.colourAnswers << rgb(128, 64, 255);
    t.editor.editing.selectRow(2);
    QCOMPARE(t.dialogs.colourDialogs, 1);
    // The chosen colour is written to the colour cell as a number. Columns 9 to 11 get its
    // channels as fractions of 255 with two decimals: 128 gives 0.50, 64 gives 0.25 and 255 gives
    // 1.00.
    QCOMPARE(t.cell(Col::ColourColumn, 2), "16728192");
    QCOMPARE(rowCells(t.s, 2).mid(9), QStringList({"0.50", "0.25", "1.00"}));
    QCOMPARE(t.s.Shape1, rgb(128, 64, 255));
    QVERIFY(!t.s.OverColourColumn);

    // Cancelled: nothing written, and the next selection asks no more.
    t.editor.editing.SGDilkyMouseMove(0);
    t.dialogs.colourAnswers << std::nullopt;
    t.editor.editing.selectRow(1);
    QCOMPARE(t.cell(Col::ColourColumn, 1), "16777215");
    // The cancelled dialog cleared OverColourColumn as well, so selecting the same row again opens
    // nothing and the count stays at 2.
    t.editor.editing.selectRow(1);
    QCOMPARE(t.dialogs.colourDialogs, 2);
    QVERIFY(t.dialogs.allAnswered());
}

void PieceEditingTest::overColourColumnSurvivesLeavingTheTable() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    t.editor.editing.SGDilkyMouseMove(10); // then the pointer leaves over the left edge
    t.dialogs.colourAnswers << std::nullopt;
    t.editor.editing.selectRow(2); // a selection opens the colour dialog
    QCOMPARE(t.dialogs.colourDialogs, 1);
    // The flag is set again just before the delete, so an unchanged dialog count shows that the
    // reload done by deleting ignores it.
    t.editor.editing.SGDilkyMouseMove(10);
    t.editor.editing.DelClick(); // deleting the last row loads the new last one without it
    QCOMPARE(t.dialogs.colourDialogs, 1);
    QVERIFY(t.dialogs.allAnswered());
}

void PieceEditingTest::mouseColumnBounds_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("overColour");
    QTest::addColumn<int>("column"); // -1: unchanged
    // Each pair of rows brackets the first and last pixel of a column. 0 to 45 is column 0 and the
    // only range over the colour column. 46 belongs to no column and keeps the old one. From 47
    // the ranges 47–168, 169–200, 201–234, 235–266, 267–300, 301–334, 335–366 and 367 onward are
    // columns 1 to 8.
    const QList<std::tuple<int, bool, int>> rows{
        {0, true, 0},    {45, true, 0},   {46, false, -1}, {47, false, 1},  {168, false, 1},
        {169, false, 2}, {200, false, 2}, {201, false, 3}, {234, false, 3}, {235, false, 4},
        {266, false, 4}, {267, false, 5}, {300, false, 5}, {301, false, 6}, {334, false, 6},
        {335, false, 7}, {366, false, 7}, {367, false, 8}, {447, false, 8}};
    for (const auto& [x, over, column] : rows)
        QTest::addRow("x=%d", x) << x << over << column;
}

void PieceEditingTest::mouseColumnBounds() {
    QFETCH(int, x);
    QFETCH(bool, overColour);
    QFETCH(int, column);
    TestEditor t;
    // MouseColumn starts at 5 and the flag starts opposite to the expected value, so every row
    // shows a real change or a deliberate lack of one.
    t.s.MouseColumn = 5;
    t.s.OverColourColumn = !overColour;
    t.editor.editing.SGDilkyMouseMove(x);
    QCOMPARE(t.s.OverColourColumn, overColour);
    QCOMPARE(t.s.MouseColumn, column < 0 ? 5 : column);
}

void PieceEditingTest::upDownWritesTenthsText() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.s.SceneSaved = true;
    // pressUpDown returns true when the step ran. rx goes from 10 to 11 tenths and the cell gets
    // 1.1, with one decimal.
    QVERIFY(t.editor.editing.pressUpDown(UpDownId::UDrx, +1));
    QCOMPARE(t.cell(Col::RxColumn, 1), "1.1");
    QVERIFY(!t.s.SceneSaved);
    t.editor.editing.pressUpDown(UpDownId::UDrx, +1);
    QCOMPARE(t.cell(Col::RxColumn, 1), "1.2");

    // From 99 a single step reaches the upper bound of 100, and the cell gets 10.0.
    t.s.upDown(UpDownId::UDrx).setPosition(99);
    t.editor.editing.pressUpDown(UpDownId::UDrx, +1);
    QCOMPARE(t.cell(Col::RxColumn, 1), "10.0"); // sizes: two digits are exact up to 10.0
}

void PieceEditingTest::positionArrowsCountInTenths_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("cells");
    // Each row takes three steps from `from`. 19.8 up reaches 20.0 on the second step, and the
    // third step stays at 20.0. 0.1 down passes through 0.0 and is then written with a minus sign.
    QTest::newRow("9.9 up") << 99 << +1 << QStringList{"10.0", "10.1", "10.2"};
    QTest::newRow("10.3 up") << 103 << +1 << QStringList{"10.4", "10.5", "10.6"};
    QTest::newRow("-12.2 down") << -122 << -1 << QStringList{"-12.3", "-12.4", "-12.5"};
    QTest::newRow("19.8 up") << 198 << +1 << QStringList{"19.9", "20.0", "20.0"};
    QTest::newRow("0.1 down") << 1 << -1 << QStringList{"0.0", "-0.1", "-0.2"};
}

void PieceEditingTest::positionArrowsCountInTenths() {
    QFETCH(int, from);
    QFETCH(int, direction);
    QFETCH(QStringList, cells);
    TestEditor t;
    t.editor.editing.PridejClick();
    // The same start and the same steps are applied to x, y and z in turn, and all three must
    // write the same texts into their own columns.
    for (auto id : {UpDownId::UDx, UpDownId::UDy, UpDownId::UDz}) {
        const int column = upDownColumn(id);
        t.s.upDown(id).setPosition(from);
        for (const QString& cell : cells) {
            t.editor.editing.pressUpDown(id, direction);
            QCOMPARE(t.cell(column, 1), cell);
        }
    }
}

void PieceEditingTest::upDownAtBoundRunsNothing() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.s.upDown(UpDownId::UDrx).setPosition(1);
    t.s.SceneSaved = true;
    // rx at 1 tenth cannot go lower. The call returns false, the position stays 1, and SceneSaved
    // stays true because no edit ran.
    QVERIFY(!t.editor.editing.pressUpDown(UpDownId::UDrx, -1));
    QCOMPARE(t.s.upDown(UpDownId::UDrx).position, 1);
    // The cell still holds the 1 that PridejClick wrote, because setPosition on its own writes no
    // text.
    QCOMPARE(t.cell(Col::RxColumn, 1), "1");
    QVERIFY(t.s.SceneSaved);
    t.s.upDown(UpDownId::UDz).setPosition(200);
    QVERIFY(!t.editor.editing.pressUpDown(UpDownId::UDz, +1));
    QVERIFY(t.s.SceneSaved);
}

void PieceEditingTest::upDownWithEmptyTable() {
    TestEditor t;
    // With no piece the arrow still moves and reports true. No row is written or added, and the
    // scene stays saved.
    QVERIFY(t.editor.editing.pressUpDown(UpDownId::UDx, +1));
    QCOMPARE(t.s.upDown(UpDownId::UDx).position, 1);
    QVERIFY(t.s.SceneSaved);
    QCOMPARE(t.s.SGDilky.rowCount(), 1);
}

void PieceEditingTest::vyzva_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QString>("cellAfter");
    QTest::addColumn<int>("warning"); // ShapeTexts index, -1 for none
    QTest::newRow("kvádr with equal sizes becomes krychle")
        << 0 << "kvádr" << QList<int>{10, 10, 10} << "krychle" << 0;
    QTest::newRow("krychle with unequal sizes becomes kvádr")
        << 0 << "krychle" << QList<int>{11, 10, 10} << "kvádr" << 4;
    QTest::newRow("krychle equal") << 0 << "krychle" << QList<int>{10, 10, 10} << "krychle" << -1;
    // For válec the pair of sizes that must match depends on the axis order. Under xyz it is rx
    // and rz, under xzy rx and ry, so sizes of 10 20 10 pass under 0 and warn under 1.
    QTest::newRow("válec rx = rz under xyz")
        << 0 << "válec" << QList<int>{10, 20, 10} << "válec" << -1;
    QTest::newRow("válec rx != ry under xzy")
        << 1 << "válec" << QList<int>{10, 20, 10} << "válec" << 1;
    QTest::newRow("válec rx != rz under xyz")
        << 0 << "válec" << QList<int>{10, 10, 20} << "válec" << 1;
    QTest::newRow("kužel under yzx") << 2 << "kužel" << QList<int>{10, 20, 10} << "kužel" << 2;
    QTest::newRow("jehlan") << 0 << "jehlan" << QList<int>{5, 5, 6} << "jehlan" << 3;
    QTest::newRow("koule keeps its name") << 0 << "koule" << QList<int>{5, 5, 6} << "koule" << 5;
    QTest::newRow("koule equal") << 0 << "koule" << QList<int>{7, 7, 7} << "koule" << -1;
    QTest::newRow("hranol never warns")
        << 0 << "trojboký hranol" << QList<int>{1, 2, 3} << "trojboký hranol" << -1;
    QTest::newRow("kvádr unequal") << 0 << "kvádr" << QList<int>{1, 2, 3} << "kvádr" << -1;
    // Sizes above 10.0 are held at 100, so they count as equal.
    QTest::newRow("loaded sizes above the range")
        << 0 << "kvádr" << QList<int>{120, 150, 100} << "krychle" << 0;
}

void PieceEditingTest::vyzva() {
    QFETCH(int, axisOrder);
    QFETCH(QString, shape);
    QFETCH(QList<int>, sizes);
    QFETCH(QString, cellAfter);
    QFETCH(int, warning);
    TestEditor t;
    t.s.AxisOrder = axisOrder;
    t.editor.editing.PridejClick();
    t.s.SGDilky.setCell(Col::ShapeColumn, 1, shape);
    // Sizes are given in tenths and written as decimal text: 11 writes 1.1, and 120 writes 12.
    for (int i = 0; i < 3; ++i)
        t.s.SGDilky.setCell(Col::RxColumn + i, 1, QString::number(sizes[i] / 10.0));
    t.editor.editing.selectRow(1); // loads the list and the up-downs, then runs the check
    QCOMPARE(t.cell(Col::ShapeColumn, 1), cellAfter);
    // varovani holds the warning text, and an empty QString means no warning was given.
    QCOMPARE(t.s.varovani, warning < 0 ? QString() : t.s.texts.ShapeTexts[warning]);
}

void PieceEditingTest::shapeListFollowsTheCell_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("warning"); // ShapeTexts index, -1 for none
    // TvarChange(1) picks kvádr, but the sizes 1.0 x 1.0 x 1.0 turn it straight back into krychle,
    // with warning 0.
    QTest::newRow("kvádr chosen for a cube stays krychle")
        << Edit([](TestEditor& t) { t.editor.editing.TvarChange(1); }) << "krychle" << 0;
    // One rx step makes the sizes 1.1 x 1.0 x 1.0, which are unequal, so the krychle becomes a
    // kvádr with warning 4.
    QTest::newRow("an arrow makes a kvádr")
        << Edit([](TestEditor& t) { t.editor.editing.pressUpDown(UpDownId::UDrx, +1); }) << "kvádr"
        << 4;
    // The first typed size already turns the krychle into a kvádr. The second typed size then
    // gives no further warning.
    QTest::newRow("typed sizes make a kvádr") << Edit([](TestEditor& t) {
        t.editor.editing.SGDilkySetEditText(Col::RxColumn, 1, u"2");
        t.editor.editing.SGDilkySetEditText(Col::RyColumn, 1, u"3");
    }) << "kvádr" << -1;
    // After three steps all sizes are 1.1, so the kvádr made by the first step is a krychle again,
    // with warning 0.
    QTest::newRow("equal sizes make it krychle again") << Edit([](TestEditor& t) {
        t.editor.editing.pressUpDown(UpDownId::UDrx, +1);
        t.editor.editing.pressUpDown(UpDownId::UDry, +1);
        t.editor.editing.pressUpDown(UpDownId::UDrz, +1);
    }) << "krychle" << 0;
    // With the pointer over the rz column, one wheel notch changes rz alone, leaving unequal sizes
    // just as an arrow step does.
    QTest::newRow("a wheel notch makes a kvádr") << Edit([](TestEditor& t) {
        t.s.MouseColumn = Col::RzColumn;
        t.editor.wheel.SGDilkyMouseWheelUp({});
    }) << "kvádr" << 4;
}

// Whatever the shape check makes of the current piece, the shape list shows the row's shape, and
// a kvádr that was a krychle does not warn again at the next size.
void PieceEditingTest::shapeListFollowsTheCell() {
    QFETCH(Edit, edit);
    QFETCH(QString, shape);
    QFETCH(int, warning);
    TestEditor t;
    t.editor.editing.PridejClick(); // krychle, 1.0 x 1.0 x 1.0
    edit(t);
    QCOMPARE(t.cell(Col::ShapeColumn, 1), shape);
    QCOMPARE(t.s.Tvar.text, shape);
    // The list index must match the shape's position in the list items, not only its text.
    QCOMPARE(t.s.Tvar.selected, int(t.s.Tvar.items.indexOf(shape)));
    QCOMPARE(t.s.varovani, warning < 0 ? QString() : t.s.texts.ShapeTexts[warning]);
}

void PieceEditingTest::shapeListWritesCell() {
    TestEditor t;
    t.editor.editing.TvarChange(4); // empty table: only the list changes
    QCOMPARE(t.s.Tvar.text, "koule");
    QCOMPARE(t.s.SGDilky.rowCount(), 1);

    t.editor.editing.PridejClick();
    t.s.SceneSaved = true;
    t.editor.editing.TvarChange(1); // kvádr with 1.0 x 1.0 x 1.0 is a cube at once
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "krychle");
    QCOMPARE(t.s.varovani, t.s.texts.ShapeTexts[0]);
    // Item 6 is trojboký hranol, which never warns, so the earlier warning is cleared.
    t.editor.editing.TvarChange(6);
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "trojboký hranol");
    QCOMPARE(t.s.varovani, QString());
    QVERIFY(!t.s.SceneSaved);
}

void PieceEditingTest::controlsFlag() {
    TestEditor t;
    t.editor.editing.setCBovl(true); // empty table: only the box
    QVERIFY(t.s.CBovl);
    t.editor.editing.PridejClick();
    // Once a piece exists, the box writes NE or ANO into the controls column of the current row.
    t.editor.editing.setCBovl(false);
    QCOMPARE(t.cell(Col::ControlsColumn, 1), "NE");
    t.editor.editing.setCBovl(true);
    QCOMPARE(t.cell(Col::ControlsColumn, 1), "ANO");

    // Selecting a row whose flag is neither text unticks the box, which writes NE back.
    t.s.SGDilky.setCell(Col::ControlsColumn, 1, "ano");
    t.editor.editing.selectRow(1);
    QVERIFY(!t.s.CBovl);
    QCOMPARE(t.cell(Col::ControlsColumn, 1), "NE");
}

void PieceEditingTest::swatches() {
    TestEditor t;
    t.editor.editing.Shape1MouseDown(); // empty table: no dialog
    QCOMPARE(t.dialogs.colourDialogs, 0);
    // The background swatch opens its dialog and takes the answer even with no piece in the table.
    t.dialogs.colourAnswers << rgb(1, 2, 3);
    t.editor.editing.Shape2MouseDown();
    QCOMPARE(t.s.Shape2, rgb(1, 2, 3));

    t.editor.editing.PridejClick();
    t.dialogs.colourAnswers << rgb(255, 0, 128);
    t.editor.editing.Shape1MouseDown();
    QCOMPARE(t.s.Shape1, rgb(255, 0, 128));
    // Channels are written as fractions of 255 with two decimals: 255 gives 1.00, 0 gives 0.00 and
    // 128 gives 0.50.
    QCOMPARE(rowCells(t.s, 1).mid(9), QStringList({"1.00", "0.00", "0.50"}));
    QCOMPARE(t.cell(Col::ColourColumn, 1), QString::number(rgb(255, 0, 128)));
    // A cancelled dialog leaves Shape1 at the colour chosen before.
    t.dialogs.colourAnswers << std::nullopt;
    t.editor.editing.Shape1MouseDown();
    QCOMPARE(t.s.Shape1, rgb(255, 0, 128));
    QVERIFY(t.dialogs.allAnswered());
}

void PieceEditingTest::everyEditClearsSceneSaved_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("shape list") << Edit([](TestEditor& t) { t.editor.editing.TvarChange(4); })
                                << true;
    QTest::newRow("check box") << Edit([](TestEditor& t) { t.editor.editing.setCBovl(false); })
                               << true;
    // White is the colour a new piece already has, yet choosing it again still counts as an edit.
    QTest::newRow("piece colour, the same") << Edit([](TestEditor& t) {
        t.dialogs.colourAnswers << White;
        t.editor.editing.Shape1MouseDown();
    }) << true;
    QTest::newRow("background colour") << Edit([](TestEditor& t) {
        t.dialogs.colourAnswers << rgb(2, 2, 2);
        t.editor.editing.Shape2MouseDown();
    }) << true;
    QTest::newRow("hide controls")
        << Edit([](TestEditor& t) { t.editor.editing.CBSkrytClick(true); }) << true;
    QTest::newRow("question mark")
        << Edit([](TestEditor& t) { t.editor.panels.lbBodClick(); }) << true;
    QTest::newRow("wheel") << Edit([](TestEditor& t) {
        t.s.MouseColumn = Col::XColumn;
        t.editor.wheel.SGDilkyMouseWheelUp({});
    }) << true;
    // Selecting a row, moving the pointer and cancelling either colour dialog are the rows that
    // must leave the scene saved.
    QTest::newRow("select") << Edit([](TestEditor& t) { t.editor.editing.selectRow(1); }) << false;
    QTest::newRow("pointer") << Edit([](TestEditor& t) { t.editor.editing.SGDilkyMouseMove(100); })
                             << false;
    QTest::newRow("colour cancelled") << Edit([](TestEditor& t) {
        t.dialogs.colourAnswers << std::nullopt;
        t.editor.editing.Shape1MouseDown();
    }) << false;
    QTest::newRow("background cancelled") << Edit([](TestEditor& t) {
        t.dialogs.colourAnswers << std::nullopt;
        t.editor.editing.Shape2MouseDown();
    }) << false;
}

void PieceEditingTest::everyEditClearsSceneSaved() {
    QFETCH(Edit, edit);
    QFETCH(bool, unsaved);
    TestEditor t;
    t.editor.editing.PridejClick();
    // markSaved runs after the add, so only the edit under test can clear SceneSaved.
    t.s.markSaved();
    edit(t);
    QCOMPARE(t.s.SceneSaved, !unsaved);
    QVERIFY(t.dialogs.allAnswered());
}

// The GUI-less main runs the tests with a QCoreApplication. The moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PieceEditingTest)
#include "tst_pieceediting.moc"
