/*
 * Drives the main window through a WindowFixture to test the placing and selection commands. Alt
 * with an arrow or page key moves the other selected piece against the current one as one undo
 * step. The overlap command selects and counts overlapping pieces, and the parts list selects a
 * kind and writes a CSV file. A separate check parses the keys each desktop binds and fails if any
 * action of the window carries one. Each test builds a fresh fixture, and the one that drives a
 * modal dialog queues its clicks on a zero-delay timer before triggering the command that opens
 * it.
 */
#include "PartsListDialog.h"
#include "WindowFixture.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace modulino;

namespace {

using Col = PieceTable::Column;

// Two white unit cubes at 0 0 0, both selected, the second one current.
void twoCubes(WindowFixture& f) {
    f.addPiece();
    f.addPiece();
    // With every row selected the second piece stays current, so it is the reference the placing
    // keys leave alone, and the first piece is the one they move.
    f.child<QAction>("VybratVse1")->trigger();
}

// Reads a row's X, Y and Z cells as doubles, with rows counted from 1. The comparisons are exact,
// so 0.9999 against 1 fails.
QList<double> position(const WindowFixture& f, int row) {
    return {f.cell(Col::XColumn, row).toDouble(), f.cell(Col::YColumn, row).toDouble(),
            f.cell(Col::ZColumn, row).toDouble()};
}

} // namespace

class TestPlacingMenus : public QObject {
    Q_OBJECT
private slots:
    void keysPlaceAgainstTheCurrentPiece_data();
    void keysPlaceAgainstTheCurrentPiece();
    void noKeyIsTheDesktops_data();
    void noKeyIsTheDesktops();
    void overlapsAreSelectedAndCounted();
    void partsListSelectsAKindAndSaves();
};

// Each row pairs a key, pressed with Alt, with where row 1 must end up against the current unit
// cube at the origin. For example, Up puts it on top at y 1, and Page Up on the -z side at z -1.
void TestPlacingMenus::keysPlaceAgainstTheCurrentPiece_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<double>>("moved");
    QTest::newRow("Alt+Up: on top") << int(Qt::Key_Up) << QList<double>{0, 1, 0};
    QTest::newRow("Alt+Right: +x side") << int(Qt::Key_Right) << QList<double>{1, 0, 0};
    QTest::newRow("Alt+Left: -x side") << int(Qt::Key_Left) << QList<double>{-1, 0, 0};
    QTest::newRow("Alt+Page Down: +z side") << int(Qt::Key_PageDown) << QList<double>{0, 0, 1};
    QTest::newRow("Alt+Page Up: -z side") << int(Qt::Key_PageUp) << QList<double>{0, 0, -1};
}

// The key moves the other selected piece as one undo step; Ctrl+Z takes it back.
void TestPlacingMenus::keysPlaceAgainstTheCurrentPiece() {
    QFETCH(int, key);
    QFETCH(QList<double>, moved);
    WindowFixture f;
    // Stops early when the fixture's window did not become active, since the key clicks below are
    // sent to that window.
    QVERIFY(f.active);
    twoCubes(f);
    QTest::keyClick(f.window.get(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(position(f, 1), moved);
    QCOMPARE(position(f, 2), (QList<double>{0, 0, 0}));
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z brings row 1 fully back, which fails if the move was recorded as several
    // steps.
    QCOMPARE(position(f, 1), (QList<double>{0, 0, 0}));
    // Raised by hand and dropped, a piece lands on the one under it.
    f.window->editor().editing.selectRow(1);
    // Row 1 now floats at y 5.25 over the cube at the origin. Alt+Down drops it to y 1, the top of
    // that unit cube, not to the floor at 0.
    QVERIFY(f.window->editor().editing.SGDilkySetEditText(Col::YColumn, 1, u"5.25"));
    QTest::keyClick(f.window.get(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(position(f, 1), (QList<double>{0, 1, 0}));
}

// The keys each desktop binds by default (Debian 12: openbox's rc.xml, Xfce's
// xfce4-keyboard-shortcuts.xml, GNOME's window, shell and media-key schemas, KWin's bindings),
// those with Ctrl, Alt, Shift or Super that a window could otherwise use. The desktop takes them
// before the window sees them.
void TestPlacingMenus::noKeyIsTheDesktops_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("openbox") << "Ctrl+Alt+Left Ctrl+Alt+Right Ctrl+Alt+Up Ctrl+Alt+Down "
                                "Shift+Alt+Left Shift+Alt+Right Shift+Alt+Up Shift+Alt+Down "
                                "Meta+Shift+Left Meta+Shift+Right Meta+Shift+Up Meta+Shift+Down "
                                "Meta+F1 Meta+F2 Meta+F3 Meta+F4 Meta+D Meta+E Alt+Esc Alt+Space "
                                "Alt+Tab Alt+Shift+Tab Ctrl+Alt+Tab Alt+Print";
    QTest::newRow("Xfce") << "Shift+Alt+PgUp Shift+Alt+PgDown Ctrl+Alt+Left Ctrl+Alt+Right "
                             "Ctrl+Alt+Up Ctrl+Alt+Down Ctrl+Alt+Home Ctrl+Alt+End "
                             "Ctrl+Shift+Alt+Left Ctrl+Shift+Alt+Right Ctrl+Shift+Alt+Up "
                             "Alt+Ins Alt+Del Alt+F1 Alt+F2 Alt+F3 Alt+F6 Alt+F7 Alt+F8 Alt+F9 "
                             "Alt+F10 Alt+F11 Alt+F12 Ctrl+F1 Ctrl+F2 Ctrl+F3 Ctrl+F4 Ctrl+F5 "
                             "Ctrl+F6 Ctrl+F7 Ctrl+F8 Ctrl+F9 Ctrl+F10 Ctrl+F11 Ctrl+F12 Ctrl+Esc "
                             "Ctrl+Shift+Esc Ctrl+Alt+Esc Ctrl+Alt+D Ctrl+Alt+F Ctrl+Alt+L "
                             "Ctrl+Alt+T Ctrl+Alt+Del Alt+Meta+S Meta+Tab Meta+E Meta+P Meta+R";
    QTest::newRow("GNOME") << "Meta+Left Meta+Right Meta+Up Meta+Down Meta+Shift+Left "
                              "Meta+Shift+Right Meta+Shift+Up Meta+Shift+Down Meta+Alt+Left "
                              "Meta+Alt+Right Meta+Alt+Up Meta+Alt+Down Meta+Shift+Alt+Left "
                              "Meta+Shift+Alt+Right Ctrl+Alt+Left Ctrl+Alt+Right Ctrl+Alt+Up "
                              "Ctrl+Alt+Down Ctrl+Shift+Alt+Left Ctrl+Shift+Alt+Right "
                              "Ctrl+Shift+Alt+Up Ctrl+Shift+Alt+Down Meta+Home Meta+End "
                              "Meta+PgUp Meta+PgDown Meta+Shift+Home Meta+Shift+End "
                              "Meta+Shift+PgUp Meta+Shift+PgDown Alt+F2 Alt+F5 Alt+F6 Alt+F7 "
                              "Alt+F8 Alt+F10 Shift+Alt+F6 Alt+Esc Shift+Alt+Esc Ctrl+Alt+Esc "
                              "Alt+Space Meta+Space Meta+H Meta+A Meta+S Meta+V Meta+M Meta+N "
                              "Meta+L Meta+O Meta+P Meta+1 Meta+9 Ctrl+Shift+Alt+R Ctrl+Alt+Del";
    QTest::newRow("KDE Plasma") << "Meta+Left Meta+Right Meta+Up Meta+Down Meta+Alt+Left "
                                   "Meta+Alt+Right Meta+Alt+Up Meta+Alt+Down Meta+Ctrl+Left "
                                   "Meta+Ctrl+Right Meta+Ctrl+Up Meta+Ctrl+Down "
                                   "Meta+Ctrl+Shift+Left Meta+Ctrl+Shift+Right "
                                   "Meta+Ctrl+Shift+Up Meta+Ctrl+Shift+Down Meta+Shift+Left "
                                   "Meta+Shift+Right Meta+PgUp Meta+PgDown Meta+D Meta+W Alt+F1 "
                                   "Alt+F2 Alt+F3 Alt+Space Ctrl+F1 Ctrl+F2 Ctrl+F3 Ctrl+F4 "
                                   "Ctrl+Alt+A Ctrl+Alt+Esc Ctrl+Alt+L Ctrl+Alt+Del Meta+L "
                                   "Shift+Alt+F12 Alt+Tab Alt+Shift+Tab";
}

// Every key of the window's commands reaches it on each desktop; Alt+F4 is the desktop's own
// "close", which the window takes as its "Konec".
void TestPlacingMenus::noKeyIsTheDesktops() {
    QFETCH(QString, keys);
    WindowFixture f;
    // Strings are parsed in Qt's portable spelling, so the rows must use names such as Meta, PgUp,
    // Ins and Esc. The order of modifiers in a string does not matter, because a sequence stores
    // them as flags.
    QSet<QKeySequence> taken;
    for (const QString& key : keys.split(QLatin1Char(' ')))
        taken.insert(QKeySequence::fromString(key, QKeySequence::PortableText));
    taken.remove(QKeySequence(Qt::ALT | Qt::Key_F4));
    int keysSeen = 0;
    for (const QAction* item : f.window->findChildren<QAction*>())
        for (const QKeySequence& key : item->shortcuts()) {
            ++keysSeen;
            QVERIFY2(!taken.contains(key), qPrintable(item->objectName() + QLatin1Char(' ') +
                                                      key.toString(QKeySequence::NativeText)));
        }
    // Guards against a pass that checked nothing: with too few shortcuts found, the loop above
    // proves little.
    QVERIFY(keysSeen > 40);
}

void TestPlacingMenus::overlapsAreSelectedAndCounted() {
    WindowFixture f;
    QVERIFY(f.active);
    twoCubes(f);
    // Three pieces now stand at one spot, so every pair overlaps: the pairs 1-2, 1-3 and 2-3 give
    // the count 3.
    f.addPiece();
    // Only row 3 is selected before the command, so the three selected rows checked below come
    // from the command and not from the earlier select-all.
    f.window->editor().editing.selectRow(3);
    QTest::keyClick(f.window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.dialogs.messages.last(), QStringLiteral("Překrývající se dvojice dílků: 3"));
    QCOMPARE(f.state().SGDilky.selectedCount(), 3);
}

// A double-click on a kind selects its pieces; the list is saved where the user says.
void TestPlacingMenus::partsListSelectsAKindAndSaves() {
    WindowFixture f;
    QVERIFY(f.active);
    twoCubes(f);
    f.child<QAction>("Pidat1")->trigger();
    // Setting row 3's Rx cell to 2 makes it a second kind. The list then holds two kinds: the two
    // cubes, counted 2, and row 3, counted 1.
    f.window->editor().editing.SGDilkySetEditText(Col::RxColumn, 3, u"2");
    // The name has no suffix and uses non-ASCII letters; the save adds .csv, which the file opened
    // below expects.
    const QString csv = f.folder.filePath(QStringLiteral("díly"));
    // The queued answer is what the fixture's export dialog returns next: this path with filter
    // index 0.
    f.dialogs.exportAnswers.enqueue(UserDialogs::FileChoice{csv, 0});
    // Queued before the trigger, so this runs from the event loop the parts list keeps while it is
    // open.
    QTimer::singleShot(0, [&] {
        auto* dialog = f.window->findChild<PartsListDialog*>();
        QVERIFY(dialog);
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("kinds"));
        QCOMPARE(table->rowCount(), 2);
        // Saving comes before the double-click, so the file is written while the dialog is still
        // up.
        dialog->findChild<QPushButton*>(QStringLiteral("saveCsv"))->click();
        emit table->cellDoubleClicked(0, 0);
    });
    f.child<QAction>("SeznamDilku1")->trigger();
    // Row 0 of the kinds table is the cubes, so its double-click selects rows 1 and 2.
    QCOMPARE(f.state().SGDilky.selectedRows(), (std::vector<int>{1, 2}));
    QFile saved(csv + QStringLiteral(".csv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Splitting gives four parts: a header, the two kinds, and an empty string after the final
    // CRLF.
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4);
    const QString sep = csvStyleOf(QLocale::system()).separator; // as the user's spreadsheet
    QCOMPARE(lines[1], QStringList({"krychle", "1", "1", "1", "bílá", "#FFFFFF", "2"}).join(sep));
    // Only the start and the end of the second kind's line are pinned. The empty first element
    // makes the end check begin with a separator.
    QVERIFY2(lines[2].startsWith(QStringLiteral("kvádr") + sep + QStringLiteral("2")) &&
                 lines[2].endsWith(QStringList({"", "1", "1", "bílá", "#FFFFFF", "1"}).join(sep)),
             qPrintable(lines[2]));
}

QTEST_MAIN(TestPlacingMenus)
#include "tst_placingmenus.moc"
