/*
 * Checks that hiding pieces is a view setting kept apart from the scene's edits. The play helper
 * turns short scripts into editor commands on a four-piece scene. The tests then compare the
 * hidden rows, the undo history and the saved flag after each script. The hidden marks must follow
 * their pieces through deletes, undo and redo, while new, duplicated and pasted pieces come shown.
 * The view link must send the hidden set as runs only when it changes, and the parts list and the
 * instructions export must leave hidden pieces out while the composed scene keeps them.
 */
#include "TestEditor.h"
#include "commands/PartsList.h"
#include "commands/SceneComposing.h"

#include <QFile>
#include <QTest>

using namespace modulino;

namespace {

// Four pieces, 1 to 4, one beside the other; row 1 current.
void fourPieces(TestEditor& t) {
    for (int i = 0; i < 4; ++i) {
        t.editor.editing.PridejClick();
        // Row i + 1 gets X 0, 2, 4 or 6, so the exported scene in leftOutOfPartsAndInstructions
        // can tell the pieces apart by position.
        t.s.SGDilky.setCell(PieceTable::XColumn, i + 1, QString::number(2 * i));
    }
    t.editor.editing.selectRow(1);
    // Clearing the history and marking the scene saved after the setup lets the tests count only
    // the steps their scripts make, and see whether hiding touches the saved flag.
    t.s.history.clear();
    t.s.markSaved();
}

// Plays a script: "s3" selects row 3, "t3" Ctrl+clicks it, "a" selects all, "H", "S" and "I" hide,
// show all and isolate, "D" deletes the selection, "d" duplicates it, "c" copies and pastes it, "n"
// adds a piece, "u" and "r" undo and redo.
void play(TestEditor& t, const QString& script) {
    Editor& e = t.editor;
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        // For letter-only steps mid(1) is empty and toInt gives 0, which those commands never
        // read.
        const int row = step.mid(1).toInt();
        // clang-format off
        switch (step[0].toLatin1()) {
        case 's': e.editing.selectRow(row); break;
        case 't': e.selection.SGDilkyToggleRow(row); break;
        case 'a': e.selection.VybratVse1Click(); break;
        case 'H': e.hidden.hideSelected(); break;
        case 'S': e.hidden.showAll(); break;
        case 'I': e.hidden.isolateSelected(); break;
        case 'D': e.group.DelClick(); break;
        case 'd': e.group.Duplikovat1Click(); break;
        // Copy's result goes straight into the paste, so the pasted pieces are the selected ones.
        case 'c': e.transfer.Vlozit1Click(e.transfer.Kopirovat1Click()); break;
        case 'n': e.editing.PridejClick(); break;
        case 'u': e.undoRedo.ZpetClick(); break;
        case 'r': e.undoRedo.ZnovuClick(); break;
        }
        // clang-format on
    }
}

QList<int> hidden(const TestEditor& t) {
    // The std::vector is turned into a QList so QCOMPARE can compare and print it against the data
    // table's lists.
    const std::vector<int> rows = hiddenRows(t.s.SGDilky);
    return {rows.begin(), rows.end()};
}

} // namespace

class TestHiding : public QObject {
    Q_OBJECT
private slots:
    void followsRows_data();
    void followsRows();
    void viewHearsOfChanges();
    void leftOutOfPartsAndInstructions();
};

void TestHiding::followsRows_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("rows");
    QTest::newRow("H hides the selection") << "s2 t3 H" << QList<int>{2, 3} << 4;
    QTest::newRow("H adds to the hidden") << "s2 H s4 H" << QList<int>{2, 4} << 4;
    QTest::newRow("Alt+H hides all others") << "s2 t4 I" << QList<int>{1, 3} << 4;
    QTest::newRow("Shift+H shows all") << "s2 t3 H S" << QList<int>{} << 4;
    // Worked case: rows 2 and 4 are hidden, then row 3 is deleted. Piece 4 moves up to row 3, so
    // the marks become 2 and 3, and four rows become three.
    QTest::newRow("a delete moves the marks below up") << "s2 H s4 H s3 D" << QList<int>{2, 3} << 3;
    QTest::newRow("deleting several") << "s1 H s4 H s2 t3 D" << QList<int>{1, 2} << 2;
    QTest::newRow("undo of a delete brings the piece back hidden")
        << "s2 t3 H D u" << QList<int>{2, 3} << 4;
    // Hide, delete and undo give row 2 back hidden; showing all, then redo and undo again, must
    // not bring back the mark the delete saw.
    QTest::newRow("a piece shown before a redo comes back shown")
        << "s2 H D u S r u" << QList<int>{} << 4;
    QTest::newRow("several too") << "s2 t3 H D u S r u" << QList<int>{} << 4;
    QTest::newRow("and redo takes it again") << "s2 H s3 H s2 D u r" << QList<int>{2} << 3;
    QTest::newRow("a new piece comes shown") << "s1 H n" << QList<int>{1} << 5;
    QTest::newRow("undo and redo of a new piece keep its mark")
        << "n s5 H u r" << QList<int>{5} << 5;
    QTest::newRow("a duplicate comes shown") << "s2 t3 H d" << QList<int>{2, 3} << 6;
    QTest::newRow("one duplicate too") << "s3 H d" << QList<int>{3} << 5;
    QTest::newRow("pasted pieces come shown") << "s2 t3 H c" << QList<int>{2, 3} << 6;
    QTest::newRow("undo of an edit keeps it") << "s2 H n u" << QList<int>{2} << 4;
}

// Hiding is no edit (no step, no unsaved mark), and the mark follows its piece.
void TestHiding::followsRows() {
    QFETCH(QString, script);
    QFETCH(QList<int>, expected);
    QFETCH(int, rows);
    TestEditor t;
    fourPieces(t);
    // Each token is played alone so the history and saved flag can be compared around each one.
    for (const QString& step : script.split(u' ')) {
        const int steps = t.s.history.stepCount();
        const bool saved = t.s.SceneSaved;
        play(t, step);
        if (QStringLiteral("HSI").contains(step)) {
            QCOMPARE(t.s.history.stepCount(), steps);
            QCOMPARE(t.s.SceneSaved, saved);
        }
    }
    QCOMPARE(hidden(t), expected);
    // The table's row 0 holds no piece, so rowCount() - 1 is the piece count; fourPieces alone
    // leaves 4.
    QCOMPARE(t.s.SGDilky.rowCount() - 1, rows);
}

// The view is told of the hidden pieces as runs when they change, and again when it connects.
void TestHiding::viewHearsOfChanges() {
    TestEditor t;
    fourPieces(t);
    // With nothing hidden and nothing changed the call gives an empty array, while passing true
    // gives the full message even for an empty set.
    QCOMPARE(t.editor.link.hiddenToSend(), QByteArray());
    QCOMPARE(t.editor.link.hiddenToSend(true), link::encode(link::Hidden{}));
    play(t, "s1 t2 t4 H");
    // Rows 1 and 2 are adjacent and go as the run [1,2]; the lone 4 goes as a bare number.
    QCOMPARE(t.editor.link.hiddenToSend(), QByteArray(R"({"kind":"hidden","pieces":[[1,2],4]})"
                                                      "\n"));
    play(t, "s3 t4 D"); // the hidden piece 4 goes, 1 and 2 stay
    QCOMPARE(t.editor.link.hiddenToSend(), link::encode(link::Hidden{{1, 2}}));
    // Row 1 is already hidden, so the set stays {1,2} as last sent and no message is due, yet a
    // forced call still gives it.
    play(t, "s1 H");
    QCOMPARE(t.editor.link.hiddenToSend(), QByteArray());
    QCOMPARE(t.editor.link.hiddenToSend(true), link::encode(link::Hidden{{1, 2}}));
    play(t, "S");
    QCOMPARE(t.editor.link.hiddenToSend(), link::encode(link::Hidden{}));
}

// The parts list and the instructions say nothing of hidden pieces; the scene's file keeps them.
void TestHiding::leftOutOfPartsAndInstructions() {
    TestEditor t;
    fourPieces(t);
    // Row 4 gets another shape so that, were it counted, the parts list would have a second kind.
    t.s.SGDilky.setCell(PieceTable::ShapeColumn, 4, t.s.texts.ShapeTexts[9]);
    play(t, "s2 t4 H");
    const std::vector<PartKind> kinds = partsList(t.s.SGDilky, t.s.texts, t.s.AxisOrder);
    QCOMPARE(kinds.size(), std::size_t(1));
    QCOMPARE(kinds[0].rows, (std::vector<int>{1, 3}));

    const QString dir = t.folder.path() + QLatin1Char('/');
    // The viewer is a shell script that copies its last argument, the scene file, to given.wrl, so
    // the test can read what the export handed over.
    t.editor.exporting.viewer = dir + QStringLiteral("modulino-view");
    QFile script(t.editor.exporting.viewer);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a; do last=$a; done\ncp \"$last\" \"" + dir.toUtf8() +
                 "given.wrl\"\n");
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    script.close();
    t.dialogs.exportAnswers << UserDialogs::FileChoice{dir + QStringLiteral("house"), 0};
    t.editor.exporting.NavodKeStavbe1Click();
    QFile given(dir + QStringLiteral("given.wrl"));
    QVERIFY(given.open(QIODevice::ReadOnly));
    const QByteArray scene = given.readAll();
    // Only rows 1 and 3 reach the viewer: their X values 0 and 4 appear, while those of the hidden
    // rows 2 and 4 (2 and 6) do not.
    QCOMPARE(scene.count("Dilek {"), 2);
    QVERIFY(scene.contains("poloha 0 ") && scene.contains("poloha 4 "));
    QVERIFY(!scene.contains("poloha 2 ") && !scene.contains("poloha 6 "));

    play(t, "a H"); // every piece hidden: nothing to build
    t.editor.exporting.NavodKeStavbe1Click();
    QVERIFY(t.dialogs.log.last().startsWith(QStringLiteral("message: Scéna nemá žádné dílky")));
    // ComposeScene still writes all four pieces into Final, since the scene's file keeps hidden
    // pieces.
    ComposeScene(t.s);
    QCOMPARE(t.s.Final.count("Dilek {"), 4);
}

QTEST_GUILESS_MAIN(TestHiding)
#include "tst_hiding.moc"
