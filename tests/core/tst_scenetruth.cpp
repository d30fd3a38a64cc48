/*
 * Runs editor sessions through a TestEditor and checks that the editor's claims about the scene
 * hold. Tests queue dialog answers before calling the handler that asks for them. Helpers compose
 * the scene into bytes, read a saved file back, and explain how the up-downs, controls box or
 * swatch differ from the current table row. The random test plays 300 seeded sessions of 30
 * actions each and checks after every action. Now and then it undoes every step back to a snapshot
 * taken at the start or the last New or Open, then redoes the same count.
 */
#include "TestEditor.h"
#include "base/Numbers.h"
#include "commands/SceneComposing.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <functional>

using namespace modulino;

// Whatever the user does, the editor's word about the scene holds: a scene called saved composes
// to its file's bytes, undo and redo walk back and forth between exactly the scenes there were,
// and the highlighted row is the piece the controls edit.

namespace {

using Col = PieceTable::Column;
using Action = std::function<void(TestEditor&)>;

// ComposeScene leaves its output in the state's Final buffer, so composing overwrites t.s.Final as
// a side effect.
QByteArray composed(TestEditor& t) {
    ComposeScene(t.s);
    return t.s.Final;
}

// A missing or unreadable file yields empty bytes, which never match a non-empty composed scene.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path is queued first because the Save As command takes its file name from the dialog
// answers.
void saveAs(TestEditor& t, const QString& path) {
    t.dialogs.saveAnswers << path;
    t.editor.commands.Uloitjako1Click();
}

// Why the controls do not show the current piece, or nothing when they do.
QString controlsMismatch(const EditorState& s) {
    // An empty table has no current piece, so there is nothing the controls could show wrongly.
    const PieceTable& table = s.SGDilky;
    if (table.isEmpty())
        return {};
    if (table.currentRow() != s.CurrentRow)
        return QStringLiteral("table row %1, CurrentRow %2")
            .arg(table.currentRow())
            .arg(s.CurrentRow);
    const PieceRow& cells = table.row(s.CurrentRow);
    // The six up-downs pair with the six columns from RxColumn on. A cell's tenths are clamped to
    // the up-down's range before comparing, so a cell of 12 tenths against a maximum of 10 expects
    // position 10. A cell that yields no tenths is not checked.
    for (int i = 0; i < 6; ++i) {
        const UpDown& upDown = s.upDowns[std::size_t(i)];
        const auto tenths = tenthsOf(cells[Col::RxColumn + i]);
        if (tenths && std::clamp(*tenths, upDown.min, upDown.max) != upDown.position)
            return QStringLiteral("up-down %1 at %2, cell %3")
                .arg(i)
                .arg(upDown.position)
                .arg(cells[Col::RxColumn + i]);
    }
    if (s.CBovl != (cells[Col::ControlsColumn] == s.texts.YesText))
        return QStringLiteral("controls box");
    // A colour cell that does not parse counts as -1.
    if (parseInteger(cells[Col::ColourColumn]).value_or(-1) != int(s.Shape1))
        return QStringLiteral("swatch");
    return {};
}

// Two pieces, the second current, the scene saved in a file of the editor's own writing.
void twoSavedPieces(TestEditor& t, const QString& path) {
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    saveAs(t, path);
}

} // namespace

class TestSceneTruth : public QObject {
    Q_OBJECT

private slots:
    void undoShowsOnePiece_data();
    void undoShowsOnePiece();
    void mergedStepRedoesItsEnd();
    void openTakesTheFileAsItIs_data();
    void openTakesTheFileAsItIs();
    void randomSessionsKeepTheirWord();
};

// Each row reaches row 1 by a route that could edit it as a side effect. Pointing at the colour
// column with an answer queued offers a colour dialog. The other row writes the shape name into
// row 1's cell.
void TestSceneTruth::undoShowsOnePiece_data() {
    QTest::addColumn<Action>("selectFirst");
    QTest::newRow("colour picked in the colour column") << Action([](TestEditor& t) {
        t.s.OverColourColumn = true;
        t.dialogs.colourAnswers << rgb(10, 20, 30);
        t.editor.editing.selectRow(1);
    });
    QTest::newRow("shape check renames the clicked piece") << Action([](TestEditor& t) {
        {
            // The pause lasts only for this scope, so the setup write is not an undo step, while
            // the selection after it runs with history recording again.
            const History::Pause setUp(t.s.history);
            t.s.SGDilky.setCell(Col::ShapeColumn, 1, t.s.texts.shapeName(1).toString());
        }
        t.editor.editing.selectRow(1);
    });
}

void TestSceneTruth::undoShowsOnePiece() {
    QFETCH(Action, selectFirst);
    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    // The x nudge edits piece 2, the current piece, so the following undo takes back an edit to a
    // piece that is no longer selected.
    t.editor.editing.pressUpDown(UpDownId::UDx, +1);
    selectFirst(t);
    QCOMPARE(controlsMismatch(t.s), QString());
    t.editor.undoRedo.ZpetClick();
    QCOMPARE(controlsMismatch(t.s), QString());
    // The y nudge must land on row 2 and leave row 1 at 0, so the undo must have made piece 2
    // current again.
    t.editor.editing.pressUpDown(UpDownId::UDy, +1);
    QCOMPARE(t.cell(Col::YColumn, 2), QStringLiteral("0.1"));
    QCOMPARE(t.cell(Col::YColumn, 1), QStringLiteral("0"));
}

// Three wheel notches over the shape column, merged into one step that writes the cell three
// times: krychle to válec (passing over kvádr), kužel and válec again.
void TestSceneTruth::mergedStepRedoesItsEnd() {
    TestEditor t;
    const QString path = t.folder.filePath(QStringLiteral("notches.wrl"));
    t.editor.editing.PridejClick();
    t.s.MouseColumn = Col::ShapeColumn;
    t.editor.wheel.SGDilkyMouseWheelUp({});
    t.editor.wheel.SGDilkyMouseWheelUp({});
    t.editor.wheel.SGDilkyMouseWheelDown({});
    // One step is the added piece; the other is the three notches merged.
    QCOMPARE(t.s.history.stepCount(), 2);
    QCOMPARE(t.cell(Col::ShapeColumn, 1), t.s.texts.shapeName(2));
    saveAs(t, path);
    t.editor.undoRedo.ZpetClick();
    QCOMPARE(t.cell(Col::ShapeColumn, 1), t.s.texts.shapeName(0));
    // Redo must apply the merged step's last write, shapeName(2), not an intermediate one. It must
    // also bring back the saved flag, so the scene again composes to the file.
    t.editor.undoRedo.ZnovuClick();
    QCOMPARE(t.cell(Col::ShapeColumn, 1), t.s.texts.shapeName(2));
    QVERIFY(t.s.SceneSaved);
    QCOMPARE(composed(t), fileBytes(path));
}

// Each row leaves editor state that opening must not carry into the loaded scene or answer with a
// dialog.
void TestSceneTruth::openTakesTheFileAsItIs_data() {
    QTest::addColumn<Action>("beforeOpen");
    QTest::newRow("pointer over the colour column")
        << Action([](TestEditor& t) { t.s.OverColourColumn = true; });
    QTest::newRow("hide-controls box ticked")
        << Action([](TestEditor& t) { t.editor.editing.CBSkrytClick(true); });
    // A krychle of unequal sizes, as another program may write one.
    QTest::newRow("krychle of unequal sizes in the file") << Action([](TestEditor& t) {
        t.editor.editing.pressUpDown(UpDownId::UDrx, +1);
        {
            // The cell write is wrapped as a recorded step, then saved over the same file, so the
            // file holds a krychle with unequal sizes.
            const History::Step step(t.s.history);
            t.s.SGDilky.setCell(Col::ShapeColumn, 2, t.s.texts.ShapeTexts[7]);
        }
        t.dialogs.saveAnswers << t.s.fileName;
        t.editor.commands.Uloitjako1Click();
    });
}

void TestSceneTruth::openTakesTheFileAsItIs() {
    QFETCH(Action, beforeOpen);
    TestEditor t;
    const QString path = t.folder.filePath(QStringLiteral("scene.wrl"));
    twoSavedPieces(t, path);
    beforeOpen(t);
    t.editor.opening.openFile(path);
    // Every queued answer must be used up and no colour dialog opened, so opening takes nothing
    // from the pointer or the controls.
    QVERIFY(t.dialogs.allAnswered());
    QCOMPARE(t.dialogs.colourDialogs, 0);
    QVERIFY(t.s.SceneSaved);
    QCOMPARE(composed(t), fileBytes(path));
}

// Seeded random sessions of edits, undos, redos, saves and opens; after every action the saved
// scene composes to its file and the controls show the current piece, and now and then every
// step is undone (back to the scene of the last New or Open) and redone (back to the scene now).
void TestSceneTruth::randomSessionsKeepTheirWord() {
    // Fixed seeds make each session reproducible; a failure names the seed, the action index and
    // the action chosen.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QRandomGenerator random(seed);
        auto pick = [&](int n) {
            return int(random.bounded(n));
        };
        TestEditor t;
        const QString files[] = {t.folder.filePath(QStringLiteral("a.wrl")),
                                 t.folder.filePath(QStringLiteral("b.wrl"))};
        // A fresh scene counts as saved to these bytes. New resets this to "no file", which turns
        // off the byte checks.
        std::optional<QByteArray> savedBytes = composed(t);
        SceneSnapshot edge(t.s);
        const std::vector<Action> actions = {
            [](TestEditor& t) { t.editor.editing.PridejClick(); },
            [](TestEditor& t) { t.editor.editing.DelClick(); },
            [](TestEditor& t) { t.editor.editing.Duplikovat1Click(); },
            [&](TestEditor& t) {
                // One time in three the pointer is over the colour column, with a red answer
                // queued. Leftover answers are cleared afterwards so they cannot feed a later
                // action.
                t.s.OverColourColumn = pick(3) == 0;
                if (t.s.OverColourColumn)
                    t.dialogs.colourAnswers << rgb(pick(256), 0, 0);
                if (!t.s.SGDilky.isEmpty())
                    t.editor.editing.selectRow(1 + pick(t.s.SGDilky.rowCount() - 1));
                t.dialogs.colourAnswers.clear();
                t.s.OverColourColumn = false;
            },
            [&](TestEditor& t) { t.editor.editing.TvarChange(pick(7)); },
            [&](TestEditor& t) {
                t.editor.editing.pressUpDown(UpDownId(pick(6)), pick(2) ? 1 : -1);
            },
            [&](TestEditor& t) {
                // The mouse column is picked from 1 to 8; the first held flag is random.
                t.s.MouseColumn = 1 + pick(8);
                WheelEditing::Held held{pick(2) == 0, false};
                pick(2) ? t.editor.wheel.SGDilkyMouseWheelUp(held)
                        : t.editor.wheel.SGDilkyMouseWheelDown(held);
            },
            [&](TestEditor& t) { t.editor.editing.setCBovl(pick(2)); },
            [&](TestEditor& t) {
                t.dialogs.colourAnswers << rgb(0, pick(256), 0);
                t.editor.editing.Shape1MouseDown();
                t.dialogs.colourAnswers.clear();
            },
            [&](TestEditor& t) {
                // Typed sizes run from 0 to 2.9 in tenths.
                t.editor.editing.SGDilkySetEditText(Col::RxColumn + pick(6), t.s.CurrentRow,
                                                    QString::number(pick(30) / 10.0));
            },
            [&](TestEditor& t) { t.editor.editing.CBSkrytClick(pick(2)); },
            [&](TestEditor& t) { t.editor.panels.ImXYZClick(pick(3)); },
            [](TestEditor& t) { t.editor.undoRedo.ZpetClick(); },
            [](TestEditor& t) { t.editor.undoRedo.ZnovuClick(); },
            [&](TestEditor& t) {
                const QString& path = files[pick(2)];
                saveAs(t, path);
                // The file's bytes, rather than the composed scene, become the reference, so the
                // check also covers what was written.
                savedBytes = fileBytes(path);
            },
            [&](TestEditor& t) {
                const QString& path = files[pick(2)];
                // A file not yet saved in this session cannot be opened.
                if (!QFile::exists(path))
                    return;
                t.s.OverColourColumn = pick(2);
                t.editor.opening.openFile(path);
                t.s.OverColourColumn = false;
                savedBytes = fileBytes(path);
                // Open starts a fresh history, so undoing everything now returns to the scene just
                // loaded.
                edge = SceneSnapshot(t.s);
            },
            [&](TestEditor& t) {
                // The answer accepts the discard prompt that New may ask.
                t.dialogs.confirmAnswers << true;
                t.editor.lifecycle.Nov1Click();
                t.dialogs.confirmAnswers.clear();
                savedBytes.reset();
                edge = SceneSnapshot(t.s);
            },
        };
        for (int i = 0; i < 30; ++i) {
            const int chosen = pick(int(actions.size()));
            actions[std::size_t(chosen)](t);
            const QString where =
                QStringLiteral("seed %1, action %2 (%3)").arg(seed).arg(i).arg(chosen);
            // Only action 3 (select) and action 8 (swatch) may open a colour dialog; the counter
            // is reset after every action.
            QVERIFY2(t.dialogs.colourDialogs == 0 || chosen == 3 || chosen == 8, qPrintable(where));
            t.dialogs.colourDialogs = 0;
            if (t.s.SceneSaved && savedBytes)
                QVERIFY2(composed(t) == *savedBytes, qPrintable(where + QStringLiteral(": saved")));
            QVERIFY2(controlsMismatch(t.s).isEmpty(),
                     qPrintable(where + QStringLiteral(": ") + controlsMismatch(t.s)));
            // One action in four is followed by a full undo and redo round trip.
            if (pick(4) > 0)
                continue;
            const SceneSnapshot now(t.s);
            const bool saved = t.s.SceneSaved;
            int undone = 0;
            // The undo count is kept so that exactly as many redos follow.
            for (; t.s.history.canUndo(); ++undone)
                t.editor.undoRedo.ZpetClick();
            QVERIFY2(SceneSnapshot(t.s) == edge, qPrintable(where + QStringLiteral(": undone")));
            QVERIFY2(!t.s.SceneSaved || !savedBytes || composed(t) == *savedBytes,
                     qPrintable(where));
            for (int k = 0; k < undone; ++k)
                t.editor.undoRedo.ZnovuClick();
            QVERIFY2(SceneSnapshot(t.s) == now, qPrintable(where + QStringLiteral(": redone")));
            // Redoing must not lose the saved flag the scene had before the round trip.
            QVERIFY2(t.s.SceneSaved || !saved, qPrintable(where + QStringLiteral(": saved")));
            QVERIFY2(!t.s.SceneSaved || !savedBytes || composed(t) == *savedBytes,
                     qPrintable(where + QStringLiteral(": redone and saved")));
            QVERIFY2(controlsMismatch(t.s).isEmpty(),
                     qPrintable(where + QStringLiteral(": ") + controlsMismatch(t.s)));
        }
    }
}

QTEST_GUILESS_MAIN(TestSceneTruth)
#include "tst_scenetruth.moc"
