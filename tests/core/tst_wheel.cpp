/*
 * Checks how the wheel edits the piece table. A notch steps the value of the column under the
 * pointer in the current row through that column's up-down control, then writes the new text into
 * the cell. Each test builds a TestEditor, adds rows with PridejClick, sets MouseColumn and calls
 * SGDilkyMouseWheelUp or SGDilkyMouseWheelDown once per notch, passing which modifiers are held.
 * It then compares the cell text, the up-down position and the flags. The data-driven case covers
 * coarse and fine steps and the limits on the size and position columns; the other cases cover the
 * shape list, the controls flag, the colour column, an empty table and row choice.
 */
#include "TestEditor.h"

#include <QTest>

using namespace modulino;

namespace {
using Held = WheelEditing::Held;
using Col = PieceTable::Column;
} // namespace

// Lets the Held value travel as a column of the data-driven test.
Q_DECLARE_METATYPE(modulino::WheelEditing::Held)

class WheelTest : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void shapeSteps();
    void controlsFlagToggles();
    void colourColumnDoesNothing();
    void emptyTableChangesOnlyControls();
    void editsCurrentRowNotPointerRow();
};

void WheelTest::steps_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("direction");
    QTest::addColumn<Held>("held");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("position");
    // Going by the row names, the first field of Held marks Shift and the second the left button;
    // either one gives the fine step of 1 in place of the coarse step of 10.
    const Held none{}, shift{true, false}, left{false, true};
    // Size is clamped to 1 at the bottom. Start 10, one coarse notch down gives 0, which is held
    // at 1; the two later notches stay at 1, shown as "0.1".
    QTest::newRow("size down held at 1") << 2 << -1 << none << 10 << 3 << "0.1" << 1;
    // Start 95 plus 10 gives 105, held at the size maximum of 100, shown as "10.0".
    QTest::newRow("size up held at 100") << 3 << +1 << none << 95 << 1 << "10.0" << 100;
    QTest::newRow("size fine with shift") << 4 << +1 << shift << 10 << 1 << "1.1" << 11;
    // With the left button held the step is fine, but the position still ends at the upper limit
    // of 100.
    QTest::newRow("size two digits") << 2 << +1 << left << 122 << 1 << "10.0" << 100;
    QTest::newRow("size 12 to 13") << 2 << +1 << shift << 12 << 1 << "1.3" << 13;
    QTest::newRow("position up with shift") << 5 << +1 << shift << 0 << 1 << "0.1" << 1;
    QTest::newRow("position up coarse") << 5 << +1 << none << 0 << 1 << "1.0" << 10;
    // Positions are held at 200 and at -200 (see the last row). The cell shows the position
    // divided by 10 with one decimal, so 200 reads "20.0".
    QTest::newRow("position held at 200") << 6 << +1 << none << 195 << 1 << "20.0" << 200;
    QTest::newRow("position three digits") << 7 << +1 << shift << 120 << 1 << "12.1" << 121;
    // Two fine notches down from 0 give -2, written with its sign as "-0.2".
    QTest::newRow("position fine with left button") << 7 << -1 << left << 0 << 2 << "-0.2" << -2;
    QTest::newRow("position held at -200") << 5 << -1 << none << -195 << 2 << "-20.0" << -200;
}

void WheelTest::steps() {
    QFETCH(int, column);
    QFETCH(int, direction);
    QFETCH(Held, held);
    QFETCH(int, start);
    QFETCH(int, notches);
    QFETCH(QString, cell);
    QFETCH(int, position);
    TestEditor t;
    t.editor.editing.PridejClick();
    // Set beforehand so the final check proves that the wheel cleared it by writing the cell.
    t.s.SceneSaved = true;
    // The up-down is picked by the column's offset from RxColumn, so columns 2 to 7 reach the six
    // up-downs in order.
    const auto id = UpDownId(column - Col::RxColumn);
    t.s.upDown(id).setPosition(start);
    t.s.MouseColumn = column;
    // Each notch is its own call, so clamping applies after every step and not once to the total.
    for (int i = 0; i < notches; ++i) {
        if (direction > 0)
            t.editor.wheel.SGDilkyMouseWheelUp(held);
        else
            t.editor.wheel.SGDilkyMouseWheelDown(held);
    }
    QCOMPARE(t.cell(column, 1), cell);
    QCOMPARE(t.s.upDown(id).position, position);
    QVERIFY(!t.s.SceneSaved); // the wheel wrote the cell
}

void WheelTest::shapeSteps() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.s.MouseColumn = Col::ShapeColumn;
    // Selects item 5 of the shape list. One notch up reaches item 6, "trojboký hranol"; a second
    // notch finds nothing further and stays there.
    t.editor.editing.TvarChange(5);
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QCOMPARE(t.s.Tvar.selected, 6);
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "trojboký hranol");
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QCOMPARE(t.s.Tvar.selected, 6);
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "trojboký hranol");

    // From no selection a notch down writes the shown text, which the list then shows; a notch
    // up takes the first item.
    t.s.Tvar.selected = -1;
    t.s.Tvar.text = QStringLiteral("kužel");
    // Item 3 is "kužel", so writing the shown text also moves the list selection to it.
    t.editor.wheel.SGDilkyMouseWheelDown({});
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "kužel");
    QCOMPARE(t.s.Tvar.selected, 3);
    t.s.Tvar.selected = -1;
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QCOMPARE(t.s.Tvar.selected, 0);
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "krychle");

    // The notches pass over kvádr while the sizes are equal: the check would name it krychle.
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "válec");
    t.editor.wheel.SGDilkyMouseWheelDown({});
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "krychle");

    // The shape check runs after the step: a cube with unequal sizes becomes a cuboid.
    t.s.upDown(UpDownId::UDrx).setPosition(20);
    t.editor.wheel.SGDilkyMouseWheelDown({});
    QCOMPARE(t.cell(Col::ShapeColumn, 1), "kvádr");
    QCOMPARE(t.s.varovani, t.s.texts.ShapeTexts[4]);
}

// Each notch turns CBovl over, whatever its direction; the cell shows "NE" when the flag is off
// and "ANO" when it is on.
void WheelTest::controlsFlagToggles() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.s.MouseColumn = Col::ControlsColumn;
    QVERIFY(t.s.CBovl);
    t.editor.wheel.SGDilkyMouseWheelDown({});
    QVERIFY(!t.s.CBovl);
    QCOMPARE(t.cell(Col::ControlsColumn, 1), "NE");
    t.editor.wheel.SGDilkyMouseWheelDown({});
    QCOMPARE(t.cell(Col::ControlsColumn, 1), "ANO");
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QCOMPARE(t.cell(Col::ControlsColumn, 1), "NE");
}

// Over the colour column neither direction nor any held modifier changes a cell, an up-down
// position or the current row.
void WheelTest::colourColumnDoesNothing() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    t.editor.editing.selectRow(1);
    t.s.MouseColumn = Col::ColourColumn;
    const PieceRow before = t.s.SGDilky.row(1);
    // Takes a copy of all six up-downs so their positions can be compared after the notches.
    const auto upDownsBefore = t.s.upDowns;
    t.editor.wheel.SGDilkyMouseWheelUp({});
    t.editor.wheel.SGDilkyMouseWheelDown({true, true});
    QVERIFY(t.s.SGDilky.row(1).cells == before.cells);
    for (std::size_t i = 0; i < 6; ++i)
        QCOMPARE(t.s.upDowns[i].position, upDownsBefore[i].position);
    QCOMPARE(t.s.SGDilky.currentRow(), 1);
}

// With no piece rows, the wheel still moves the up-down (UDx goes from 0 to 10) but adds no row to
// the table. Over the controls column it leaves CBovl set.
void WheelTest::emptyTableChangesOnlyControls() {
    TestEditor t;
    t.s.MouseColumn = Col::XColumn;
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QCOMPARE(t.s.upDown(UpDownId::UDx).position, 10);
    QCOMPARE(t.s.SGDilky.rowCount(), 1);
    t.s.MouseColumn = Col::ControlsColumn;
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QVERIFY(t.s.CBovl);
    QCOMPARE(t.s.SGDilky.rowCount(), 1);
}

// The row edited is the one selected with selectRow, whatever row the pointer is over. Row 1 gets
// "1.0" and row 2 keeps "0".
void WheelTest::editsCurrentRowNotPointerRow() {
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    t.editor.editing.selectRow(1);
    t.editor.editing.SGDilkyMouseMove(280); // over column x, on whatever row
    t.editor.wheel.SGDilkyMouseWheelUp({});
    QCOMPARE(t.cell(Col::XColumn, 1), "1.0");
    QCOMPARE(t.cell(Col::XColumn, 2), "0");
}

QTEST_GUILESS_MAIN(WheelTest)
#include "tst_wheel.moc"
