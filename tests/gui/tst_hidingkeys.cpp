/*
 * Checks the H key family in the piece table, and the same keys arriving from the view as JSON
 * messages through ViewLinkServer. Each row starts from three pieces, with piece 1 hidden and
 * piece 3 current, and presses one key. It then compares the hidden rows, the undo step count, the
 * saved flag and each row's accessible text. It also checks that the key list names Alt+H with the
 * isolate text.
 */
#include "PieceTableView.h"
#include "ViewLinkServer.h"
#include "WindowFixture.h"
#include "scene/HiddenPieces.h"

using namespace modulino;

class TestHidingKeys : public QObject {
    Q_OBJECT
private slots:
    void keysHideAndTheTableMarks_data();
    void keysHideAndTheTableMarks();
};

void TestHidingKeys::keysHideAndTheTableMarks_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QByteArray>("viewKey"); // pressed in the view instead, as the view names it
    QTest::addColumn<QList<int>>("hidden");
    // H also hides current piece 3, giving 1 and 3. Alt+H isolates it, hiding 1 and 2. Shift+H
    // shows all.
    QTest::newRow("H") << int(Qt::NoModifier) << QByteArray() << QList<int>{1, 3};
    QTest::newRow("Alt+H") << int(Qt::AltModifier) << QByteArray() << QList<int>{1, 2};
    QTest::newRow("Shift+H") << int(Qt::ShiftModifier) << QByteArray() << QList<int>{};
    QTest::newRow("H in the view") << 0 << QByteArray("H") << QList<int>{1, 3};
    QTest::newRow("Alt+H in the view") << 0 << QByteArray("Alt+H") << QList<int>{1, 2};
    QTest::newRow("Shift+H in the view") << 0 << QByteArray("Shift+H") << QList<int>{};
}

// With piece 1 hidden and piece 3 current: the key hides, isolates or shows as no edit, and the
// table says "hidden" with each cell of a hidden piece.
void TestHidingKeys::keysHideAndTheTableMarks() {
    QFETCH(int, modifiers);
    QFETCH(QByteArray, viewKey);
    QFETCH(QList<int>, hidden);
    WindowFixture f;
    QVERIFY(f.active);
    for (int i = 0; i < 3; ++i)
        f.addPiece();
    f.window->editor().editing.selectRow(1);
    f.window->editor().hidden.hideSelected();
    f.window->editor().editing.selectRow(3);
    // Marked saved and counted after the setup, so the checks can show that the key added no undo
    // step and no unsaved change.
    f.state().markSaved();
    const int steps = f.state().history.stepCount();
    auto* table = f.child<PieceTableView>("SGDilky");
    table->setFocus();

    // Without a view key the key goes to the focused table. Otherwise received is emitted as if
    // the view had sent a key message, with the key spelled as the view spells it.
    if (viewKey.isEmpty())
        QTest::keyClick(table, Qt::Key_H, Qt::KeyboardModifiers(modifiers));
    else
        emit f.window->findChild<ViewLinkServer*>()->received(R"({"kind":"key","key":")" + viewKey +
                                                              R"("})");

    // hiddenRows gives 1-based row numbers in a std::vector, copied into a QList to compare with
    // the row's expectation.
    const std::vector<int> rows = hiddenRows(f.state().SGDilky);
    QCOMPARE(QList<int>(rows.begin(), rows.end()), hidden);
    QCOMPARE(f.state().history.stepCount(), steps);
    QVERIFY(f.state().SceneSaved);
    for (int row = 1; row <= 3; ++row) {
        // Core rows are 1-based and model rows 0-based; one cell per row is enough to check the
        // suffix.
        const QString said = table->model()
                                 ->index(row - 1, PieceTable::XColumn)
                                 .data(Qt::AccessibleTextRole)
                                 .toString();
        QCOMPARE(said.endsWith(QStringLiteral(", skrytý")), hidden.contains(row));
    }
    f.child<QAction>("Klavesy1")->trigger(); // the key list names them
    // The last message shown is the key list, which must pair Alt+H and a tab with the isolate
    // text from the loaded texts.
    QVERIFY(f.dialogs.messages.last().contains(QStringLiteral("Alt+H\t") +
                                               f.state().texts.hiding.Izolovat));
}

QTEST_MAIN(TestHidingKeys)
#include "tst_hidingkeys.moc"
