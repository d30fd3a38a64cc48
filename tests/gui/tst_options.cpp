/*
 * Qt Test cases that each build their own WindowFixture and drive the main window's option
 * controls and piece table with synthetic clicks, pointer moves and wheel turns. The checks cover
 * geometry, stacking order, visibility, label texts and the fixture's state(). Each slot owns a
 * fresh fixture, so nothing carries over between tests. A `_data` slot adds columns and rows, and
 * QTest runs the matching body once per row, which reads the row with QFETCH. Tests that need the
 * option pictures click volby first, because it covers that area until clicked.
 */
#include "WindowFixture.h"

#include "PieceTableView.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

using namespace modulino;

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void optionControlsStandAtTheirPlaces_data();
    void optionControlsStandAtTheirPlaces();
    void overlappingControlsStackInOrder();
    void volbyCoversTheAreaUntilClicked();
    void cornerPicturesSwitchTheLibrary();
    void questionMarkTakesItsOwnClicks();
    void axisPanelChoosesTheConvention_data();
    void axisPanelChoosesTheConvention();
    void pointingAtATripodPreviewsItsConvention();
    void lettersOnTheTripodTakeNoClicks();
    void wheelEditsTheCurrentRowWithoutScrolling();
    void wheelReachesTheFocusedTableFromAnywhere();
    void wheelOverTheUnfocusedTableDoesNothing();
};

namespace {

// Builds a vertical-only angle delta, where 120 is one standard notch, with no pixel delta, no
// buttons, no scroll phase and no inversion. The global position comes from mapToGlobal so both
// coordinates agree. sendEvent delivers the event synchronously, so its effects can be checked as
// soon as the call returns.
void turnWheel(QWidget* widget, QPoint pos, int delta, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent wheel(pos, widget->mapToGlobal(pos), {}, {0, delta}, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// With the default null point, QTest::mouseClick presses and releases at the widget's centre.
void click(QWidget* widget, QPoint pos = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
}

} // namespace

// Image1 and Image2 share one rectangle because a click swaps which of the two is shown. ShXZY is
// five pixels larger than ImXZY and starts one pixel up and left of it, so it frames that picture.
void TestOptions::optionControlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Image1") << "Image1" << QRect(496, 352, 90, 90);
    QTest::newRow("Image2") << "Image2" << QRect(496, 352, 90, 90);
    QTest::newRow("Image3") << "Image3" << QRect(592, 360, 80, 80);
    QTest::newRow("lbBod") << "lbBod" << QRect(506, 400, 47, 37);
    QTest::newRow("bezvoleb") << "bezvoleb" << QRect(496, 446, 177, 24);
    QTest::newRow("poloha") << "poloha" << QRect(282, 344, 306, 105);
    QTest::newRow("volby") << "volby" << QRect(496, 344, 177, 126);
    QTest::newRow("ImXYZ") << "ImXYZ" << QRect(17, 11, 80, 80);
    QTest::newRow("ImXZY") << "ImXZY" << QRect(113, 11, 80, 80);
    QTest::newRow("ImYZX") << "ImYZX" << QRect(209, 11, 80, 80);
    QTest::newRow("ShXZY") << "ShXZY" << QRect(112, 10, 85, 85);
}

// The fixed checks below run again for every row. A failing QCOMPARE returns from the slot, so
// later checks are then skipped.
void TestOptions::optionControlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    WindowFixture f;
    auto* control = f.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);

    QCOMPARE(f.child("lbUp")->pos(), QPoint(624, 360));
    QCOMPARE(f.child("lbRight")->pos(), QPoint(656, 396));
    QCOMPARE(f.child("lbFront")->pos(), QPoint(593, 412));
    QCOMPARE(f.child<QLabel>("lbUp")->font().pixelSize(), 16);
    QCOMPARE(f.child<QLabel>("lbBod")->font().pixelSize(), 19);
    QCOMPARE(f.child("Label14")->geometry().topLeft(), QPoint(592, 344));
    QCOMPARE(f.child("Label14")->width(), 81);
}

void TestOptions::overlappingControlsStackInOrder() {
    WindowFixture f;
    // The level of a name is its index among the central widget's direct children.
    const QObjectList stack = f.window->centralWidget()->children(); // bottom to top
    const auto level = [&](const char* name) {
        return stack.indexOf(f.child<QObject>(name));
    };
    QVERIFY(level("SGDilky") < level("PHelp"));
    QVERIFY(level("PHelp") < level("poloha"));
    QVERIFY(level("poloha") < level("bezvoleb"));
    QVERIFY(level("bezvoleb") < level("volby"));
    // QVERIFY2 reports the graphic's name, so a failure shows which one is stacked too high.
    for (const char* graphic : {"Image1", "Image3", "lbBod", "lbUp", "Shape1", "varovani", "jmeno"})
        QVERIFY2(level(graphic) < level("SGDilky") && level(graphic) < level("Pridej"), graphic);
    QVERIFY(level("Image1") < level("lbBod")); // the question mark lies over the picture
    QVERIFY(level("Image3") < level("lbUp"));
}

// At start volby is shown and both poloha and lbBod are hidden beneath it.
void TestOptions::volbyCoversTheAreaUntilClicked() {
    WindowFixture f;
    auto* volby = f.child("volby");
    QVERIFY(volby->isVisible());
    QCOMPARE(volby->findChild<QLabel*>()->text(), QStringLiteral("Volby soustavy souřadnic"));
    QVERIFY(!f.child("poloha")->isVisible());
    QVERIFY(!f.child("lbBod")->isVisible());

    // One click hides volby and shows Image1. Image2 stays hidden, and the labels and the bezvoleb
    // button take their texts.
    click(volby);
    QVERIFY(!volby->isVisible());
    QVERIFY(f.child("Image1")->isVisible());
    QVERIFY(!f.child("Image2")->isVisible());
    QCOMPARE(f.child<QLabel>("lbUp")->text(), QStringLiteral("y"));
    QCOMPARE(f.child<QPushButton>("bezvoleb")->text(), QStringLiteral("Skrýt pokročilé volby"));
    QCOMPARE(f.child<QLabel>("Label14")->text(), QStringLiteral(" poloha os "));

    // Clicking bezvoleb brings the covering volby back.
    click(f.child("bezvoleb"));
    QVERIFY(volby->isVisible());
}

void TestOptions::cornerPicturesSwitchTheLibrary() {
    WindowFixture f;
    click(f.child("volby"));
    QCOMPARE(f.child("Image1")->toolTip(), QStringLiteral("Click"));
    // Clicking Image1 sets BackCornerMode and clears SceneSaved. It also swaps Image1 for Image2
    // and makes prototyp equal zalohan. Clicking Image2 later reverts to zaloha.
    click(f.child("Image1"));
    QVERIFY(f.state().BackCornerMode);
    QVERIFY(!f.state().SceneSaved);
    QVERIFY(!f.child("Image1")->isVisible());
    QVERIFY(f.child("Image2")->isVisible());
    QCOMPARE(f.state().prototyp, f.state().zalohan);

    // A press that is released outside the picture is no click.
    QTest::mousePress(f.child("Image2"), Qt::LeftButton, {}, {10, 10});
    // The release lands at x 200, outside the 90-pixel-wide picture.
    QTest::mouseRelease(f.child("Image2"), Qt::LeftButton, {}, {200, 10});
    QVERIFY(f.state().BackCornerMode);

    click(f.child("Image2"));
    QVERIFY(!f.state().BackCornerMode);
    QVERIFY(f.child("Image1")->isVisible());
    QCOMPARE(f.state().prototyp, f.state().zaloha);
}

void TestOptions::questionMarkTakesItsOwnClicks() {
    WindowFixture f;
    click(f.child("volby"));
    // The flag is set straight on the state, then refresh() carries it to the widgets.
    f.state().lbBodVisible = true;
    f.window->refresh();
    auto* questionMark = f.child<QLabel>("lbBod");
    QVERIFY(questionMark->isVisible());
    QCOMPARE(questionMark->text(), QStringLiteral("?"));
    // SceneSaved is set first, so the click's clearing of it can be seen.
    f.state().SceneSaved = true;
    click(questionMark);
    QVERIFY(!questionMark->isVisible());
    QVERIFY(!f.state().BackCornerMode); // the picture beneath saw nothing
    QVERIFY(!f.state().SceneSaved);     // the library in force changed
}

// Clicking a tripod picture or one of its letters picks the same order. The letters are the texts
// of lbUp, lbRight and lbFront read in that sequence.
void TestOptions::axisPanelChoosesTheConvention_data() {
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("letters"); // up, right, front
    QTest::newRow("xyz picture") << "ImXYZ" << 0 << "yxz";
    QTest::newRow("xyz front letter") << "Label18" << 0 << "yxz";
    QTest::newRow("xzy picture") << "ImXZY" << 1 << "zxy";
    QTest::newRow("xzy up letter") << "Label19" << 1 << "zxy";
    QTest::newRow("xzy front letter") << "Label15" << 1 << "zxy";
    QTest::newRow("yzx picture") << "ImYZX" << 2 << "zyx";
    QTest::newRow("yzx right letter") << "Label16" << 2 << "zyx";
}

void TestOptions::axisPanelChoosesTheConvention() {
    QFETCH(QString, clicked);
    QFETCH(int, order);
    QFETCH(QString, letters);
    WindowFixture f;
    click(f.child("volby"));
    // Image3 opens poloha and loses its tooltip while the panel is open.
    click(f.child("Image3"));
    auto* panel = f.child("poloha");
    QVERIFY(panel->isVisible());
    QVERIFY(f.child("Image3")->toolTip().isEmpty());
    click(f.child("Image3")); // already open: nothing
    QVERIFY(panel->isVisible());

    // SceneSaved stays true only for order 0, the order already in force at start.
    f.state().SceneSaved = true;
    click(f.window->findChild<QWidget*>(clicked));
    QCOMPARE(f.state().AxisOrder, order);
    QVERIFY(!panel->isVisible());
    QCOMPARE(f.state().SceneSaved, order == 0); // the convention in force again changes nothing
    QCOMPARE(f.child("Image3")->toolTip(), QStringLiteral("Click"));
    const QString shown = f.child<QLabel>("lbUp")->text() + f.child<QLabel>("lbRight")->text() +
                          f.child<QLabel>("lbFront")->text();
    QCOMPARE(shown, letters);
    // Frames are indexed by order. isVisibleTo(panel) is used because the panel is hidden by now,
    // and plain isVisible would be false for all three.
    const char* frames[] = {"ShXYZ", "ShXZY", "ShYZX"};
    for (int tag = 0; tag < 3; ++tag)
        QCOMPARE(f.child(frames[tag])->isVisibleTo(panel), tag == order);
}

void TestOptions::pointingAtATripodPreviewsItsConvention() {
    WindowFixture f;
    click(f.child("volby"));
    click(f.child("Image3"));
    // Hovering a tripod previews its order at once, while the panel stays open.
    movePointer(f.child("ImYZX"), {40, 40});
    QCOMPARE(f.state().AxisOrder, 2);
    QVERIFY(f.child("poloha")->isVisible());
    QVERIFY(f.child("ShYZX")->isVisible());
    QCOMPARE(f.child<QLabel>("lbRight")->text(), QStringLiteral("y"));

    movePointer(f.child("ImXZY"), {40, 40});
    QCOMPARE(f.state().AxisOrder, 1);
    // A button-less move sent straight to Label20 changes nothing, so AxisOrder keeps the last
    // preview.
    QMouseEvent overLetter(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.child("Label20"), &overLetter); // a letter of yzx: no preview
    QCOMPARE(f.state().AxisOrder, 1);
}

void TestOptions::lettersOnTheTripodTakeNoClicks() {
    WindowFixture f;
    click(f.child("volby"));
    // Every letter lies inside Image3's 80-pixel square; for example lbUp at 624,360 is within
    // 592..672 by 360..440. Clicks at 2,2 on the letters must not reach the picture and open
    // poloha.
    for (const char* name : {"lbUp", "lbRight", "lbFront"})
        click(f.child(name), {2, 2});
    QVERIFY(!f.state().polohaVisible);
    QVERIFY(!f.child("poloha")->isVisible());
}

// Thirty pieces make the table scrollable. Row numbers in state run one above the view's, so state
// row 3 is view row 2.
void TestOptions::wheelEditsTheCurrentRowWithoutScrolling() {
    WindowFixture f;
    QVERIFY(f.active);
    auto* table = f.child<PieceTableView>("SGDilky");
    for (int i = 0; i < 30; ++i)
        f.addPiece();
    f.window->editor().editing.selectRow(3);
    f.window->refresh();
    table->setFocus();
    table->verticalScrollBar()->setValue(0);

    QWidget* client = table->viewport();
    // View row 5 is state row 6. Wheeling over it edits the current row 3, and row 6 stays "0".
    const QPoint overRow6(280, table->rowViewportPosition(5) + 10);
    movePointer(client, overRow6); // the x column
    QCOMPARE(f.state().MouseColumn, PieceTable::XColumn);
    f.state().SceneSaved = true;
    // One notch adds 1, so "0" becomes "1.0". With Shift a notch adds 0.1, giving 1.1.
    turnWheel(client, overRow6, 120);
    QCOMPARE(f.cell(PieceTable::XColumn, 3), QStringLiteral("1.0"));
    QCOMPARE(f.cell(PieceTable::XColumn, 6), QStringLiteral("0"));
    turnWheel(client, overRow6, 120, Qt::ShiftModifier);
    QCOMPARE(f.cell(PieceTable::XColumn, 3), QStringLiteral("1.1"));
    // Two half notches of -60 add up to one notch, so 1.1 becomes 0.1. Then -360 is three notches,
    // so 0.1 becomes -2.9.
    turnWheel(client, overRow6, -60); // half a notch: nothing yet
    QCOMPARE(f.cell(PieceTable::XColumn, 3), QStringLiteral("1.1"));
    turnWheel(client, overRow6, -60);
    QCOMPARE(f.cell(PieceTable::XColumn, 3), QStringLiteral("0.1"));
    turnWheel(client, overRow6, -360);
    QCOMPARE(f.cell(PieceTable::XColumn, 3), QStringLiteral("-2.9"));

    // The scroll position and both current rows are unchanged, so the wheel only edited cells.
    QCOMPARE(table->verticalScrollBar()->value(), 0);
    QCOMPARE(f.state().SGDilky.currentRow(), 3);
    QCOMPARE(table->currentIndex().row(), 2);
    QVERIFY(!f.state().SceneSaved); // the wheel wrote cells
}

// Pointing at x 420 selects the controls column. The next wheel turns go to widgets elsewhere, yet
// they still edit the focused table's row 1.
void TestOptions::wheelReachesTheFocusedTableFromAnywhere() {
    WindowFixture f;
    QVERIFY(f.active);
    auto* table = f.child<PieceTableView>("SGDilky");
    f.addPiece();
    table->setFocus();
    movePointer(table->viewport(), {420, 10}); // the controls flag
    QCOMPARE(f.state().MouseColumn, PieceTable::ControlsColumn);
    turnWheel(f.child("Shape2"), {5, 5}, 120);
    // +120 gives "NE" and -120 gives "ANO" again. Tvar, although under the pointer, keeps its
    // selection.
    QCOMPARE(f.cell(PieceTable::ControlsColumn, 1), QStringLiteral("NE"));
    turnWheel(f.child("Tvar"), {5, 5}, -120);
    QCOMPARE(f.cell(PieceTable::ControlsColumn, 1), QStringLiteral("ANO"));
    QCOMPARE(f.state().Tvar.selected, 0); // the shape list under the pointer did not turn
}

// Pridej takes the focus away from the table. Neither the viewport nor the scroll bar may then
// react to the wheel.
void TestOptions::wheelOverTheUnfocusedTableDoesNothing() {
    WindowFixture f;
    QVERIFY(f.active);
    auto* table = f.child<PieceTableView>("SGDilky");
    for (int i = 0; i < 30; ++i)
        f.addPiece();
    f.child("Pridej")->setFocus();
    table->verticalScrollBar()->setValue(0);
    movePointer(table->viewport(), {280, 10});
    turnWheel(table->viewport(), {280, 10}, -240);
    turnWheel(table->verticalScrollBar(), {5, 50}, -240);
    QCOMPARE(f.cell(PieceTable::XColumn, 30), QStringLiteral("0"));
    QCOMPARE(table->verticalScrollBar()->value(), 0);
}

// QTEST_MAIN supplies main() with an application object. Including the .moc file is required
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
