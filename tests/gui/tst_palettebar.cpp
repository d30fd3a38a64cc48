#include "PaletteBar.h"
#include "PieceTableView.h"
#include "WindowFixture.h"
#include "scene/Palette.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace modulino;

namespace {

using Col = PieceTable::Column;

// Two white unit cubes, the first at x 2, z -1; both selected, the second one current.
struct TwoCubes : WindowFixture {
    TwoCubes() {
        addPiece();
        addPiece();
        window->editor().editing.selectRow(1);
        window->editor().group.SGDilkySetEditText(Col::XColumn, 1, u"2");
        window->editor().group.SGDilkySetEditText(Col::ZColumn, 1, u"-1");
        window->editor().editing.selectRow(2);
        child<QAction>("VybratVse1")->trigger();
    }
    QToolButton* button(const char* action) const {
        return qobject_cast<QToolButton*>(bar->widgetForAction(child<QAction>(action)));
    }
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // The column of the second piece's cell being typed in, or -1.
    int typingColumn() const {
        for (int c = Col::RxColumn; c <= Col::ZColumn; ++c)
            if (editor() && table->indexWidget(table->model()->index(1, c)) == editor())
                return c;
        return -1;
    }
    // The cells of a row in these columns, apart by spaces.
    QString cells(int row, std::initializer_list<int> columns) const {
        QStringList texts;
        for (int column : columns)
            texts << cell(column, row);
        return texts.join(u' ');
    }

    PaletteBar* bar = child<PaletteBar>("Paleta");
    PieceTableView* table = child<PieceTableView>("SGDilky");
};

} // namespace

class TestPaletteBar : public QObject {
    Q_OBJECT

private slots:
    // Hidden at first; shown, it lies under the menu and the window grows by its height, so the
    // client area and every control in it stay as they were.
    void barKeepsTheControlsInPlace() {
        TwoCubes f;
        QVERIFY(f.active);
        QVERIFY(!f.bar->isVisible());
        QWidget* client = f.window->centralWidget();
        const QSize clientSize = client->size();
        const int windowHeight = f.window->height();
        const QPoint tableInClient = f.table->pos();
        auto* Paleta1 = f.child<QAction>("Paleta1");
        QVERIFY(f.child<QMenu>("Zobrazit1")->actions().contains(Paleta1));
        Paleta1->trigger();
        QTRY_VERIFY(f.bar->isVisible());
        QCOMPARE(client->size(), clientSize);
        QCOMPARE(f.table->pos(), tableInClient);
        QVERIFY(f.bar->geometry().bottom() < client->geometry().top());
        QTRY_COMPARE(f.window->height(), windowHeight + client->y() - f.bar->y());
        // Every swatch fits the window's width, eight recent colours too.
        for (int i = 1; i <= Palette::RecentCount; ++i)
            f.window->editor().palette.chooseColour(rgb(i, i, i));
        f.window->refresh();
        const int swatches = int(Palette::KitColours.size()) + Palette::RecentCount;
        QTRY_VERIFY(
            f.button(qPrintable(QStringLiteral("PaletaBarva%1").arg(swatches - 1)))->isVisible());
        Paleta1->trigger();
        QTRY_COMPARE(f.window->height(), windowHeight);
        QCOMPARE(client->size(), clientSize);
    }

    // One click gives both selected pieces the colour, or the shape; one Ctrl+Z takes it back.
    void clickChangesTheSelection_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("red") << "PaletaBarva2" << int(Col::ColourColumn) << "204";
        QTest::newRow("cylinder") << "PaletaTvar2" << int(Col::ShapeColumn) << "válec";
    }

    void clickChangesTheSelection() {
        QFETCH(QString, action);
        QFETCH(int, column);
        QFETCH(QString, text);
        TwoCubes f;
        QVERIFY(f.active);
        f.child<QAction>("Paleta1")->trigger();
        QToolButton* button = f.button(qPrintable(action));
        QVERIFY(button && !button->toolTip().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.cell(column, 1), text);
        QCOMPARE(f.cell(column, 2), text);
        QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.cell(column, 1) != text && f.cell(column, 2) != text);
    }

    // F2 opens the current piece's sizes wherever the focus is, on rx when the column last
    // clicked takes no number; Enter goes on along the sizes and closes after the third.
    void typesSizesFromAnywhere_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("table, shape column clicked") << "SGDilky";
        QTest::newRow("shape list") << "Tvar";
        QTest::newRow("up-down") << "UDx";
        QTest::newRow("button") << "Pridej";
    }

    void typesSizesFromAnywhere() {
        QFETCH(QString, focus);
        TwoCubes f;
        QVERIFY(f.active);
        const QPoint shapeCell(f.table->columnViewportPosition(Col::ShapeColumn) + 10,
                               f.table->rowViewportPosition(1) + 10);
        QTest::mouseClick(f.table->viewport(), Qt::LeftButton, {}, shapeCell);
        QWidget* target = f.window->findChild<QWidget*>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F2);
        for (const char* size : {"2", "3", "4"}) {
            QTRY_COMPARE(f.typingColumn(), Col::RxColumn + QByteArray(size).toInt() - 2);
            QTest::keyClicks(f.editor(), size);
            QTest::keyClick(f.editor(), Qt::Key_Return);
        }
        QTRY_VERIFY(!f.table->isTyping());
        QCOMPARE(f.cells(2, {Col::RxColumn, Col::RyColumn, Col::RzColumn}), "2.0 3.0 4.0");
    }

    // "Zarovnat" and "Rozmístit rovnoměrně" have keys, which "Klávesy" lists.
    void liningUpKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("moved"); // the first piece's x and z after the key
        QTest::newRow("x min") << "Ctrl+Shift+Left"
                               << "0 -1.0";
        QTest::newRow("x centre") << "Ctrl+Shift+Home"
                                  << "0 -1.0";
        QTest::newRow("x centre, second key") << "Alt+Shift+Home"
                                              << "0 -1.0";
        QTest::newRow("z max") << "Ctrl+Shift+PgDown"
                               << "2.0 0";
        QTest::newRow("z centre, second key") << "Alt+Shift+End"
                                              << "2.0 0";
        QTest::newRow("Alt+Shift+Left is openbox's") << "Alt+Shift+Left"
                                                     << "2.0 -1.0";
    }

    void liningUpKeys() {
        QFETCH(QString, key);
        QFETCH(QString, moved);
        TwoCubes f;
        QVERIFY(f.active);
        const QKeyCombination pressed = QKeySequence::fromString(key)[0];
        QTest::keyClick(f.window.get(), pressed.key(), pressed.keyboardModifiers());
        QCOMPARE(f.cells(1, {Col::XColumn, Col::ZColumn}), moved);
        f.child<QAction>("Klavesy1")->trigger();
        const QString keys = f.dialogs.messages.last();
        for (const QKeySequence listed :
             {Qt::CTRL | Qt::SHIFT | Qt::Key_Left, Qt::ALT | Qt::SHIFT | Qt::Key_X,
              Qt::ALT | Qt::SHIFT | Qt::Key_Home, Qt::CTRL | Qt::Key_Insert,
              QKeyCombination(Qt::Key_F2)})
            QVERIFY2(keys.contains(listed.toString(QKeySequence::NativeText)), qPrintable(keys));
    }
};

QTEST_MAIN(TestPaletteBar)
#include "tst_palettebar.moc"
