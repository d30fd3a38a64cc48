/*
 * Checks typing values straight into the piece table's cells. A cell editor opens by double click,
 * F2 or Enter and commits with Return, Tab or by losing focus. A refused value is marked and its
 * tooltip says why. Ctrl+D duplicates the piece from any focused control. TwoPieces builds a shown
 * window with two pieces, the first current and the table focused. Its helpers turn the core's
 * 1-based row numbers into view rows and find the line edit that has focus, so each test can act
 * on the view and check the shared state.
 */
#include "Mnemonics.h"
#include "WindowFixture.h"

#include "PieceTableView.h"

#include <QLineEdit>
#include <QMenu>

using namespace modulino;

namespace {

using Col = PieceTable::Column;

// Two pieces in a shown window, the first one current, the table focused.
struct TwoPieces : WindowFixture {
    // Selecting in the editing core and then refreshing pushes the selection into the view before
    // the table takes focus.
    TwoPieces() {
        addPiece();
        addPiece();
        window->editor().editing.selectRow(1);
        window->refresh();
        table->setFocus();
    }
    // Rows are 1-based like the core's, hence row - 1; the 10-pixel offset puts the point inside
    // the cell near its top-left corner.
    QPoint cellCentre(int column, int row) const {
        return {table->columnViewportPosition(column) + 10,
                table->rowViewportPosition(row - 1) + 10};
    }
    // Null whenever the focus is not in a line edit, so callers check it before use.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // True only when the focused line edit is the index widget of that very cell, not merely some
    // open editor.
    bool typingAt(int column, int row) const {
        return editor() && table->isTyping() &&
               table->indexWidget(table->model()->index(row - 1, column)) == editor();
    }

    // Initialized after the WindowFixture base and before the constructor body, so the body can
    // already give it focus.
    PieceTableView* table = child<PieceTableView>("SGDilky");
};

} // namespace

class TestFastEditing : public QObject {
    Q_OBJECT

private slots:
    void opensAndCommits_data() {
        QTest::addColumn<int>("key"); // 0: a double click on the cell
        QTest::newRow("double click") << 0;
        QTest::newRow("F2") << int(Qt::Key_F2);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void opensAndCommits() {
        QFETCH(int, key);
        TwoPieces f;
        QVERIFY(f.active);
        // The Y cell of row 2, the second piece.
        const QPoint y2 = f.cellCentre(Col::YColumn, 2);
        if (key == 0)
            QTest::mouseDClick(f.table->viewport(), Qt::LeftButton, {}, y2);
        else {
            QTest::mouseClick(f.table->viewport(), Qt::LeftButton, {}, y2);
            QTest::keyClick(f.table, Qt::Key(key));
        }
        QVERIFY(f.typingAt(Col::YColumn, 2));
        // Typed with a decimal comma, yet the cell shows a point, so the editor takes both
        // separators. The position holds tenths: -4.4 becomes -44.
        QTest::keyClicks(f.editor(), "-4,4");
        QTest::keyClick(f.editor(), Qt::Key_Return);
        // Polled, since the editor need not close within the key event itself.
        QTRY_VERIFY(!f.table->isTyping());
        QCOMPARE(f.cell(Col::YColumn, 2), "-4.4");
        QCOMPARE(f.state().upDown(UpDownId::UDy).position, -44);
        // Focus returns to the table, so further keys go on moving through it.
        QVERIFY(f.table->hasFocus());
    }

    void refusesEscapesAndCommitsOnLeaving() {
        TwoPieces f;
        QVERIFY(f.active);
        // Marked saved so the checks after Escape can show that the refused value changed nothing.
        f.state().SceneSaved = true;
        QTest::keyClick(f.table, Qt::Key_F2); // nothing clicked yet: the first size
        QVERIFY(f.typingAt(Col::RxColumn, 1));
        const QColor normal = f.editor()->palette().color(QPalette::Base);
        // 12 lies above the 0.1 … 10.0 range of a size, so Return does not take it.
        QTest::keyClicks(f.editor(), "12");
        QTest::keyClick(f.editor(), Qt::Key_Return);
        // Lets queued events run before checking that the editor is still open.
        QTest::qWait(0);
        QVERIFY(f.typingAt(Col::RxColumn, 1)); // not taken: the editor stays, marked
        QVERIFY(f.editor()->palette().color(QPalette::Base) != normal);
        QCOMPARE(f.editor()->toolTip(), "0.1 … 10.0");
        QTest::keyClick(f.editor(), Qt::Key_Escape);
        QVERIFY(!f.table->isTyping());
        // Escape closes the editor and leaves the old value 1.
        QCOMPARE(f.cell(Col::RxColumn, 1), "1");
        QVERIFY(f.state().SceneSaved);

        // Keypad Enter opens the editor too.
        QTest::keyClick(f.table, Qt::Key_Enter);
        QTest::keyClicks(f.editor(), "2.5");
        QTest::keyClick(f.editor(), Qt::Key_Tab); // commits and goes on to the next size
        QVERIFY(f.typingAt(Col::RyColumn, 1));
        QTest::keyClicks(f.editor(), "3");
        // The pending 3 in Ry is committed when the focus leaves.
        f.child("CBovl")->setFocus(); // leaving the cell commits
        QCOMPARE(f.cell(Col::RxColumn, 1), "2.5");
        QCOMPARE(f.cell(Col::RyColumn, 1), "3.0");
        // The unequal sizes 2.5 and 3 make the shape kvádr.
        QCOMPARE(f.cell(Col::ShapeColumn, 1), "kvádr");

        // The shape and controls columns keep their own ways; F2 there types the first size.
        for (int column : {int(Col::ShapeColumn), int(Col::ControlsColumn)}) {
            // A double click opens no editor in these columns, but F2 there still types into Rx of
            // the same row.
            QTest::mouseDClick(f.table->viewport(), Qt::LeftButton, {}, f.cellCentre(column, 1));
            QVERIFY(!f.table->isTyping());
            QTest::keyClick(f.table, Qt::Key_F2);
            QVERIFY(f.typingAt(Col::RxColumn, 1));
            QTest::keyClick(f.editor(), Qt::Key_Escape);
        }
    }

    void tooltipNamesWhatIsWrong_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        const QString decimals = Notices().TooManyDecimals;
        // Three decimals, with either separator, bring the decimals notice. Every other row,
        // whether in range or not, shows the column's range.
        QTest::newRow("7.355") << int(Col::XColumn) << "7.355" << decimals;
        QTest::newRow("0,005") << int(Col::RxColumn) << "0,005" << decimals;
        QTest::newRow("25.555") << int(Col::ZColumn) << "25.555" << decimals;
        QTest::newRow("25") << int(Col::ZColumn) << "25"
                            << "-20.0 … 20.0";
        QTest::newRow("7.3") << int(Col::XColumn) << "7.3"
                             << "-20.0 … 20.0";
        QTest::newRow("x") << int(Col::RyColumn) << "x"
                           << "0.1 … 10.0";
    }

    // The marked value's tooltip says why it is not taken.
    void tooltipNamesWhatIsWrong() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        TwoPieces f;
        QVERIFY(f.active);
        QTest::mouseDClick(f.table->viewport(), Qt::LeftButton, {}, f.cellCentre(column, 1));
        QVERIFY(f.typingAt(column, 1));
        QTest::keyClicks(f.editor(), text);
        QCOMPARE(f.editor()->toolTip(), tooltip);
        // 7.355 becomes 7.35, two decimals, and the tooltip falls back to the range.
        QTest::keyClick(f.editor(), Qt::Key_Backspace); // one decimal fewer: the range again
        QVERIFY(f.editor()->toolTip().contains(QStringLiteral(" … ")));
    }

    void duplicateFromAnywhere_data() {
        QTest::addColumn<QString>("focus"); // empty: a value being typed in the cell editor
        QTest::newRow("table") << "SGDilky";
        QTest::newRow("shape list") << "Tvar";
        QTest::newRow("up-down") << "UDx";
        QTest::newRow("button") << "Pridej";
        QTest::newRow("cell editor") << "";
    }

    // The copy is made of the piece as it stands, a value being typed included.
    void duplicateFromAnywhere() {
        QFETCH(QString, focus);
        TwoPieces f;
        QVERIFY(f.active);
        auto* duplicate = f.child<QAction>("Duplikovat1");
        // Duplikovat sits in its menu and answers Ctrl+D wherever the focus is.
        QVERIFY(f.child<QMenu>("Dlekmodulino1")->actions().contains(duplicate));
        QCOMPARE(withoutMnemonic(duplicate->text()), "Duplikovat");
        QWidget* target = f.window->findChild<QWidget*>(focus);
        // For the empty row the target becomes the Rx editor, which F2 opens.
        if (focus.isEmpty()) {
            QTest::keyClick(f.table, Qt::Key_F2);
            QTest::keyClicks(target = f.editor(), "3");
        }
        target->setFocus();
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        // rowCount counts header row 0. Two pieces and the copy make 4, and the copy at row 3,
        // after the last piece, becomes current.
        QCOMPARE(f.state().SGDilky.rowCount(), 4);
        QCOMPARE(f.state().SGDilky.currentRow(), 3);
        // The typed 3 is committed before the copy is made, so the copy holds 3.0; otherwise it
        // keeps the size 1.
        QCOMPARE(f.cell(Col::RxColumn, 3), focus.isEmpty() ? "3.0" : "1");

        // After New there is no piece left to copy, so the action must be greyed.
        f.state().SceneSaved = true; // New asks nothing
        f.window->editor().lifecycle.Nov1Click();
        f.window->refresh();
        QVERIFY(!duplicate->isEnabled());
    }
};

QTEST_MAIN(TestFastEditing)
#include "tst_fastediting.moc"
