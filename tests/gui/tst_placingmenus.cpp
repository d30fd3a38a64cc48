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
    f.child<QAction>("VybratVse1")->trigger();
}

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
    void overlapsAreSelectedAndCounted();
    void partsListSelectsAKindAndSaves();
};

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
    QVERIFY(f.active);
    twoCubes(f);
    QTest::keyClick(f.window.get(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(position(f, 1), moved);
    QCOMPARE(position(f, 2), (QList<double>{0, 0, 0}));
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(position(f, 1), (QList<double>{0, 0, 0}));
    // Raised by hand and dropped, a piece lands on the one under it.
    f.window->editor().editing.selectRow(1);
    QVERIFY(f.window->editor().editing.SGDilkySetEditText(Col::YColumn, 1, u"5.25"));
    QTest::keyClick(f.window.get(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(position(f, 1), (QList<double>{0, 1, 0}));
}

void TestPlacingMenus::overlapsAreSelectedAndCounted() {
    WindowFixture f;
    QVERIFY(f.active);
    twoCubes(f);
    f.addPiece();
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
    f.window->editor().editing.SGDilkySetEditText(Col::RxColumn, 3, u"2");
    const QString csv = f.folder.filePath(QStringLiteral("díly"));
    f.dialogs.exportAnswers.enqueue(UserDialogs::FileChoice{csv, 0});
    QTimer::singleShot(0, [&] {
        auto* dialog = f.window->findChild<PartsListDialog*>();
        QVERIFY(dialog);
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("kinds"));
        QCOMPARE(table->rowCount(), 2);
        dialog->findChild<QPushButton*>(QStringLiteral("saveCsv"))->click();
        emit table->cellDoubleClicked(0, 0);
    });
    f.child<QAction>("SeznamDilku1")->trigger();
    QCOMPARE(f.state().SGDilky.selectedRows(), (std::vector<int>{1, 2}));
    QFile saved(csv + QStringLiteral(".csv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4);
    const QString sep = csvStyleOf(QLocale::system()).separator; // as the user's spreadsheet
    QCOMPARE(lines[1], QStringList({"krychle", "1", "1", "1", "bílá", "#FFFFFF", "2"}).join(sep));
    QVERIFY2(lines[2].startsWith(QStringLiteral("kvádr") + sep + QStringLiteral("2")) &&
                 lines[2].endsWith(QStringList({"", "1", "1", "bílá", "#FFFFFF", "1"}).join(sep)),
             qPrintable(lines[2]));
}

QTEST_MAIN(TestPlacingMenus)
#include "tst_placingmenus.moc"
