#include "WindowFixture.h"

#include "UpDownArrows.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace modulino;

namespace {

QAccessibleInterface* accessible(QObject* control) {
    return QAccessible::queryAccessibleInterface(control);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void upDownsReportTheirPosition();
    void swatchesReportAndChooseTheirColour();
    void focusedControlShowsTheFocus_data();
    void focusedControlShowsTheFocus();
    void eachResultIsSaid_data();
    void eachResultIsSaid();
    void tableTellsWhatItShows();
    void tabReachesNothingHidden();
    void threePieceSceneByKeysAlone();
};

void TestAccessibility::everyControlHasAName_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const std::pair<const char*, const char*> rows[] = {
        {"UDrx", "rx"},
        {"UDz", "z"},
        {"Shape1", "barva dílku"},
        {"Shape2", "barva pozadí"},
        {"Tvar", "tvar"},
        {"SGDilky", "dílky"},
        {"BitBtn1", "zavřít nápovědu"},
        {"Image2", "zadní roh, klepnutím přední"},
        {"Image3", "poloha os"},
        {"ImXZY", "xzy"},
        {"volby", "Volby soustavy souřadnic"},
        {"PHelp", "Nápověda"},
        {"Pridej", "Přidat dílek modulino"},
    };
    for (const auto& [control, name] : rows)
        QTest::newRow(control) << QString::fromUtf8(control) << QString::fromUtf8(name);
}

void TestAccessibility::everyControlHasAName() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    WindowFixture f;
    QObject* widget = f.window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(accessible(widget)->text(QAccessible::Name), name);
}

void TestAccessibility::upDownsReportTheirPosition() {
    WindowFixture f;
    f.addPiece();
    auto* arrows = f.child<UpDownArrows>("UDrx");
    QCOMPARE(accessible(arrows->upArrow())->text(QAccessible::Name), QStringLiteral("rx nahoru"));
    QCOMPARE(accessible(arrows->downArrow())->text(QAccessible::Name), QStringLiteral("rx dolů"));
    QTest::mouseClick(arrows->upArrow(), Qt::LeftButton);

    QAccessibleInterface* pair = accessible(arrows);
    QCOMPARE(pair->role(), QAccessible::SpinBox);
    QCOMPARE(pair->text(QAccessible::Value), QStringLiteral("1.1"));
    QAccessibleValueInterface* value = pair->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), 1.1);
    QCOMPARE(value->minimumValue().toDouble(), 0.1);
    QCOMPARE(value->maximumValue().toDouble(), 10.0);
    QCOMPARE(accessible(f.child("UDx"))->valueInterface()->minimumValue().toDouble(), -20.0);
}

void TestAccessibility::swatchesReportAndChooseTheirColour() {
    WindowFixture f;
    QAccessibleInterface* background = accessible(f.child("Shape2"));
    QCOMPARE(background->text(QAccessible::Value), QStringLiteral("světle modrá #CCCCFF"));
    f.dialogs.colourAnswers.enqueue(rgb(1, 2, 3));
    QAccessibleActionInterface* actions = background->actionInterface();
    QVERIFY(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.state().Shape2, rgb(1, 2, 3));
    QCOMPARE(background->text(QAccessible::Value), QStringLiteral("černá #010203"));
    QVERIFY(f.dialogs.allAnswered());
}

void TestAccessibility::focusedControlShowsTheFocus_data() {
    QTest::addColumn<QString>("control");
    for (const char* control : {"UDrx", "UDz", "Tvar", "CBovl", "CBSkryt", "Pridej", "SGDilky"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

void TestAccessibility::focusedControlShowsTheFocus() {
    QFETCH(QString, control);
    WindowFixture f;
    QVERIFY(f.active);
    f.addPiece();
    auto* widget = f.window->findChild<QWidget*>(control);
    QTest::keyClick(f.window.get(), Qt::Key_Tab); // the style shows focus once keys move it
    f.child("Nahled")->setFocus(Qt::TabFocusReason);
    const QImage unfocused = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    QVERIFY(widget->grab().toImage() != unfocused);
}

// Keys as a person presses them, in the window wherever the focus is.
void pressKeys(const QString& keys) {
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeyCombination combination = QKeySequence(key)[0];
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : QApplication::activeWindow();
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
}

// What the status line says after the keys, and what the keys did.
void TestAccessibility::eachResultIsSaid_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("said");
    QTest::newRow("added") << "Ins"
                           << "Přidán Dílek 1: krychle, rozměry 1 × 1 × 1";
    QTest::newRow("placed on") << "Ins Ins Shift+Up Alt+Up"
                               << "Dílek 2 stojí na dílku 1, x 0";
    QTest::newRow("beside") << "Ins Ins Shift+Up Alt+Right"
                            << "Dílek 2 stojí na podlaze, x 1";
    QTest::newRow("undone") << "Ins Ctrl+Z"
                            << "Zpět: Smazáno dílků: 1";
    QTest::newRow("deleted") << "Ins Ins Shift+Del"
                             << "Smazáno dílků: 1. aktuální Dílek 1";
    QTest::newRow("axes by keys") << "Ins Ctrl+Shift+2"
                                  << "Osy xzy";
    QTest::newRow("corner by keys") << "Ctrl+Shift+R"
                                    << "Umisťujete zadní roh";
    QTest::newRow("piece colour by keys") << "Ins Ctrl+B"
                                          << "Dílek 1 barva červená #FA0000";
    QTest::newRow("background by keys") << "Ctrl+Shift+B"
                                        << "Barva pozadí červená #FA0000";
    QTest::newRow("help") << "F1"
                          << "Nápověda Soustava souřadnic:";
}

void TestAccessibility::eachResultIsSaid() {
    QFETCH(QString, keys);
    QFETCH(QString, said);
    WindowFixture f;
    QVERIFY(f.active);
    f.dialogs.colourAnswers.enqueue(rgb(250, 0, 0));
    pressKeys(keys);
    auto* announcer = f.child<QLabel>("announcer");
    QVERIFY2(announcer->text().startsWith(said), qPrintable(announcer->text()));
    QAccessibleInterface* status = accessible(announcer);
    QCOMPARE(status->role(), QAccessible::Notification);
    QCOMPARE(status->text(QAccessible::Name), announcer->text());
}

// After adding, the keys are on the current piece's cell; the reader hears the rows selected,
// each cell with its column, the colour in words, and no hidden column.
void TestAccessibility::tableTellsWhatItShows() {
    WindowFixture f;
    QVERIFY(f.active);
    pressKeys(QStringLiteral("Ins Ins Ins Shift+Up"));
    auto* table = f.child<QTableView>("SGDilky");
    QCOMPARE(QApplication::focusWidget(), table);
    QAccessibleTableInterface* cells = accessible(table)->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->columnCount(), 9);
    QCOMPARE(cells->selectedRowCount(), 2);
    QCOMPARE(cells->selectedRows(), (QList<int>{1, 2}));
    const std::pair<int, const char*> names[] = {{0, "barva bílá #FFFFFF"},
                                                 {1, "tvar krychle"},
                                                 {2, "rx 1"},
                                                 {5, "x 0"},
                                                 {8, "ANO / NE ANO"}};
    for (const auto& [column, name] : names)
        QCOMPARE(cells->cellAt(1, column)->text(QAccessible::Name), QString::fromUtf8(name));

    pressKeys(QStringLiteral("F2"));
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("rx"));
}

// Tab walks only what can be seen: nothing under the options panel, nothing hidden.
void TestAccessibility::tabReachesNothingHidden() {
    WindowFixture f;
    QVERIFY(f.active);
    f.addPiece();
    QSet<QWidget*> reached;
    for (int i = 0; i < 40; ++i) {
        pressKeys(QStringLiteral("Tab"));
        reached.insert(QApplication::focusWidget());
    }
    for (QWidget* widget : std::as_const(reached))
        QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
    for (const char* covered : {"bezvoleb", "Image1", "Image3"})
        QVERIFY2(!reached.contains(f.child(covered)), covered);
    for (const char* control : {"Shape1", "Shape2", "volby", "SGDilky"})
        QVERIFY2(reached.contains(f.child(control)), control);
}

// A floor, a cube on it and a cylinder beside the cube, checked and saved with the keyboard alone
// in at most 30 keys, each step's result said.
void TestAccessibility::threePieceSceneByKeysAlone() {
    WindowFixture f;
    QVERIFY(f.active);
    f.dialogs.saveAnswers.enqueue(f.folder.filePath(QStringLiteral("a.wrl")));
    const QStringList steps{"Ins",      "F2",        "=4",   "Tab",      "=0.2",   "Tab",
                            "=4",       "Return",    "Ins",  "Shift+Up", "Alt+Up", "Ins",
                            "Shift+Up", "Alt+Right", "Down", "Ctrl+T",   "Down",   "Ctrl+I",
                            "Escape",   "Ctrl+S",    "=a",   "Return"};
    auto* announcer = f.child<QLabel>("announcer");
    QStringList said;
    QString description;
    int keys = 0;
    for (const QString& step : steps) {
        if (step == QLatin1String("Ctrl+I")) // the description's dialog waits for its Escape
            QTimer::singleShot(0, [&description] {
                QWidget* dialog = QApplication::activeModalWidget();
                description = dialog->findChild<QPlainTextEdit*>()->toPlainText();
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        if (step.startsWith(QLatin1Char('=')))
            QTest::keyClicks(QApplication::focusWidget(), step.mid(1));
        else if (step != QLatin1String("Escape") && step != QLatin1String("=a") &&
                 !(step == QLatin1String("Return") && keys > 20)) // typed in the dialogs
            pressKeys(step);
        keys += step.startsWith(QLatin1Char('=')) ? int(step.size()) - 1 : 1;
        QTest::qWait(20);                      // an editor closes after its key
        if (step == QLatin1String("Escape")) { // the offscreen platform gives the focus back so
            f.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        }
        if (said.isEmpty() || said.back() != announcer->text())
            said << announcer->text();
    }
    QVERIFY(keys <= 30);
    const QStringList expected{
        "Dílek 1 rozměry 4.0 × 0.2 × 4.0", "Dílek 2 stojí na dílku 1, x 1.5 y 0.2 z -1.5",
        "Dílek 3 stojí na dílku 1, x 2.5 y 0.2 z -1.5", "Dílek 3 tvar válec", "Uloženo do"};
    for (const QString& result : expected)
        QVERIFY2(said.filter(result).size() == 1, qPrintable(result + " in " + said.join('|')));
    QVERIFY2(description.contains(QStringLiteral("Dílek 3: válec 1 × 1 × 1, bílá #FFFFFF, x 2.5 "
                                                 "y 0.2 z -1.5, stojí na dílku 1; dotýká se na "
                                                 "straně -x dílku 2; stojí pevně.")),
             qPrintable(description));
    QVERIFY(f.dialogs.allAnswered());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
