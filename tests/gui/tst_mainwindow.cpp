/*
 * Checks the main window as a whole: its starting size and control places, and how the table and
 * help panel take the room of a grown window. It also covers the table's columns, scroll bar and
 * selection, the menus with their shortcuts and mnemonics, the up-down arrows, the shape list,
 * colour dialogs, labels, closing and the table model's contract. Each case builds its own
 * WindowFixture and finds controls by object name. state() exposes the core's data, so a test can
 * act through the view and check the core, or the reverse. Dialogs are answered from queues in the
 * fixture, so answers are queued before the triggering action and later checked as used up.
 */
#include "Mnemonics.h"
#include "WindowFixture.h"

#include "PieceTableView.h"
#include "ShapeCombo.h"
#include "UpDownArrows.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

using namespace modulino;

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void windowStartsAtItsClientArea();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void tableTakesTheRoomOfAGrownWindow_data();
    void tableTakesTheRoomOfAGrownWindow();
    void qtDialogsSpeakTheInterfaceLanguage_data();
    void qtDialogsSpeakTheInterfaceLanguage();
    void tableHasItsColumnsAndHeader();
    void tableGrowsByItsScrollBar();
    void shortCutsActWhereverTheFocusIs_data();
    void shortCutsActWhereverTheFocusIs();
    void sceneMenuHasNoShortCut();
    void mnemonicsAreLettersOfTheirOwn_data();
    void mnemonicsAreLettersOfTheirOwn();
    void everyMenuItemHasALetter();
    void editMenuGreysWhatCannotBeDone();
    void helpPanelShowsAndHides();
    void colourCellOpensTheDialogLeftOf46();
    void clickOnTheCurrentRowSelectsItAgain();
    void headerRowIsSelectableOnlyWhileEmpty();
    void keysMoveTheSelection();
    void selectionFollowsTheCore();
    void upDownArrowWritesTheCell();
    void heldArrowRepeatsItsStep();
    void typedCharactersLeaveTheShapeList_data();
    void typedCharactersLeaveTheShapeList();
    void shapeListShowsItsTextWithoutSelection();
    void swatchesOpenTheColourDialog();
    void labelsSizeThemselvesToTheirText();
    void warningShowsItsLineBreaks();
    void closingPassesTheCloseQuery();
    void modelKeepsItsContractThroughEdits();
    void largeBatchArrivesAsOneReset();
};

void TestMainWindow::windowStartsAtItsClientArea() {
    WindowFixture f;
    // The client area is 682×505, and the window height adds only the menu bar to it.
    QCOMPARE(f.window->centralWidget()->size(), QSize(682, 505));
    QCOMPARE(f.window->minimumSizeHint(), f.window->size()); // the least it shrinks to
    QCOMPARE(f.window->height(), f.window->menuBar()->height() + 505);
    QVERIFY(f.window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(f.window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Modulino"));
    // A font set in pixels: pixelSize would return -1 for one set in points.
    QCOMPARE(f.window->font().pixelSize(), 13);
    QVERIFY(!f.window->windowIcon().pixmap(32).isNull()); // the svg icon engine is there
}

// Geometries relative to each control's parent at the starting size. A moved or resized control
// fails its own row.
void TestMainWindow::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("SGDilky") << "SGDilky" << QRect(16, 88, 452, 401);
    QTest::newRow("Shape1") << "Shape1" << QRect(18, 64, 49, 24);
    QTest::newRow("Shape2") << "Shape2" << QRect(536, 88, 49, 25);
    QTest::newRow("Tvar") << "Tvar" << QRect(72, 64, 113, 21);
    QTest::newRow("UDrx") << "UDrx" << QRect(192, 64, 25, 25);
    QTest::newRow("UDz") << "UDz" << QRect(356, 64, 25, 25);
    QTest::newRow("CBovl") << "CBovl" << QRect(384, 64, 81, 25);
    QTest::newRow("CBSkryt") << "CBSkryt" << QRect(512, 184, 129, 17);
    QTest::newRow("varovani") << "varovani" << QRect(490, 120, 191, 49);
    QTest::newRow("Pridej") << "Pridej" << QRect(496, 216, 177, 25);
    QTest::newRow("Del") << "Del" << QRect(496, 256, 177, 25);
    QTest::newRow("Nahled") << "Nahled" << QRect(496, 296, 177, 41);
    QTest::newRow("PHelp") << "PHelp" << QRect(18, 296, 449, 193);
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(416, 8, 25, 25);
}

// geometry() is in the parent's coordinates, matching the rectangles in the data.
void TestMainWindow::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    WindowFixture f;
    const auto* control = f.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
}

// growth is added to the window size. QSize() marks the maximised row, and negative growth checks
// that the window does not shrink below its start.
void TestMainWindow::tableTakesTheRoomOfAGrownWindow_data() {
    QTest::addColumn<QSize>("growth"); // QSize(): maximised
    QTest::newRow("taller") << QSize(0, 300);
    QTest::newRow("wider") << QSize(300, 0);
    QTest::newRow("both") << QSize(200, 150);
    QTest::newRow("maximised") << QSize();
    QTest::newRow("smaller than at the start") << QSize(-100, -100);
}

// The table grows downwards with its columns as they were; the help panel stays over its lower
// part, every other control where it stood beside it. The window never gets smaller than at first.
void TestMainWindow::tableTakesTheRoomOfAGrownWindow() {
    QFETCH(QSize, growth);
    WindowFixture f;
    QWidget* client = f.window->centralWidget();
    // Records the geometry of every direct child of the client area, so places can be compared
    // before and after the resize.
    const auto places = [client] {
        QHash<const QWidget*, QRect> geometry;
        for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            geometry.insert(control, control->geometry());
        return geometry;
    };
    auto* table = f.child<PieceTableView>("SGDilky");
    // Forty pieces overflow the table, so a taller viewport has more rows to show.
    for (int i = 0; i < 40; ++i)
        f.addPiece();
    const QHash<const QWidget*, QRect> before = places();
    const int viewportHeight = table->viewport()->height();
    if (growth != QSize()) {
        f.window->resize(f.window->size() + growth);
        // expandedTo clamps negative growth to zero: 682×505 with -100×-100 still gives 682×505,
        // since the start is the minimum.
        QTRY_COMPARE(client->size(), QSize(682, 505) + growth.expandedTo(QSize(0, 0)));
    } else {
        f.window->showMaximized();
        QTRY_VERIFY(f.window->isMaximized());
        // A maximised size is not known beforehand, only that the client gets taller.
        QTRY_VERIFY(client->height() > 505);
    }
    // The extra client height, e.g. 300 for the taller row, 150 for both and 0 for the smaller
    // row.
    const int taller = client->height() - 505;

    const QHash<const QWidget*, QRect> after = places();
    for (auto control = before.cbegin(); control != before.cend(); ++control) {
        QRect expected = control.value();
        // Only the table gains height. PHelp and announcer move down by the same amount, and every
        // other control keeps its rectangle.
        if (control.key() == table)
            expected.setHeight(expected.height() + taller);
        else if (control.key() == f.child("PHelp") || control.key() == f.child("announcer"))
            expected.translate(0, taller);
        QCOMPARE(after.value(control.key()), expected);
    }
    QCOMPARE(table->viewport()->height(), viewportHeight + taller); // more rows
    // Growth adds rows only: the viewport stays 448 wide and the shape column 118.
    QCOMPARE(table->viewport()->width(), 448);
    QCOMPARE(table->columnWidth(PieceTable::ShapeColumn), 118);
}

void TestMainWindow::qtDialogsSpeakTheInterfaceLanguage_data() {
    QTest::addColumn<QString>("langFile"); // empty: none
    QTest::addColumn<QStringList>("yesNoTitle");
    QTest::newRow("Czech by default") << QString() << QStringList{"Ano", "Ne", "Vybrat barvu"};
    QTest::newRow("English file") << QStringLiteral(MODULINO_SOURCE_DIR "/lang/en/lang.txt")
                                  << QStringList{"Yes", "No", "Select Color"};
    QTest::newRow("Czech file") << QStringLiteral(MODULINO_SOURCE_DIR "/lang/cs/lang.txt")
                                << QStringList{"Ano", "Ne", "Vybrat barvu"};
}

// Qt's own boxes and dialogs speak the language of the window's texts.
void TestMainWindow::qtDialogsSpeakTheInterfaceLanguage() {
    QFETCH(QString, langFile);
    QFETCH(QStringList, yesNoTitle);
    // The fixture is built with the row's language file. Qt's own message box and colour dialog
    // must then speak that language, and Czech when no file is given.
    WindowFixture f(langFile);
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No, f.window.get());
    // Ampersands are stripped because translated button texts may carry a mnemonic.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), yesNoTitle[0]);
    QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), yesNoTitle[1]);
    QCOMPARE(QColorDialog().windowTitle(), yesNoTitle[2]);
}

void TestMainWindow::tableHasItsColumnsAndHeader() {
    WindowFixture f;
    auto* table = f.child<PieceTableView>("SGDilky");
    const QStringList headers{
        QStringLiteral("barva"), QStringLiteral("tvar"), QStringLiteral("rx"),
        QStringLiteral("ry"),    QStringLiteral("rz"),   QStringLiteral("x"),
        QStringLiteral("y"),     QStringLiteral("z"),    QStringLiteral("ANO / NE")};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(table->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    // 51 + 118 + 6 × 33 + 80 = 447, so all nine columns fit within the 448-pixel viewport.
    const int widths[] = {51, 118, 33, 33, 33, 33, 33, 33, 80};
    for (int c = 0; c < 9; ++c) {
        QCOMPARE(table->columnWidth(c), widths[c]);
        QVERIFY(!table->isColumnHidden(c));
    }
    QCOMPARE(table->model()->columnCount(), 9); // the colour fractions are not even hidden
    QCOMPARE(table->viewport()->width(), 448);
    QCOMPARE(table->horizontalHeader()->height(), 20);
    QCOMPARE(table->model()->rowCount(), 0);
    // A row height can be measured only once a row exists.
    f.addPiece();
    QCOMPARE(table->rowHeight(0), 21);
    // Qt's own triggers are off; the view opens its cell editors itself.
    QVERIFY(table->editTriggers() == QAbstractItemView::NoEditTriggers);
}

void TestMainWindow::tableGrowsByItsScrollBar() {
    WindowFixture f;
    auto* table = f.child<PieceTableView>("SGDilky");
    // Seventeen pieces still fit without a scroll bar. The eighteenth brings one, and the table
    // widens by its width so the viewport stays 448. Deleting a piece shrinks the table back.
    for (int i = 0; i < 17; ++i)
        f.addPiece();
    QCOMPARE(table->width(), 452);
    f.addPiece();
    QVERIFY(table->verticalScrollBar()->isVisible());
    QCOMPARE(table->width(), 452 + table->verticalScrollBar()->width());
    QCOMPARE(table->viewport()->width(), 448);
    f.window->editor().editing.DelClick();
    QCOMPARE(table->width(), 452);
}

void TestMainWindow::shortCutsActWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("table") << "SGDilky";
    QTest::newRow("shape list") << "Tvar";
    QTest::newRow("up-down") << "UDx";
    QTest::newRow("check box") << "CBovl";
    QTest::newRow("button") << "Pridej";
}

void TestMainWindow::shortCutsActWhereverTheFocusIs() {
    QFETCH(QString, focus);
    WindowFixture f;
    QVERIFY(f.active);
    auto* target = f.window->findChild<QWidget*>(focus);
    target->setFocus();
    QVERIFY(target->hasFocus());
    const PieceTable& table = f.state().SGDilky;

    // Two Inserts add two pieces. rowCount counts header row 0, so it is 3, with the second piece
    // current.
    QTest::keyClick(target, Qt::Key_Insert);
    QTest::keyClick(target, Qt::Key_Insert);
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.currentRow(), 2);

    // Shift+Delete deletes the current piece; plain Delete leaves the table alone.
    QTest::keyClick(target, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(table.rowCount(), 2);
    QTest::keyClick(target, Qt::Key_Delete); // without Shift: nothing
    QCOMPARE(table.rowCount(), 2);

    // Undo and both redo keys.
    const std::pair<QKeyCombination, int> history[] = {{Qt::CTRL | Qt::Key_Z, 3},
                                                       {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, 2},
                                                       {Qt::CTRL | Qt::Key_Z, 3},
                                                       {Qt::CTRL | Qt::Key_Y, 2}};
    // Each pair is the keys and the row count after them. Undo brings back the deleted piece (3),
    // and either redo combination removes it again (2).
    for (const auto& [keys, rows] : history) {
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
        QCOMPARE(table.rowCount(), rows);
    }

    // F1 shows the help panel whatever control has the focus.
    QTest::keyClick(target, Qt::Key_F1);
    QVERIFY(f.state().PHelpVisible);
    QVERIFY(f.child("PHelp")->isVisible());

    // The scene commands: their items fire, whatever the focused control would do with the key.
    // A saved scene keeps the commands from asking anything but the open dialog's file.
    f.state().SceneSaved = true;
    // The open dialog is answered with no file, so Ctrl+O loads nothing and leaves the scene as it
    // is.
    f.dialogs.openAnswers.enqueue(std::nullopt);
    const std::pair<const char*, QKeyCombination> commands[] = {
        {"Preview1", Qt::Key_F3},         {"Zobrazituloenou1", Qt::Key_F4},
        {"Nov1", Qt::CTRL | Qt::Key_N},   {"Nast1", Qt::CTRL | Qt::Key_O},
        {"Uloit1", Qt::CTRL | Qt::Key_S},
    };
    for (const auto& [name, keys] : commands) {
        // A fresh spy for each action proves that its key fired that item exactly once.
        QSignalSpy fired(f.child<QAction>(name), &QAction::triggered);
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
        QCOMPARE(fired.size(), 1);
    }
}

void TestMainWindow::sceneMenuHasNoShortCut() {
    WindowFixture f;
    auto* scene = f.child<QMenu>("Scna1");
    QVERIFY(scene);
    QCOMPARE(scene->title(), QStringLiteral("&Scéna"));
    // The Scéna menu itself has no key shortcut; it opens by its mnemonic.
    QVERIFY(scene->menuAction()->shortcut().isEmpty());
    const QList<QAction*> items = scene->actions();
    QStringList captions;
    // Separators become "-", so the expected list shows where the separator stands.
    for (const QAction* item : items)
        captions << (item->isSeparator() ? QStringLiteral("-") : withoutMnemonic(item->text()));
    QCOMPARE(captions,
             QStringList({QStringLiteral("Nová"), QStringLiteral("Načíst"),
                          QStringLiteral("Připojit…"), QStringLiteral("Uložit"),
                          QStringLiteral("Uložit jako..."), QStringLiteral("Seznam dílků…"),
                          QStringLiteral("Návod ke stavbě…"), QStringLiteral("Stojí to?"),
                          QStringLiteral("Hlídat, zda to stojí"), QStringLiteral("Exportovat…"),
                          QStringLiteral("Barva pozadí…"), QStringLiteral("Soustava souřadnic"),
                          QStringLiteral("-"), QStringLiteral("Konec")}));
    QCOMPARE(f.child<QAction>("Konec1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    auto* help = f.child<QAction>("Npovda1");
    QVERIFY(f.window->menuBar()->actions().contains(help));
    // Help is a plain item on the menu bar, with no submenu.
    QVERIFY(!help->menu());
}

void TestMainWindow::mnemonicsAreLettersOfTheirOwn_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("marked");
    // taken holds the lowercase letters already used by neighbours, and marked is the expected
    // caption.
    QTest::newRow("first letter") << "Scéna"
                                  << ""
                                  << "&Scéna";
    // v is taken, so the mark goes to the start of the next word.
    QTest::newRow("a word's start") << "Vybrat stejný tvar"
                                    << "v"
                                    << "Vybrat &stejný tvar";
    // Ú is passed over for the next letter p.
    QTest::newRow("accented start") << "Úpravy"
                                    << ""
                                    << "Ú&pravy";
    // o, s, x and y are taken, so the first free letter z is marked.
    QTest::newRow("any letter") << "Osy xyz"
                                << "osxy"
                                << "Osy xy&z";
    // With every letter taken the caption stays unmarked.
    QTest::newRow("none left") << "ab"
                               << "ab"
                               << "ab";
    // A caption's own mark is kept even when its letter is taken.
    QTest::newRow("own kept") << "&Tisk"
                              << "t"
                              << "&Tisk";
    // A digit is never a mnemonic, so 3 is passed over for D.
    QTest::newRow("not a digit") << "3D"
                                 << ""
                                 << "3&D";
}

void TestMainWindow::mnemonicsAreLettersOfTheirOwn() {
    QFETCH(QString, caption);
    QFETCH(QString, taken);
    QFETCH(QString, marked);
    // The taken letters as a set of characters.
    QSet<QChar> letters(taken.begin(), taken.end());
    QCOMPARE(withMnemonic(caption, letters), marked);
    // Removing the mark from the result must give the caption without any mark, so marking only
    // adds, moves or keeps an ampersand.
    QCOMPARE(withoutMnemonic(marked), withoutMnemonic(caption));
}

// Alt+letter opens each menu and a letter chooses in it: every item has a letter no neighbour
// has, and none on the menu bar is a letter of Alt+H.
void TestMainWindow::everyMenuItemHasALetter() {
    WindowFixture f;
    // A stack walks the menu bar and every submenu depth first. Each menu gets its own letter set,
    // since letters need only differ among neighbours.
    std::vector<const QWidget*> menus{f.window->menuBar()};
    int items = 0;
    while (!menus.empty()) {
        const QWidget* menu = menus.back();
        menus.pop_back();
        QSet<QChar> letters;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(item->text()));
            // The mnemonic's key code becomes a lowercase character, so S and s count as the same
            // letter.
            const QChar letter = QChar(mnemonic[0].key()).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
            letters.insert(letter);
            if (item->menu())
                menus.push_back(item->menu());
            ++items;
        }
        // Alt+H is the isolate key, so no menu on the bar may take h.
        if (menu == f.window->menuBar())
            QVERIFY(!letters.contains(u'h'));
    }
    // More than 60 lettered items shows that the walk reached the submenus.
    QVERIFY(items > 60);
}

void TestMainWindow::editMenuGreysWhatCannotBeDone() {
    WindowFixture f;
    const QList<QAction*> menus = f.window->menuBar()->actions();
    auto* edit = f.child<QMenu>("Upravy1");
    // Úpravy stands directly after Scéna on the menu bar.
    QCOMPARE(menus.indexOf(edit->menuAction()),
             menus.indexOf(f.child<QMenu>("Scna1")->menuAction()) + 1);
    QCOMPARE(edit->title(), QStringLiteral("Ú&pravy")); // Alt+P: Alt+Ú a US keyboard lacks
    auto* undo = f.child<QAction>("Zpet1");
    auto* redo = f.child<QAction>("Znovu1");
    QCOMPARE(edit->actions().first(2), (QList<QAction*>{undo, redo}));
    QCOMPARE(withoutMnemonic(undo->text()), QStringLiteral("Zpět"));
    QCOMPARE(withoutMnemonic(redo->text()), QStringLiteral("Znovu"));
    QCOMPARE(redo->shortcuts(),
             (QList<QKeySequence>{Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}));

    const auto enabled = [&] {
        return std::pair{undo->isEnabled(), redo->isEnabled()};
    };
    // At the start nothing can be undone. A new piece enables undo. Undoing it enables redo and
    // leaves only header row 0, so rowCount is 1. Redo returns to the first state.
    QCOMPARE(enabled(), std::pair(false, false));
    f.addPiece();
    QCOMPARE(enabled(), std::pair(true, false));
    undo->trigger();
    QCOMPARE(enabled(), std::pair(false, true));
    QCOMPARE(f.state().SGDilky.rowCount(), 1);
    redo->trigger();
    QCOMPARE(enabled(), std::pair(true, false));
}

void TestMainWindow::helpPanelShowsAndHides() {
    WindowFixture f;
    QVERIFY(f.active);
    auto* help = f.child("PHelp");
    QVERIFY(!help->isVisible());
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    QVERIFY(help->isVisible());
    QTest::keyClick(f.window.get(), Qt::Key_F1); // shows it also when shown
    QVERIFY(help->isVisible());
    // Label12 stays hidden while the panel is shown.
    QVERIFY(!f.child("Label12")->isVisible());
    // BitBtn1 hides the panel and clears PHelpVisible in the state.
    QTest::mouseClick(f.child("BitBtn1"), Qt::LeftButton);
    QVERIFY(!help->isVisible());
    QVERIFY(!f.state().PHelpVisible);
}

void TestMainWindow::colourCellOpensTheDialogLeftOf46() {
    WindowFixture f;
    auto* table = f.child<PieceTableView>("SGDilky");
    f.addPiece();
    f.addPiece();
    QWidget* client = table->viewport();
    const int y = table->rowViewportPosition(0) + 10;

    // The pointer is moved first, as a real mouse would, so tracking has seen the position before
    // the click. At x = 48 the click only selects row 1.
    movePointer(client, {48, y});
    QTest::mouseClick(client, Qt::LeftButton, {}, {48, y});
    QCOMPARE(f.state().SGDilky.currentRow(), 1);
    QCOMPARE(f.dialogs.colourDialogs, 0);

    f.dialogs.colourAnswers.enqueue(rgb(255, 0, 0));
    movePointer(client, {40, y});
    QTest::mouseClick(client, Qt::LeftButton, {}, {40, y});
    QCOMPARE(f.dialogs.colourDialogs, 1);
    // Red is kept as 255 with the fractions 1.00 and 0.00.
    QCOMPARE(f.cell(PieceTable::ColourColumn, 1), QStringLiteral("255"));
    QCOMPARE(f.cell(PieceTable::RedColumn, 1), QStringLiteral("1.00"));
    QCOMPARE(f.cell(PieceTable::GreenColumn, 1), QStringLiteral("0.00"));
    QVERIFY(f.dialogs.allAnswered());
}

void TestMainWindow::clickOnTheCurrentRowSelectsItAgain() {
    WindowFixture f;
    auto* table = f.child<PieceTableView>("SGDilky");
    f.addPiece();
    f.state().markSaved();
    UpDown& x = f.state().upDown(UpDownId::UDx);
    x.setPosition(50); // the controls no longer show the row
    QWidget* client = table->viewport();
    const QPoint onRow(200, table->rowViewportPosition(0) + 10);
    movePointer(client, onRow);
    QTest::mouseClick(client, Qt::LeftButton, {}, onRow);
    // Clicking the current row again reloads its values into the controls, so x returns to 0.
    QCOMPARE(x.position, 0);
    QVERIFY(f.state().SceneSaved); // a click changes nothing in the scene

    x.setPosition(50);
    QTest::mouseClick(client, Qt::RightButton, {}, onRow);
    QCOMPARE(x.position, 50); // only the left button selects
    const QPoint belowTheRows(200, table->rowViewportPosition(0) + 100);
    QTest::mouseClick(client, Qt::LeftButton, {}, belowTheRows);
    // A click below the last row selects nothing.
    QCOMPARE(x.position, 50);
}

void TestMainWindow::headerRowIsSelectableOnlyWhileEmpty() {
    WindowFixture f;
    auto* header = f.child<PieceTableView>("SGDilky")->horizontalHeader()->viewport();
    QTest::mouseClick(header, Qt::LeftButton, {}, {100, 10});
    // With no pieces a header click selects row 0 without making the scene unsaved.
    QVERIFY(f.state().SceneSaved);
    QCOMPARE(f.state().upDown(UpDownId::UDrx).position, 1); // row 0 sets the sizes to 0

    f.addPiece();
    f.state().SceneSaved = true;
    QTest::mouseClick(header, Qt::LeftButton, {}, {100, 10});
    QVERIFY(f.state().SceneSaved);
    // Once a piece exists, the header click leaves row 1 current.
    QCOMPARE(f.state().SGDilky.currentRow(), 1);

    movePointer(header, {300, 10}); // the pointer is tracked over the header row too
    // 51 + 118 + 3 × 33 = 268, so x = 300 falls in column 5, counted from 0.
    QCOMPARE(f.state().MouseColumn, 5);
}

void TestMainWindow::keysMoveTheSelection() {
    WindowFixture f;
    QVERIFY(f.active);
    auto* table = f.child<PieceTableView>("SGDilky");
    for (int i = 0; i < 30; ++i)
        f.addPiece();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Home);
    // CurrentRow is 1-based and the view's index 0-based: Home gives 1, and End gives 30 and view
    // row 29.
    QCOMPARE(f.state().CurrentRow, 1);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(f.state().CurrentRow, 1);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(f.state().CurrentRow, 2);
    QTest::keyClick(table, Qt::Key_PageDown);
    QVERIFY(f.state().CurrentRow > 10);
    QTest::keyClick(table, Qt::Key_End);
    QCOMPARE(f.state().CurrentRow, 30);
    QCOMPARE(table->currentIndex().row(), 29);
    // The last row ends inside the viewport, so End scrolls it fully into view.
    QVERIFY(table->visualRect(table->currentIndex()).bottom() < table->viewport()->height());

    f.state().SceneSaved = true;
    QTest::keyClick(table, Qt::Key_Down); // already the last row: no selection
    QVERIFY(f.state().SceneSaved);
    // Letters and digits neither start a cell editor nor change the current row.
    QTest::keyClicks(table, QStringLiteral("ab1")); // typing opens no cell editor
    QCOMPARE(f.state().CurrentRow, 30);
    QCOMPARE(f.cell(PieceTable::ShapeColumn, 30), QStringLiteral("krychle"));
    QVERIFY(!table->isTyping());
}

void TestMainWindow::selectionFollowsTheCore() {
    WindowFixture f;
    auto* table = f.child<PieceTableView>("SGDilky");
    PieceEditing& editing = f.window->editor().editing;
    QVERIFY(!table->currentIndex().isValid());
    for (int i = 0; i < 3; ++i)
        editing.PridejClick();
    // After three adds the last one is current and selected.
    QCOMPARE(table->currentIndex().row(), 2);
    QVERIFY(table->selectionModel()->isRowSelected(2));

    editing.selectRow(2); // B of A, B, C
    editing.DelClick();
    // Deleting B leaves A current and the only selected row.
    QCOMPARE(table->currentIndex().row(), 1);
    QVERIFY(table->selectionModel()->isRowSelected(1));
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);

    editing.DelClick();
    editing.DelClick();
    // With no pieces left the view has no current index and no selection.
    QVERIFY(!table->currentIndex().isValid());
    QVERIFY(!table->selectionModel()->hasSelection());
}

void TestMainWindow::upDownArrowWritesTheCell() {
    WindowFixture f;
    f.addPiece();
    auto* arrows = f.child<UpDownArrows>("UDrx");
    QTest::mouseClick(arrows->upArrow(), Qt::LeftButton);
    // One step adds 0.1, so Rx 1 becomes 1.1. The unequal sizes turn the shape into kvádr, with a
    // warning whose line break is part of its text.
    QCOMPARE(f.cell(PieceTable::RxColumn, 1), QStringLiteral("1.1"));
    QCOMPARE(f.cell(PieceTable::ShapeColumn, 1), QStringLiteral("kvádr"));
    QCOMPARE(f.child<QLabel>("varovani")->text(),
             QStringLiteral("Vlivem změny rozměrů \nje tvar dílku kvádr."));

    auto* position = f.child<UpDownArrows>("UDz");
    QTest::mouseClick(position->downArrow(), Qt::LeftButton);
    // Down from 0 gives -0.1, and two Up keys give 0.1, so keys step like the arrows.
    QCOMPARE(f.cell(PieceTable::ZColumn, 1), QStringLiteral("-0.1"));
    position->setFocus();
    QTest::keyClick(position, Qt::Key_Up);
    QTest::keyClick(position, Qt::Key_Up);
    QCOMPARE(f.cell(PieceTable::ZColumn, 1), QStringLiteral("0.1"));
}

void TestMainWindow::heldArrowRepeatsItsStep() {
    WindowFixture f;
    f.addPiece();
    QToolButton* up = f.child<UpDownArrows>("UDy")->upArrow();
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(f.cell(PieceTable::YColumn, 1), QStringLiteral("0.1")); // a step at the press
    // Polled until auto-repeat has added at least two more steps.
    QTRY_VERIFY(f.cell(PieceTable::YColumn, 1).toDouble() >= 0.3);   // and more while held
    QTest::mouseRelease(up, Qt::LeftButton);
    const QString released = f.cell(PieceTable::YColumn, 1);
    // Three repeat intervals without a change show that the repeat stopped at the release.
    QTest::qWait(up->autoRepeatInterval() * 3);
    QCOMPARE(f.cell(PieceTable::YColumn, 1), released);
}

void TestMainWindow::typedCharactersLeaveTheShapeList_data() {
    QTest::addColumn<bool>("listOpen");
    QTest::newRow("list closed") << false;
    QTest::newRow("list open") << true;
}

void TestMainWindow::typedCharactersLeaveTheShapeList() {
    QFETCH(bool, listOpen);
    WindowFixture f;
    QVERIFY(f.active);
    f.addPiece();
    auto* shapes = f.child<ShapeCombo>("Tvar");
    shapes->setFocus();
    if (listOpen) {
        shapes->showPopup();
        QTRY_VERIFY(shapes->view()->isVisible());
        QTest::keyClicks(shapes->view(), QStringLiteral("kvjt "));
        QTest::keyClick(shapes->view(), Qt::Key_Return); // chooses the item marked before typing
        QVERIFY(!shapes->view()->isVisible());
    } else {
        QTest::keyClicks(shapes, QStringLiteral("kvjt "));
    }
    // Either way the first item stays selected, and the cell keeps krychle.
    QCOMPARE(f.state().Tvar.selected, 0);
    QCOMPARE(shapes->currentIndex(), 0);
    QCOMPARE(f.cell(PieceTable::ShapeColumn, 1), QStringLiteral("krychle"));

    // Choosing with the arrow keys still works; they pass over kvádr, which equal sizes would
    // turn back into krychle at once.
    QTest::keyClick(shapes, Qt::Key_Down);
    // Down from item 0 lands on item 2, passing over kvádr at item 1.
    QCOMPARE(f.state().Tvar.selected, 2);
    QCOMPARE(shapes->currentIndex(), 2);
    QCOMPARE(f.cell(PieceTable::ShapeColumn, 1), QStringLiteral("válec"));
    QTest::keyClick(shapes, Qt::Key_Up);
    QCOMPARE(f.cell(PieceTable::ShapeColumn, 1), QStringLiteral("krychle"));
    QCOMPARE(shapes->currentIndex(), 0);
}

void TestMainWindow::shapeListShowsItsTextWithoutSelection() {
    WindowFixture f;
    auto* shapes = f.child<ShapeCombo>("Tvar");
    QCOMPARE(f.state().Tvar.selected, -1);
    QCOMPARE(shapes->currentIndex(), -1);
    // The combo shows krychle although nothing is selected and currentIndex is -1.
    QCOMPARE(shapes->shownText(), QStringLiteral("krychle"));
    QCOMPARE(shapes->count(), 7);
    QCOMPARE(shapes->itemText(6), QStringLiteral("trojboký hranol"));

    // A selection the program makes runs no handler: the cell keeps its text.
    f.addPiece();
    f.state().SGDilky.setCell(PieceTable::ShapeColumn, 1, QStringLiteral("koule"));
    f.window->editor().editing.selectRow(1);
    f.window->refresh();
    // koule is item 4, chosen to match the cell.
    QCOMPARE(shapes->currentIndex(), 4);
    QCOMPARE(f.cell(PieceTable::ShapeColumn, 1), QStringLiteral("koule"));
}

void TestMainWindow::swatchesOpenTheColourDialog() {
    WindowFixture f;
    QTest::mouseClick(f.child("Shape1"), Qt::LeftButton); // no piece: no dialog
    QCOMPARE(f.dialogs.colourDialogs, 0);
    f.dialogs.colourAnswers.enqueue(rgb(1, 2, 3));
    QTest::mouseClick(f.child("Shape2"), Qt::RightButton); // any button
    // With no piece the chosen colour goes only to Shape2 in the state.
    QCOMPARE(f.state().Shape2, rgb(1, 2, 3));

    f.addPiece();
    f.dialogs.colourAnswers.enqueue(rgb(0, 0, 255));
    QTest::mouseClick(f.child("Shape1"), Qt::MiddleButton);
    // Blue 0,0,255 is kept as 16711680, which is 255 × 65536: blue sits in the high byte, just as
    // red 255 sits in the low one.
    QCOMPARE(f.cell(PieceTable::ColourColumn, 1), QStringLiteral("16711680"));
    QVERIFY(f.dialogs.allAnswered());
}

void TestMainWindow::labelsSizeThemselvesToTheirText() {
    WindowFixture f;
    auto* name = f.child<QLabel>("jmeno");
    QCOMPARE(name->text(), QStringLiteral("Beze jména"));
    QCOMPARE(name->pos(), QPoint(144, 8));
    const int width = name->width();
    f.state().jmeno = QStringLiteral("/a/rather/long/folder/name/with/a/scene/file.wrl");
    f.window->refresh();
    QCOMPARE(name->pos(), QPoint(144, 8));
    QVERIFY(name->width() > width);
    // The label keeps its position and takes the size of its size hint, so it grows to the right
    // with its text.
    QCOMPARE(name->size(), name->sizeHint());
    QCOMPARE(f.child<QLabel>("Label7")->size(), f.child<QLabel>("Label7")->sizeHint());
}

void TestMainWindow::warningShowsItsLineBreaks() {
    WindowFixture f;
    f.state().varovani = QStringLiteral("one \r\ntwo \r\nthree");
    f.window->refresh();
    auto* warning = f.child<QLabel>("varovani");
    // CR LF in the state turns into LF in the label, which keeps its fixed 191×49 and does not
    // wrap.
    QCOMPARE(warning->text(), QStringLiteral("one \ntwo \nthree"));
    QCOMPARE(warning->size(), QSize(191, 49));
    QVERIFY(!warning->wordWrap());
}

void TestMainWindow::closingPassesTheCloseQuery() {
    WindowFixture f;
    const QString quit = QStringLiteral("confirm:  Ukončit program ?");
    // The first answer refuses. Whether Konec asks at all is up to the close query, so both
    // outcomes are handled.
    f.dialogs.confirmAnswers.enqueue(false);
    f.child<QAction>("Konec1")->trigger();
    if (f.dialogs.log.contains(quit)) {
        QVERIFY(f.window->isVisible()); // refused
        f.dialogs.confirmAnswers.enqueue(true);
    } else {
        f.dialogs.confirmAnswers.clear(); // a close query that asks nothing lets the window go
    }
    // Closing must hide the window, with a queued yes if it asks.
    f.window->close();
    QVERIFY(!f.window->isVisible());
}

void TestMainWindow::modelKeepsItsContractThroughEdits() {
    WindowFixture f;
    auto* table = f.child<PieceTableView>("SGDilky");
    // The tester checks every change the model reports during the edits and fails the test on any
    // breach.
    QAbstractItemModelTester tester(table->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    PieceEditing& editing = f.window->editor().editing;
    PieceTable& pieces = f.state().SGDilky;
    for (int i = 0; i < 4; ++i)
        editing.PridejClick();
    editing.selectRow(2);
    editing.DelClick();
    // One x step on the current piece after the delete.
    editing.pressUpDown(UpDownId::UDx, 1);
    QCOMPARE(table->model()->rowCount(), 3);
    UndoRedo& history = f.window->editor().undoRedo;
    history.ZpetClick();
    history.ZpetClick(); // the deleted row comes back in its place
    QCOMPARE(table->model()->rowCount(), 4);
    history.ZnovuClick();
    history.ZnovuClick();
    // After both redos the x step is back in the table.
    QCOMPARE(table->model()->index(1, PieceTable::XColumn).data().toString(),
             QStringLiteral("0.1"));
    {
        // Inside a Batch the table is cleared and refilled with five copies of row 0; the tester
        // checks the change that the model reports once the batch ends.
        const PieceTable::Batch batch(pieces);
        pieces.removePieces();
        for (int i = 0; i < 5; ++i)
            pieces.appendRow(pieces.row(0));
    }
    QCOMPARE(table->model()->rowCount(), 5);
    // Outside a batch, removing the pieces empties the model.
    pieces.removePieces();
    QCOMPARE(table->model()->rowCount(), 0);
}

void TestMainWindow::largeBatchArrivesAsOneReset() {
    WindowFixture f;
    auto* table = f.child<PieceTableView>("SGDilky");
    PieceTable& pieces = f.state().SGDilky;
    // Spies on the view's model show how the batch is reported.
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(table->model(), &QAbstractItemModel::rowsInserted);
    PieceRow row;
    row[PieceTable::ColourColumn] = QStringLiteral("255");
    {
        const PieceTable::Batch batch(pieces);
        // Room for row 0 and the 100000 rows.
        pieces.reserve(100001);
        for (int i = 0; i < 100000; ++i)
            pieces.appendRow(row);
        pieces.setHeaderFixed(true);
        pieces.setWholeRowSelect(true);
        pieces.setCurrentRow(100000);
    }
    // The whole batch arrives as one reset, without a rowsInserted for each row.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserts.size(), 0);
    QCOMPARE(table->model()->rowCount(), 100000);
    // Current row 100000 in the core's 1-based rows is view row 99999.
    QCOMPARE(table->currentIndex().row(), 99999);
    QVERIFY(table->verticalScrollBar()->isVisible());
    QCOMPARE(table->viewport()->width(), 448);
    // Painting the view with the last row current must give a picture.
    QVERIFY(!table->grab().isNull()); // paints the last rows
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
