/*
 * Checks that the main window can be used through QAccessible and from the keyboard alone. It
 * covers accessible names, values and actions, a visible focus mark, the results said in the
 * "announcer" label, the tab order, and whole scenes built, saved and opened with keys. Each test
 * builds a WindowFixture, whose scripted dialogs answer from queues (colour, save and open) and
 * log what was asked. The tests drive the window with QTest mouse and key events. pressKeys turns
 * a space-separated script into clicks sent to whichever widget has the focus at each step, so a
 * key that moves the focus changes where the next key goes.
 */
#include "WindowFixture.h"

#include "UpDownArrows.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace modulino;

namespace {

// Returns the interface QAccessible builds for the object. Callers use it at once, so a control
// without one would stop the test there.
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
    void threePieceSceneByKeysAlone_data();
    void threePieceSceneByKeysAlone();
    void numberRowByItsPlace_data();
    void numberRowByItsPlace();
};

void TestAccessibility::everyControlHasAName_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // The object name of a control and the accessible name a screen reader should give it. The
    // swatch names end in the colour's name and its hex code.
    const std::pair<const char*, const char*> rows[] = {
        {"UDrx", "rx"},
        {"UDz", "z"},
        {"Shape1", "barva dílku bílá #FFFFFF"},
        {"Shape2", "barva pozadí světle modrá #CCCCFF"},
        {"lbBod", "vlastní knihovna souboru, klepnutím vestavěná"},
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
    // After addPiece, rx is at position 10. One click on the up arrow moves it one fine step to
    // 11, reported as "1.1".
    auto* arrows = f.child<UpDownArrows>("UDrx");
    QCOMPARE(accessible(arrows->upArrow())->text(QAccessible::Name), QStringLiteral("rx nahoru"));
    QCOMPARE(accessible(arrows->downArrow())->text(QAccessible::Name), QStringLiteral("rx dolů"));
    QTest::mouseClick(arrows->upArrow(), Qt::LeftButton);

    QAccessibleInterface* pair = accessible(arrows);
    // The arrow pair as a whole is a spin box whose value interface gives the range in display
    // units: 0.1 to 10.0 for sizes and down to -20.0 for positions.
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
    // The press action opens the colour dialog, which takes this queued answer. The swatch then
    // reports the new colour in words and hex.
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
    // Focus is first moved by key and then put on Nahled, so the grab below shows the control
    // without focus.
    QTest::keyClick(f.window.get(), Qt::Key_Tab); // the style shows focus once keys move it
    f.child("Nahled")->setFocus(Qt::TabFocusReason);
    const QImage unfocused = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    // The focused look must differ in at least one pixel from the unfocused grab.
    QVERIFY(widget->grab().toImage() != unfocused);
}

// Keys as a person presses them, in the window wherever the focus is (or in `window`); "=text"
// types the text.
void pressKeys(const QString& keys, QWidget* window = nullptr) {
    // Splitting on spaces and skipping empty parts lets a script use extra blanks between keys.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The target is chosen again for each key, because a key may move the focus or open an
        // editor. If no widget has the focus, the active window gets the key.
        QWidget* target = window                        ? window->focusWidget()
                          : QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : QApplication::activeWindow();
        if (key.startsWith(QLatin1Char('='))) {
            QTest::keyClicks(target, key.mid(1));
            continue;
        }
        // QKeySequence parses a name such as "Ctrl+Shift+2"; only its first combination is sent.
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        QCoreApplication::processEvents(); // a cell's editor takes its Enter in the next turn
    }
}

// What the status line says after the keys, and what the keys did.
void TestAccessibility::eachResultIsSaid_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("said");
    QTest::newRow("added") << "Ins"
                           << "Přidán Dílek 1: krychle, rozměry 1 × 1 × 1";
    // Two adds, then Shift+Up selects both rows. Alt+Up puts piece 2 on top of piece 1, while
    // Alt+Right sets it beside on the floor at x 1.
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
    QTest::newRow("refused size") << "Ins F2 =0 Return"
                                  << "Hodnotu 0 nelze zadat: rx musí být od 0,1 do 10,0";
    QTest::newRow("refused position") << "Ins F2 Tab Tab Tab =-21 Return"
                                      << "Hodnotu minus 21 nelze zadat: x musí být od minus 20,0";
    // Ctrl+3 first commits the 2.5 typed into the cell, then applies its own colour. The messages
    // of both results are joined into one announcement.
    QTest::newRow("value taken with the key's own result")
        << "Ins F2 =2.5 Ctrl+3"
        << "Dílek 1 rozměry 2,5 × 1 × 1. Dílek 1 tvar kvádr. Upozornění: Vlivem změny rozměrů je "
           "tvar dílku kvádr. Dílek 1 barva červená";
    QTest::newRow("hidden") << "Ins Ins Shift+Up H"
                            << "Skryté dílky: 1, 2";
    QTest::newRow("shown") << "Ins H Shift+H"
                           << "Zobrazeny všechny dílky";
    QTest::newRow("shown alone") << "Ins Ins Alt+H"
                                 << "Zobrazeny jen dílky: 2";
    QTest::newRow("axes there and back") << "Ctrl+Shift+3 Ctrl+Shift+1"
                                         << "Osy xyz";
    QTest::newRow("palette colour") << "Ins Ctrl+5"
                                    << "Dílek 1 barva";
    QTest::newRow("palette shape") << "Ins Alt+4"
                                   << "Dílek 1 tvar kužel";
    QTest::newRow("second add key") << "Ctrl+Shift+N"
                                    << "Přidán Dílek 1";
    QTest::newRow("a row into the selection") << "Ins Ins Ctrl+Up Ctrl+Space"
                                              << "Vybráno dílků: 2";
    QTest::newRow("and out again") << "Ins Ins Ctrl+Up Ctrl+Space Ctrl+Space"
                                   << "Vybráno dílků: 1";
    // After Ins the keys are on the current row's rx cell. Two presses of Left reach the colour
    // cell, where a hex code or a colour name can be typed.
    QTest::newRow("colour typed") << "Ins Left Left F2 =00ff00 Return"
                                  << "Dílek 1 barva světle zelená #00FF00";
    QTest::newRow("colour named") << "Ins Left Left F2 =Zluta Return"
                                  << "Dílek 1 barva žlutá #FFCC00";
    QTest::newRow("colour refused") << "Ins Left Left F2 =duha Return"
                                    << "Barvu duha neznám";
}

void TestAccessibility::eachResultIsSaid() {
    QFETCH(QString, keys);
    QFETCH(QString, said);
    WindowFixture f;
    QVERIFY(f.active);
    // The fixture's colour dialog answers every row that opens it with this red, which the
    // expected texts name as #FA0000.
    f.dialogs.colourAnswers.enqueue(rgb(250, 0, 0));
    pressKeys(keys);
    auto* announcer = f.child<QLabel>("announcer");
    // Only the start of the text is compared, and the full text is printed on failure.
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
    // Nine columns are reported, although the writer tests fill twelve per row; the others are
    // hidden.
    QCOMPARE(cells->columnCount(), 9);
    QCOMPARE(cells->selectedRowCount(), 2);
    // Three rows are added and Shift+Up from the third row extends the selection. Accessible rows
    // count from 0, so rows 1 and 2 are pieces 2 and 3.
    QCOMPARE(cells->selectedRows(), (QList<int>{1, 2}));
    const std::pair<int, const char*> names[] = {{0, "řádek 2 z 3, barva bílá #FFFFFF"},
                                                 {1, "tvar krychle"},
                                                 {2, "rx 1"},
                                                 {5, "x 0"},
                                                 {8, "ANO / NE ANO"}};
    for (const auto& [column, name] : names)
        QCOMPARE(cells->cellAt(1, column)->text(QAccessible::Name), QString::fromUtf8(name));

    pressKeys(QStringLiteral("F2"));
    // F2 opens the editor on the current cell, which is rx; the editor carries the column's name.
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("rx"));
}

// Tab walks only what can be seen: nothing under the options panel, nothing hidden.
void TestAccessibility::tabReachesNothingHidden() {
    WindowFixture f;
    QVERIFY(f.active);
    f.addPiece();
    QSet<QWidget*> reached;
    // Forty presses of Tab, with every widget that takes the focus recorded, then checked for
    // being visible and not covered.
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

// Three pieces built, heard described, saved beside the scene worked on before and opened again,
// with the keyboard alone in at most 30 keys, each step's result said. In the steps "=text" is
// typed, "~" marks keys typed into a file dialog that the script answers, and the keys after
// Ctrl+I up to Escape are pressed in the description.
void TestAccessibility::threePieceSceneByKeysAlone_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("described");
    QTest::newRow("floor, cube on it, cylinder beside")
        << QStringList{"Ins",      "F2",        "=4",   "Tab",      "=0.2",   "Tab",
                       "=4",       "Return",    "Ins",  "Shift+Up", "Alt+Up", "Ins",
                       "Shift+Up", "Alt+Right", "Down", "Ctrl+T",   "Down",   "Ctrl+I",
                       "Escape",   "Ctrl+S",    "~=a",  "~Return"}
        << QStringList{"Dílek 1 rozměry 4,0 × 0,2 × 4,0",
                       "Dílek 2 stojí na dílku 1, x 1,5 y 0,2 z minus 1,5",
                       "Dílek 3 stojí na dílku 1, x 2,5 y 0,2 z minus 1,5", "Dílek 3 tvar válec",
                       "Uloženo do"}
        << QStringList{"Dílek 3: válec 1 × 1 × 1, bílá #FFFFFF, x 2,5 y 0,2 z minus 1,5, stojí "
                       "na dílku 1; dotýká se na straně minus x dílku 2; stojí pevně."};
    QTest::newRow("red brick, blue cylinder on it, yellow cone beside")
        << QStringList{"Ctrl+N",     "Ins",       "F2",     "=2",     "Ctrl+3", "Ctrl+Ins",
                       "Ctrl+5",     "Alt+3",     "Ins",    "Ctrl+7", "Alt+4",  "Ctrl+Home",
                       "Ctrl+Space", "Alt+Right", "Ctrl+I", "Down",   "Down",   "Down",
                       "Escape",     "End",       "Ctrl+4", "Ctrl+S", "~=b",    "~Return",
                       "Ctrl+O",     "~Return"}
        << QStringList{"Scéna je prázdná",
                       "Dílek 1 rozměry 2,0 × 1 × 1. Dílek 1 tvar kvádr. Upozornění: Vlivem "
                       "změny rozměrů je tvar dílku kvádr. Dílek 1 barva červená",
                       "Přidán Dílek 2: krychle, rozměry 1 × 1 × 1, poloha x 0,5 y 1 z 0, červená",
                       "Dílek 2 tvar válec",
                       "Přidán Dílek 3",
                       "Dílek 3 barva oranžová",
                       "Dílek 3 tvar kužel",
                       "Vybráno dílků: 2",
                       "Dílek 3 stojí na podlaze, x 2 y 0 z 0",
                       "Dílek 3 barva žlutá",
                       "Uloženo do",
                       "Načteno b.wrl, dílků 3"}
        << QStringList{"Dílek 1: kvádr 2,0 × 1 × 1, červená #CC0000, x 0 y 0 z 0, stojí na "
                       "podlaze; dotýká se na straně plus x dílku 3; dotýká se na straně plus y "
                       "dílku 2; stojí pevně.",
                       "Dílek 2: válec 1 × 1 × 1, ",
                       "Dílek 3: kužel 1 × 1 × 1, oranžová #FF8000, x 2 y 0 z 0, stojí na "
                       "podlaze; dotýká se na straně minus x dílku 1; stojí pevně."};
}

void TestAccessibility::threePieceSceneByKeysAlone() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, said);
    QFETCH(QStringList, described);
    WindowFixture f;
    QVERIFY(f.active);
    // A new scene follows the scene worked on before, in a folder of its own.
    const bool after = steps.first() == QLatin1String("Ctrl+N");
    QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("scenes")));
    const QString scenes = after ? f.folder.filePath(QStringLiteral("scenes")) : f.folder.path();
    if (after) {
        f.dialogs.saveAnswers.enqueue(scenes + QStringLiteral("/before.wrl"));
        f.addPiece();
        f.child<QAction>("Uloit1")->trigger();
        // This open answer is taken by the Ctrl+O step at the end of the second script.
        f.dialogs.openAnswers.enqueue(scenes + QStringLiteral("/b.wrl"));
    }
    // Taken by the script's Ctrl+S; the "~" keys after it are only counted, because this queue
    // answers the dialog.
    f.dialogs.saveAnswers.enqueue(scenes + QStringLiteral("/b.wrl"));
    auto* announcer = f.child<QLabel>("announcer");
    // Only texts that differ from the one shown at the start count as heard.
    const QString before = announcer->text();
    QStringList heard;
    QString description;
    int keys = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString& step = steps[i];
        const QString typed = step.mid(step.startsWith(QLatin1Char('~')) ? 1 : 0);
        // A step counts as one key, except "=text", which counts one key per typed character:
        // "=0.2" counts 3.
        keys += typed.startsWith(QLatin1Char('=')) ? int(typed.size()) - 1 : 1;
        if (step.startsWith(QLatin1Char('~')))
            continue;
        if (step == QLatin1String("Ctrl+I")) { // the description's dialog takes the keys after it
            // The description dialog is modal, so pressKeys does not return until it closes. The
            // steps after Ctrl+I, Escape included, are sent from a zero-delay timer that runs
            // inside the dialog's event loop. The timer first copies the description text, and
            // Escape closes the dialog.
            const qsizetype escape = steps.indexOf(QStringLiteral("Escape"), i);
            const QStringList inside = steps.mid(i + 1, escape - i);
            QTimer::singleShot(0, [&description, inside] {
                QWidget* dialog = QApplication::activeModalWidget();
                description = dialog->findChild<QPlainTextEdit*>()->toPlainText();
                pressKeys(inside.join(QLatin1Char(' ')), dialog);
            });
            keys += int(inside.size());
            // Moves past Escape, so the keys already pressed inside the dialog are not pressed
            // again in the window.
            i = escape;
        }
        pressKeys(step);
        QTest::qWait(20);                      // an editor closes after its key
        if (step == QLatin1String("Ctrl+I")) { // the offscreen platform gives the focus back so
            f.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        }
        // Repeats of the same message in a row are heard once, so each expected phrase must match
        // exactly one entry.
        if (announcer->text() != before && (heard.isEmpty() || heard.back() != announcer->text()))
            heard << announcer->text();
    }
    QVERIFY2(keys <= 30, qPrintable(QString::number(keys)));
    for (const QString& result : said)
        QVERIFY2(heard.filter(result).size() == 1, qPrintable(result + " in " + heard.join('|')));
    for (const QString& line : described)
        QVERIFY2(description.contains(line), qPrintable(description));
    // Every file dialog asked for must end in the scenes folder. In the Ctrl+N case the first
    // logged entry is skipped, because it comes from the setup's own save.
    for (const QString& asked : f.dialogs.log.filter(QStringLiteral(" dialog:")).mid(after ? 1 : 0))
        QVERIFY2(asked.endsWith(scenes), qPrintable(asked)); // beside the scene before
    QVERIFY(f.dialogs.allAnswered());
}

// Ctrl or Alt with a key of the number row choose a palette colour or shape by the key's place,
// also where the key types a letter (a Czech keyboard's "+ěščřžýáíé"); the digits as usual.
void TestAccessibility::numberRowByItsPlace_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("place"); // X's key code
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("said");
    // The key code is what the layout types, and the scan code gives its place in the number row.
    // Place 11 acts as the 2 key, since Ctrl+Shift with ě gives "Osy xzy", the same as
    // Ctrl+Shift+2.
    QTest::newRow("Ctrl and +, white already")
        << int(Qt::Key_Plus) << 10 << int(Qt::ControlModifier)
        << "Dílek 1 barva bílá #FFFFFF, krychle";
    QTest::newRow("Ctrl and š") << 0x160 << 12 << int(Qt::ControlModifier)
                                << "Dílek 1 barva červená";
    QTest::newRow("Ctrl and é") << int(Qt::Key_Eacute) << 19 << int(Qt::ControlModifier)
                                << "Dílek 1 barva fialová";
    QTest::newRow("Alt and ž") << 0x17D << 15 << int(Qt::AltModifier) << "Dílek 1 tvar jehlan";
    QTest::newRow("Ctrl+Shift and ě")
        << 0x11A << 11 << int(Qt::ControlModifier | Qt::ShiftModifier) << "Osy xzy";
    // With no modifier a palette key is not used, so the announcer still says what Ins said.
    QTest::newRow("ě alone types") << 0x11A << 11 << 0 << "Přidán Dílek 1";
}

void TestAccessibility::numberRowByItsPlace() {
    QFETCH(int, key);
    QFETCH(int, place);
    QFETCH(int, held);
    QFETCH(QString, said);
    WindowFixture f;
    QVERIFY(f.active);
    pressKeys(QStringLiteral("Ins"));
    // The event is built by hand so that it carries the native scan code given as place, with no
    // virtual key and no native modifiers.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(held), quint32(place), 0, 0);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QVERIFY2(f.child<QLabel>("announcer")->text().startsWith(said),
             qPrintable(f.child<QLabel>("announcer")->text()));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
