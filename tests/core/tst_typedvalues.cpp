#include "TestEditor.h"
#include "base/Hundredths.h"
#include "base/Numbers.h"
#include "scene/TypedValue.h"

#include <QTest>

using namespace modulino;

namespace {

using Col = PieceTable::Column;

// Two white cubes, the first one current, as saved.
void twoPieces(TestEditor& t) {
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    t.editor.editing.selectRow(1);
    t.s.history.clear();
    t.s.markSaved();
}

} // namespace

// Undo and redo of both edits are rows of the history test.
class TestTypedValues : public QObject {
    Q_OBJECT

private slots:
    void typedValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell"); // empty: not taken, nothing changes
        QTest::newRow("4.4") << "4.4" << int(Col::RxColumn) << "4.4";
        QTest::newRow("4,4") << "4,4" << int(Col::XColumn) << "4.4";
        QTest::newRow("-20") << "-20" << int(Col::ZColumn) << "-20.0";
        QTest::newRow("20.1") << "20.1" << int(Col::YColumn) << "";
        QTest::newRow("0 size") << "0" << int(Col::RyColumn) << "";
        // The number the cell holds already: taken, and the cell keeps its text.
        QTest::newRow("0 position") << "0" << int(Col::YColumn) << "0";
        QTest::newRow(" ,5 ") << " ,5 " << int(Col::RzColumn) << "0.5";
        QTest::newRow("1.25") << "1.25" << int(Col::RxColumn) << "1.25";
        QTest::newRow("7,35") << "7,35" << int(Col::XColumn) << "7.35";
        QTest::newRow("-0.05") << "-0.05" << int(Col::XColumn) << "-0.05";
        QTest::newRow("1.125") << "1.125" << int(Col::RxColumn) << "";
        QTest::newRow("0.05 size") << "0.05" << int(Col::RyColumn) << "";
        QTest::newRow("20.01") << "20.01" << int(Col::ZColumn) << "";
        QTest::newRow("abc") << "abc" << int(Col::XColumn) << "";
        QTest::newRow("empty") << "" << int(Col::RxColumn) << "";
        QTest::newRow("1e1") << "1e1" << int(Col::RxColumn) << "";
        QTest::newRow("controls column") << "1" << int(Col::ControlsColumn) << "";
    }

    // A value taken is written in tenths and the up-down holds it; anything else changes nothing.
    void typedValue() {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QString, cell);
        TestEditor t;
        twoPieces(t);
        const PieceRow before = t.s.SGDilky.row(1);
        const auto positions = controlsShown(t.s).positions;
        QCOMPARE(t.editor.editing.SGDilkySetEditText(column, 1, text), !cell.isEmpty());
        const bool changed = !cell.isEmpty() && cell != before[column];
        QCOMPARE(t.s.SceneSaved, !changed);
        QCOMPARE(t.s.history.stepCount(), changed ? 1 : 0);
        if (cell.isEmpty()) {
            QCOMPARE(t.s.SGDilky.row(1).cells, before.cells);
            QCOMPARE(controlsShown(t.s).positions, positions);
            return;
        }
        QCOMPARE(t.cell(column, 1), cell);
        // The arrows go on from the nearest tenth, rounded as a value read from a file.
        QCOMPARE(t.s.upDowns[std::size_t(column - Col::RxColumn)].position, *tenthsOf(cell));
        QVERIFY(!t.editor.editing.SGDilkySetEditText(column, 2, text)); // not the current piece
    }

    void oneRoundingWhereverTheValueComesFrom_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tenths"); // halves go to the even tenth
        for (const auto& [text, tenths] : {std::pair{"0.05", 0},
                                           {"0.15", 2},
                                           {"0.25", 2},
                                           {"-0.05", 0},
                                           {"-0.25", -2},
                                           {"1.35", 14},
                                           {"-19.95", -200},
                                           {"0.07", 1}})
            QTest::newRow(text) << QString::fromLatin1(text) << tenths;
    }

    // A typed value, the same value after undo and redo, selected again, and in a group edit:
    // the arrows go on from the same tenth every time.
    void oneRoundingWhereverTheValueComesFrom() {
        QFETCH(QString, text);
        QFETCH(int, tenths);
        TestEditor t;
        twoPieces(t);
        PieceEditing& e = t.editor.editing;
        const UpDown& y = t.s.upDown(UpDownId::UDy);
        QVERIFY(e.SGDilkySetEditText(Col::YColumn, 1, text));
        QCOMPARE(y.position, tenths);
        t.editor.undoRedo.ZpetClick();
        t.editor.undoRedo.ZnovuClick();
        QCOMPARE(y.position, tenths);
        e.selectRow(2);
        e.selectRow(1);
        QCOMPARE(y.position, tenths);
        e.pressUpDown(UpDownId::UDy, +1);
        QCOMPARE(y.position, tenths + 1);
        QCOMPARE(t.cell(Col::YColumn, 1), TenthsText(tenths + 1, 3));
        QVERIFY(e.SGDilkySetEditText(Col::YColumn, 1, text));
        e.selectRow(2);
        t.s.SGDilky.setSelectionRanges({{1, 2}});
        QVERIFY(t.editor.group.pressUpDown(UpDownId::UDy, +1));
        QCOMPARE(t.cell(Col::YColumn, 1), TenthsText(tenths + 1, 3));
    }

    void typedProblem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("hint");
        const QString range = QStringLiteral("-20.0 … 20.0");
        const QString decimals = QStringLiteral("Nejvýše dvě desetinná místa.");
        const auto row = [](const char* text, TypedProblem problem, const QString& hint) {
            QTest::newRow(text) << QString::fromUtf8(text) << int(problem) << hint;
        };
        row("7.3", TypedProblem::None, range);
        row("7.35", TypedProblem::None, range);
        row("-0,125", TypedProblem::TooManyDecimals, decimals);
        row(",005", TypedProblem::TooManyDecimals, decimals);
        row("99.999", TypedProblem::TooManyDecimals, decimals);
        row("20.1", TypedProblem::OutOfRange, range);
        row("7.", TypedProblem::NotANumber, range);
        row("1e1", TypedProblem::NotANumber, range);
        row("", TypedProblem::NotANumber, range);
    }

    // The hint names the range unless the value has too many decimals, wherever it lies.
    void typedProblem() {
        QFETCH(QString, text);
        QFETCH(int, problem);
        QFETCH(QString, hint);
        const UpDown position{-200, 200, 0};
        QCOMPARE(int(modulino::typedProblem(text, position)), problem);
        QCOMPARE(typedHint(text, position, Notices()), hint);
    }

    // The copy is the current piece's twelve cells, selected without the colour dialog.
    void duplicate() {
        TestEditor t;
        t.editor.editing.Duplikovat1Click(); // an empty table: nothing
        QCOMPARE(t.s.SGDilky.rowCount(), 1);
        QVERIFY(t.s.SceneSaved);
        twoPieces(t);
        const QStringList cells{"255", "koule", "1.50", "2", "1.5", "-3",
                                "0",   "2.25",  "NE",   "1", "0",   "0"};
        for (int c = 0; c < PieceTable::ColumnCount; ++c)
            t.s.SGDilky.setCell(c, 1, cells[c]);
        t.editor.editing.selectRow(1);
        t.s.OverColourColumn = true;
        t.s.markSaved();
        t.editor.editing.Duplikovat1Click();
        QCOMPARE(t.s.SGDilky.rowCount(), 4);
        QCOMPARE(t.s.SGDilky.row(3).cells, t.s.SGDilky.row(1).cells);
        QCOMPARE(t.s.SGDilky.currentRow(), 3);
        QCOMPARE(t.s.CurrentRow, 3);
        QCOMPARE(t.s.upDown(UpDownId::UDz).position, 22);
        QVERIFY(!t.s.CBovl);
        QVERIFY(!t.s.SceneSaved);
        QVERIFY(t.dialogs.allAnswered());
    }
};

QTEST_GUILESS_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
