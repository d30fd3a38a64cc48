/*
 * Tests the undo history and the saved flag. Each test builds a three-piece scene with
 * threePieces, runs editor commands and compares SceneSnapshot values taken before and after.
 * Edits are passed as Edit function pointers in data tables, so one test body checks many
 * commands. The tests check that the scene is unsaved, and gets a recovery copy, only while it
 * differs from the saved state. They also check that undo and redo restore cell texts, fields and
 * the current piece, that clicks on one cell merge into one step, and that New and Open clear the
 * history.
 */
#include "TestEditor.h"

#include <QFile>
#include <QTest>

using namespace modulino;

namespace {

using Col = PieceTable::Column;
using Edit = void (*)(TestEditor&);

// Three pieces with texts of their own, as a file gives them, the second one current.
void threePieces(TestEditor& t) {
    for (int i = 0; i < 3; ++i)
        t.editor.editing.PridejClick();
    // The cells are written in mixed styles ("1.50", "2.0", "1", "-3"), so undo must give back the
    // exact strings, not just equal numbers.
    const QStringList texts[] = {
        {"255", "koule", "1.50", "1.50", "1.50", "-3", "0", "2.25", "ANO", "1", "0", "0"},
        {"65280", "kvádr", "2.0", "1.0", "1.5", "-3.0", "0.0", "2.5", "NE", "0", "1", "0"},
        {"16711680", "Krychle", "1", "1", "1", "0", "0", "0", "ANO", "0", "0", "1"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < PieceTable::ColumnCount; ++c)
            t.s.SGDilky.setCell(c, r, texts[r - 1][c]);
    t.editor.editing.selectRow(2);
    // Clearing the history and marking saved after the setup leaves no undo step, and the saved
    // state is the three-piece scene.
    t.s.history.clear();
    t.s.markSaved();
}

} // namespace

// QTest::addColumn needs Edit known to Qt's meta-type system to hold it in a data table.
Q_DECLARE_METATYPE(Edit)

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    // The state directory is pointed at a temporary folder before any test runs, so recovery
    // copies from these tests are written there.
    void initTestCase() { qputenv("XDG_STATE_HOME", state.path().toUtf8()); }
    void sceneIsUnsavedExactlyWhileItDiffers_data();
    void sceneIsUnsavedExactlyWhileItDiffers();
    void everyKindOfStep_data();
    void everyKindOfStep();
    void clicksOnOneCellMerge();
    void savedPointFollowsUndo();
    void newAndOpenStartAFreshHistory();
    void undoShowsTheAffectedPiece();

private:
    QTemporaryDir state; // where the recovery copies go
};

void TestHistory::sceneIsUnsavedExactlyWhileItDiffers_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("saved");
    QTest::newRow("click on a row")
        << Edit([](TestEditor& t) { t.editor.editing.selectRow(1); }) << true;
    QTest::newRow("click on the current row")
        << Edit([](TestEditor& t) { t.editor.editing.selectRow(2); }) << true;
    QTest::newRow("selection") << Edit([](TestEditor& t) {
        t.editor.selection.SGDilkyToggleRow(3);
        t.editor.selection.VybratVse1Click();
    }) << true;
    QTest::newRow("copy") << Edit([](TestEditor& t) {
        t.editor.selection.VybratVse1Click();
        QVERIFY(!t.editor.transfer.Kopirovat1Click().isEmpty());
    }) << true;
    // The first undo takes back the arrow click and the second the add, ending on the saved state.
    QTest::newRow("undo back to the saved state") << Edit([](TestEditor& t) {
        t.editor.editing.PridejClick();
        t.editor.editing.pressUpDown(UpDownId::UDx, +1);
        t.editor.undoRedo.ZpetClick();
        t.editor.undoRedo.ZpetClick();
    }) << true;
    QTest::newRow("arrow up and back down") << Edit([](TestEditor& t) {
        t.editor.editing.pressUpDown(UpDownId::UDx, +1);
        t.editor.editing.pressUpDown(UpDownId::UDx, -1);
    }) << true;
    // The third piece's cells read "1" and "0", as a file or Ins gives them.
    QTest::newRow("arrow up and down on a whole number") << Edit([](TestEditor& t) {
        t.editor.editing.selectRow(3);
        // Rx of row 3 reads "1"; going up and back down must leave the snapshot equal, so the text
        // must come back as it was.
        t.editor.group.pressUpDown(UpDownId::UDrx, +1);
        t.editor.group.pressUpDown(UpDownId::UDrx, -1);
    }) << true;
    QTest::newRow("arrow up, another row, arrow down") << Edit([](TestEditor& t) {
        t.editor.editing.selectRow(3);
        t.editor.group.pressUpDown(UpDownId::UDy, +1);
        // Selecting another row and coming back between the two clicks must still let the second
        // click cancel the first.
        t.editor.editing.selectRow(1);
        t.editor.editing.selectRow(3);
        t.editor.group.pressUpDown(UpDownId::UDy, -1);
    }) << true;
    QTest::newRow("wheel up and down") << Edit([](TestEditor& t) {
        t.editor.editing.selectRow(3);
        t.s.MouseColumn = Col::ZColumn;
        t.editor.group.wheelNotch(+1, {});
        t.editor.group.wheelNotch(-1, {});
    }) << true;
    QTest::newRow("the same number typed") << Edit([](TestEditor& t) {
        t.editor.editing.selectRow(3);
        // Typing "1.0" where the cell reads "1" counts as no change.
        QVERIFY(t.editor.group.SGDilkySetEditText(Col::RzColumn, 3, u"1.0"));
    }) << true;
    QTest::newRow("a group's arrow up and down") << Edit([](TestEditor& t) {
        t.editor.selection.VybratVse1Click();
        t.editor.group.pressUpDown(UpDownId::UDx, +1);
        t.editor.group.pressUpDown(UpDownId::UDx, -1);
    }) << true;
    QTest::newRow("arrow up, shape, arrow down") << Edit([](TestEditor& t) {
        t.editor.editing.selectRow(3);
        t.editor.group.pressUpDown(UpDownId::UDx, +1);
        // The arrows cancel out, but the shape change stays, so the scene differs from the saved
        // one.
        t.editor.group.TvarChange(2);
        t.editor.group.pressUpDown(UpDownId::UDx, -1);
    }) << false;
    QTest::newRow("a shape the check renames back") << Edit([](TestEditor& t) {
        t.editor.editing.TvarChange(0); // kvádr of unequal sizes stays kvádr
    }) << true;
    QTest::newRow("the convention in force again")
        << Edit([](TestEditor& t) { t.editor.panels.ImXYZClick(0); }) << true;
    QTest::newRow("arrow click") << Edit([](TestEditor& t) {
        t.editor.editing.pressUpDown(UpDownId::UDx, +1);
    }) << false;
    QTest::newRow("undo past the saved state")
        << Edit([](TestEditor& t) { t.editor.undoRedo.ZpetClick(); }) << false;
    QTest::newRow("click, then delete") << Edit([](TestEditor& t) {
        t.editor.editing.selectRow(1);
        t.editor.editing.DelClick();
    }) << false;
}

// The scene counts as unsaved, and has a recovery copy, exactly while it differs from the one
// last saved; what only looks at it or undoes back to it keeps it saved.
void TestHistory::sceneIsUnsavedExactlyWhileItDiffers() {
    QFETCH(Edit, edit);
    QFETCH(bool, saved);
    TestEditor t;
    threePieces(t);
    // This step lies before the save so that "undo past the saved state" has something to undo.
    t.editor.editing.pressUpDown(UpDownId::UDz, +1); // a step before the save, to undo past it
    t.editor.editing.selectRow(2);
    t.s.markSaved();
    const SceneSnapshot before(t.s);
    edit(t);
    QCOMPARE(t.s.SceneSaved, saved);
    // The snapshot must match the saved one exactly when the flag says saved, and differ exactly
    // when it does not.
    QCOMPARE(SceneSnapshot(t.s) == before, saved);
    t.editor.recovery.writeNow();
    // After an immediate write the recovery file must exist just when the scene is unsaved.
    QCOMPARE(QFile::exists(t.editor.recovery.scenePath()), !saved);
}

void TestHistory::everyKindOfStep_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("affectedRow");
    QTest::newRow("arrow click") << Edit([](TestEditor& t) {
        t.editor.editing.pressUpDown(UpDownId::UDx, +1);
    }) << 2;
    QTest::newRow("wheel notch") << Edit([](TestEditor& t) {
        t.s.MouseColumn = Col::RyColumn;
        t.editor.wheel.SGDilkyMouseWheelUp({});
    }) << 2;
    QTest::newRow("shape") << Edit([](TestEditor& t) { t.editor.editing.TvarChange(4); }) << 2;
    QTest::newRow("check box") << Edit([](TestEditor& t) { t.editor.editing.setCBovl(true); }) << 2;
    QTest::newRow("piece colour") << Edit([](TestEditor& t) {
        t.dialogs.colourAnswers << rgb(1, 2, 3);
        t.editor.editing.Shape1MouseDown();
    }) << 2;
    QTest::newRow("colour column") << Edit([](TestEditor& t) {
        t.dialogs.colourAnswers << rgb(1, 2, 3);
        t.s.OverColourColumn = true;
        t.editor.editing.selectRow(2);
    }) << 2;
    QTest::newRow("delete") << Edit([](TestEditor& t) { t.editor.editing.DelClick(); }) << 2;
    // The same command as "delete", but with 3 as the affected row the test first makes the last
    // row current.
    QTest::newRow("delete last") << Edit([](TestEditor& t) { t.editor.editing.DelClick(); }) << 3;
    // Undo shows the piece that was current before the add.
    QTest::newRow("add") << Edit([](TestEditor& t) { t.editor.editing.PridejClick(); }) << 2;
    QTest::newRow("typed value") << Edit([](TestEditor& t) {
        t.editor.editing.SGDilkySetEditText(Col::RzColumn, 2, QStringLiteral("4,4"));
    }) << 2;
    QTest::newRow("duplicate") << Edit([](TestEditor& t) { t.editor.editing.Duplikovat1Click(); })
                               << 2;
    QTest::newRow("background") << Edit([](TestEditor& t) {
        t.dialogs.colourAnswers << rgb(1, 2, 3);
        t.editor.editing.Shape2MouseDown();
    }) << 2;
    QTest::newRow("hide controls")
        << Edit([](TestEditor& t) { t.editor.editing.CBSkrytClick(true); }) << 2;
    QTest::newRow("corner picture")
        << Edit([](TestEditor& t) { t.editor.panels.Image1Click(); }) << 2;
    QTest::newRow("question mark")
        << Edit([](TestEditor& t) { t.editor.panels.lbBodClick(); }) << 2;
    QTest::newRow("axis convention")
        << Edit([](TestEditor& t) { t.editor.panels.ImXYZClick(2); }) << 2;
    QTest::newRow("pointer over a convention")
        << Edit([](TestEditor& t) { t.editor.panels.ImYZXMouseMove(1); }) << 2;
}

// Undo gives back the cells' texts and the fields exactly, and redo the edit's; both make the
// affected piece current and tell whether the scene is as saved.
void TestHistory::everyKindOfStep() {
    QFETCH(Edit, edit);
    QFETCH(int, affectedRow);
    TestEditor t;
    threePieces(t);
    if (affectedRow == 3)
        t.editor.editing.selectRow(3);
    // Set before the save, so it belongs to the state that undo must restore.
    t.s.lbBodVisible = true;
    t.s.markSaved();
    const SceneSnapshot before(t.s);
    const ControlsShown shownBefore = controlsShown(t.s);
    edit(t);
    const SceneSnapshot after(t.s);
    const ControlsShown shownAfter = controlsShown(t.s);
    QVERIFY(!(after == before));
    QVERIFY(!t.s.SceneSaved);
    // Each colour answer an edit queued must have been used by its dialog.
    QVERIFY(t.dialogs.allAnswered());

    // Two rounds check that undo still works after a redo, and that redo gives the same
    // after-state each time.
    for (int round = 0; round < 2; ++round) {
        t.editor.undoRedo.ZpetClick();
        QVERIFY(SceneSnapshot(t.s) == before);
        QVERIFY(t.s.SceneSaved);
        QCOMPARE(t.s.SGDilky.currentRow(), affectedRow);
        QCOMPARE(t.s.CurrentRow, affectedRow);
        QCOMPARE(controlsShown(t.s).positions, shownBefore.positions);
        QCOMPARE(t.s.Shape1, shownBefore.Shape1);
        // Only one step exists, so once it is undone nothing is left to undo.
        QVERIFY(!t.s.history.canUndo());

        t.editor.undoRedo.ZnovuClick();
        QVERIFY(SceneSnapshot(t.s) == after);
        QVERIFY(!t.s.SceneSaved);
        // After redo the current row is whichever row the edit itself left current, taken from
        // shownAfter.
        QCOMPARE(t.s.SGDilky.currentRow(), shownAfter.tableRow);
        QCOMPARE(controlsShown(t.s).positions, shownAfter.positions);
        QVERIFY(!t.s.history.canRedo());
    }
}

void TestHistory::clicksOnOneCellMerge() {
    TestEditor t;
    threePieces(t);
    PieceEditing& e = t.editor.editing;
    for (int i = 0; i < 5; ++i)
        e.pressUpDown(UpDownId::UDrx, +1);
    t.s.MouseColumn = Col::RxColumn;
    t.editor.wheel.SGDilkyMouseWheelUp({}); // the same cell: the same step
    // Five arrow clicks and one wheel notch take Rx of row 2 from "2.0" to "3.5", and all six make
    // one step.
    QCOMPARE(t.cell(Col::RxColumn, 2), "3.5");
    QCOMPARE(t.s.history.stepCount(), 1);

    e.pressUpDown(UpDownId::UDry, +1); // another cell
    e.selectRow(2);
    e.pressUpDown(UpDownId::UDry, +1); // after a selection
    // Three steps: the merged Rx clicks, one Ry click, and an Ry click after the selection, which
    // the selection keeps apart.
    QCOMPARE(t.s.history.stepCount(), 3);

    t.editor.undoRedo.ZpetClick();
    t.editor.undoRedo.ZpetClick();
    // Two undos take back both Ry steps; the third restores Rx and returns to the saved state.
    QCOMPARE(t.cell(Col::RyColumn, 2), "1.0");
    t.editor.undoRedo.ZpetClick();
    QCOMPARE(t.cell(Col::RxColumn, 2), "2.0");
    QVERIFY(t.s.SceneSaved);

    // A click after an undo starts a step of its own and drops what could be redone.
    e.pressUpDown(UpDownId::UDrx, +1);
    e.pressUpDown(UpDownId::UDrx, +1);
    // Both clicks after the undo merge into a single new step.
    QCOMPARE(t.s.history.stepCount(), 1);
    QVERIFY(!t.s.history.canRedo());
}

void TestHistory::savedPointFollowsUndo() {
    TestEditor t;
    threePieces(t);
    PieceEditing& e = t.editor.editing;
    e.pressUpDown(UpDownId::UDz, +1);
    t.s.markSaved();
    e.pressUpDown(UpDownId::UDz, +1); // saved in between: no merge
    // Marking saved between two clicks on the same cell keeps them as two steps.
    QCOMPARE(t.s.history.stepCount(), 2);
    t.editor.undoRedo.ZpetClick();
    QVERIFY(t.s.SceneSaved);
    t.editor.undoRedo.ZpetClick();
    QVERIFY(!t.s.SceneSaved);
    // Redo returns to the state marked saved, so the flag comes back.
    t.editor.undoRedo.ZnovuClick();
    QVERIFY(t.s.SceneSaved);

    // The saved state was undone and replaced: no step leads back to it.
    t.editor.undoRedo.ZpetClick();
    // Adding after the undo drops the redo step that led to the saved state.
    e.PridejClick();
    t.editor.undoRedo.ZpetClick();
    // Undoing the add returns to the state before the first click, which was never saved.
    QVERIFY(!t.s.SceneSaved);
}

void TestHistory::newAndOpenStartAFreshHistory() {
    TestEditor t;
    threePieces(t);
    t.editor.editing.DelClick();
    // New asks for a confirmation here; the queued yes lets it go on.
    t.dialogs.confirmAnswers << true;
    t.editor.lifecycle.Nov1Click();
    QVERIFY(!t.s.history.canUndo());
    t.editor.undoRedo.ZpetClick(); // nothing to undo: nothing happens
    // Row 0 holds no piece, so a count of 1 means the new scene is empty.
    QCOMPARE(t.s.SGDilky.rowCount(), 1);

    t.editor.editing.PridejClick();
    const QString path = t.folder.filePath("scene.wrl");
    t.dialogs.saveAnswers << path;
    t.editor.commands.Uloitjako1Click();
    // This add leaves a step and an unsaved scene, which opening the file must clear.
    t.editor.editing.PridejClick();
    QCOMPARE(t.editor.opening.openFile(path), SceneOpening::OpenResult::Opened);
    QVERIFY(!t.s.history.canUndo());
    QVERIFY(t.s.SceneSaved);
    // Both the New confirmation and the save dialog must have been asked and answered.
    QVERIFY(t.dialogs.allAnswered());
}

// After undoing a delete the piece is back in its place, current, and the controls show it.
void TestHistory::undoShowsTheAffectedPiece() {
    TestEditor t;
    threePieces(t);
    const ControlsShown shown = controlsShown(t.s);
    // Deleting row 2 and then selecting row 1 moves the current piece away, so the undo itself has
    // to bring it back.
    t.editor.editing.DelClick();
    t.editor.editing.selectRow(1);
    t.editor.undoRedo.ZpetClick();
    QCOMPARE(t.cell(Col::ShapeColumn, 2), "kvádr");
    QCOMPARE(t.s.SGDilky.currentRow(), 2);
    QCOMPARE(t.s.Tvar.selected, shown.shapeSelected);
    QCOMPARE(t.s.CBovl, shown.CBovl);
    QCOMPARE(t.s.varovani, shown.varovani);
    t.editor.editing.pressUpDown(UpDownId::UDx, +1);
    // The arrow acts on the restored piece: its X goes from "-3.0" to "-2.9".
    QCOMPARE(t.cell(Col::XColumn, 2), "-2.9");
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
