// The editor's window and the viewer's window in one process under Xvfb: the view follows edits
// without F3, a click on a piece selects its row, a drag of its arrow moves it with undo, the
// view's palette edits the selected pieces and Ins over the view makes its piece; what a
// scene's script writes moves nothing, the view shows only the editor's file and closes with it.
#include "InProcessView.h"
#include "PaletteBar.h"
#include "ScenePage.h"
#include "ScreenPoints.h"
#include "ScriptedDialogs.h"
#include "TModulino.h"
#include "UpDownArrows.h"
#include "ViewerWindow.h"
#include "base/Colours.h"
#include "base/SceneFile.h"
#include "vrml/PieceBox.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>

using namespace modulino;

namespace {

// How long the page may take for what it is sure to do: beside other builds and tests on the same
// processors a scan or a load takes minutes where it takes a second on a quiet machine. The waits
// end as soon as their condition holds.
constexpr int Patience = 300'000;
// How long one answer of the page may take: it works in slices and answers between them, even
// while it builds a big world. A page silent this long is hung, and the test fails then instead of
// waiting out Patience for each question.
constexpr int AnswerPatience = 60'000;

// F3 shows the preview in a viewer window of this process, whose page is taken for hung only
// after AnswerPatience: its watchdog has tests of its own.
class ViewingDialogs : public ScriptedDialogs {
public:
    std::unique_ptr<view::ViewerWindow> viewer;

    void openInViewer(const QString& path) override {
        ScriptedDialogs::openInViewer(path);
        if (!viewer) {
            viewer = std::make_unique<view::ViewerWindow>(path, QStringLiteral(MODULINO_XITE_DIR));
            viewer->setGeometry(700, 0, 560, 480);
            if (auto* web = viewer->findChild<QWebEngineView*>())
                static_cast<view::ScenePage*>(web->page())->setLeastPatience(AnswerPatience);
            viewer->show();
        }
    }
};

// Counts the camera's flights (Shift+F3, a viewpoint bound) that end from now on: the camera has
// settled when the count rises.
const QString CountFlights = QStringLiteral(R"(
(() => {
   const navigation = X3D .getBrowser (document .querySelector ("x3d-canvas"))
                         .getActiveLayer () .getNavigationInfo ();
   window .flights = 0;
   navigation ._transitionComplete .addFieldCallback ("test", () => ++ window .flights);
   return [0];
})())");

// The outlines the view draws around selected pieces, [current piece's, other pieces']: the
// transforms among the children of root groups whose box of lines has the outline's colour.
const QString CountOutlines = QStringLiteral(R"(
(() => {
   const roots  = X3D .getBrowser (document .querySelector ("x3d-canvas")) .currentScene .rootNodes;
   const near   = (colour, [r, g, b]) => Math .hypot (colour .r - r, colour .g - g, colour .b - b) < 0.01;
   const counts = [0, 0];
   for (let i = 0; i < roots .length; ++ i) {
      if (roots [i] ?.getNodeTypeName () !== "Group")
         continue;
      const children = roots [i] .children;
      for (let j = 0; j < children .length; ++ j) {
         const colour = children [j] ?.children ?.[0] ?.appearance ?.material ?.emissiveColor;
         if (colour)
            [[1, 0, 0.8], [1, 0.55, 0]] .forEach ((outline, k) => counts [k] += near (colour, outline));
      }
   }
   return counts;
})())");

} // namespace

class TestLiveView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void followsWithoutF3();
    void pickSelectsRow();
    void hiddenPieceNotPicked();
    void dragMovesPiece_data();
    void dragMovesPiece();
    void dragSnapsAndInsAddsOnTop();
    void selectedPieceSlidesOntoTop();
    void paletteAndClicksInView();
    void sizeHandleMeetsNeighbour();
    void arrowLandsOnSceneTenth();
    void drawsPieces_data();
    void drawsPieces();
    void fallingMarked_data();
    void fallingMarked();
    void forgedLinesMoveNothing_data();
    void forgedLinesMoveNothing();
    void followsEditsWhileBiggerSceneLoads();
    void otherUsersFileNotShown();
    void fileNotWrittenByEditorNotShown();
    // The editor goes; the next test starts a new one.
    void closesWithEditor();
    void keysAndPlaceBesideEditor();
    void cleanupTestCase();

private:
    QWebEngineView* webView() const { return dialogs.viewer->findChild<QWebEngineView*>(); }
    view::ScenePage* page() const { return static_cast<view::ScenePage*>(webView()->page()); }
    bool waitShown();
    QStringList probe();
    QJsonArray evaluate(const QString& script, const char* what = "the page's answer");
    // Runs the scan until it finds its place, [x, y], or Patience ends.
    QJsonArray scanFor(const QString& scan, const char* what);
    // Runs `move` (a camera flight) and waits until the camera has settled.
    bool settleCamera(const std::function<void()>& move);
    void frameCurrentPiece();
    bool unitPiecesShown(int count, const QString& lastX);
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    QJsonArray stablePlace(const QString& scan);
    // The middle of the x arrow the view draws for a selected 1 × 1 × 1 piece at x 0 0.
    QPoint xArrowOfUnitPiece(double x);
    // Where the view shows a scene point, once the camera has stopped.
    QPoint onScreen(double x, double y, double z);
    QList<int> fallingPixels();
    void trigger(const char* action) {
        editor->findChild<QAction*>(QLatin1String(action))->trigger();
    }

    QTemporaryDir folder;
    int failedProbes = 0;
    ViewingDialogs dialogs;
    std::unique_ptr<TModulino> editor;
};

void TestLiveView::initTestCase() {
    QDir::setCurrent(folder.path());
    editor = std::make_unique<TModulino>(&dialogs);
    editor->show();
    Editor& core = editor->editor();
    core.editing.PridejClick();
    core.editing.PridejClick();
    core.editing.SGDilkySetEditText(PieceTable::XColumn, 2, QStringLiteral("5"));
    editor->refresh();
    trigger("Preview1"); // F3
    QVERIFY(dialogs.viewer);
    QVERIFY(waitShown());
}

void TestLiveView::cleanupTestCase() {
    editor.reset();
    dialogs.viewer.reset();
}

// Each wait below names what did not come when it times out.
bool TestLiveView::waitShown() {
    QSignalSpy shown(page(), &view::ScenePage::shown);
    if (shown.wait(Patience))
        return true;
    qWarning("timed out: the scene was not shown in the view");
    return false;
}

// A probe that comes while the page builds a scene may fail, and then the view shows the failure
// instead of the scene: nothing, counted in failedProbes.
QStringList TestLiveView::probe() {
    QSignalSpy probed(page(), &view::ScenePage::probed);
    QSignalSpy failed(page(), &view::ScenePage::failed);
    page()->probe();
    if (!QTest::qWaitFor([&] { return !probed.isEmpty() || !failed.isEmpty(); }, AnswerPatience))
        QTest::qFail("timed out: the page did not answer the probe", __FILE__, __LINE__);
    failedProbes += int(failed.count());
    return probed.isEmpty() ? QStringList() : probed.at(0).at(0).toStringList();
}

QJsonArray TestLiveView::evaluate(const QString& script, const char* what) {
    // An answer that comes after the wait has given up goes where no later question looks.
    const auto result = std::make_shared<std::optional<QJsonArray>>();
    page()->runJavaScript(script, [result](const QVariant& value) {
        *result = QJsonArray::fromVariantList(value.toList());
    });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, AnswerPatience))
        QTest::qFail(
            qPrintable(
                QStringLiteral("timed out: the page did not give %1").arg(QLatin1String(what))),
            __FILE__, __LINE__);
    return result->value_or(QJsonArray());
}

// A scan finds nothing while what it looks for is not yet drawn (the manipulators of a piece just
// selected, a scene still loading).
QJsonArray TestLiveView::scanFor(const QString& scan, const char* what) {
    QJsonArray found;
    const auto seen = [&] {
        return QTest::currentTestFailed() || (found = evaluate(scan, what)).size() == 2;
    };
    if (!QTest::qWaitFor(seen, Patience))
        qWarning("timed out: %s was not found in the view", what);
    return found;
}

bool TestLiveView::settleCamera(const std::function<void()>& move) {
    const QString flights = QStringLiteral("[window.flights]");
    // A flight asked for while the view takes a newer file of the scene may end unseen, in a world
    // or a document that is gone: counted anew and asked again after a while.
    constexpr int FlightPatience = 30'000;
    for (int waited = 0; waited < Patience && !QTest::currentTestFailed();
         waited += FlightPatience) {
        evaluate(CountFlights, "the count of camera flights");
        move();
        if (QTest::qWaitFor(
                [&] { return QTest::currentTestFailed() || evaluate(flights).at(0).toInt() > 0; },
                FlightPatience) &&
            !QTest::currentTestFailed())
            return true;
    }
    qWarning("timed out: the camera did not settle");
    return false;
}

// "Ukázat dílek" (Shift+F3) in the editor.
void TestLiveView::frameCurrentPiece() {
    QVERIFY(settleCamera([this] { trigger("UkazatDilek1"); }));
}

void TestLiveView::click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    QWidget* target = webView()->focusProxy();
    QTest::mousePress(target, button, keys, at);
    QTest::mouseRelease(target, button, keys, at, 50);
}

// An arrow click in the editor shows in the view without F3.
void TestLiveView::followsWithoutF3() {
    QCOMPARE(probe().value(1).section(QLatin1Char('\t'), 3, 3), QStringLiteral("5.000"));
    QTest::mouseClick(editor->findChild<UpDownArrows*>(QStringLiteral("UDx"))->upArrow(),
                      Qt::LeftButton);
    QVERIFY(waitShown());
    QCOMPARE(probe().value(1).section(QLatin1Char('\t'), 3, 3), QStringLiteral("5.100"));
    QCOMPARE(dialogs.viewed.size(), 1);
    QCOMPARE(dialogs.viewer->windowTitle(), QStringLiteral("Beze jména — Modulino"));
}

// A click on the body of the second piece, the one the view made anew for the edit above, makes
// its row current.
void TestLiveView::pickSelectsRow() {
    Editor& core = editor->editor();
    core.editing.selectRow(2);
    editor->refresh();
    frameCurrentPiece();
    core.editing.selectRow(1);
    editor->refresh();
    click(webView()->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(core.state.CurrentRow, 2, Patience);
    QCOMPARE(core.state.SGDilky.currentRow(), 2);

    // A Ctrl+click on the first row outlines both pieces: the first, now current, in magenta, the
    // second in orange. Other marks are root nodes of their own too: the outlines are counted by
    // their colours wherever they are.
    core.selection.SGDilkyToggleRow(1);
    editor->refresh();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(CountOutlines, "the outlines"), (QJsonArray{1, 1}),
                              Patience);
}

// A piece the editor hides is neither drawn nor picked in the view, nor framed; shown again, it is.
void TestLiveView::hiddenPieceNotPicked() {
    Editor& core = editor->editor();
    core.editing.selectRow(2);
    editor->refresh();
    frameCurrentPiece();
    core.editing.selectRow(1);
    editor->refresh();
    const QString scanned = QStringLiteral("[1]"); // answered once the page took what came before
    for (const bool hidden : {true, false}) {
        page()->hidePieces(hidden ? QList<int>{2} : QList<int>{});
        evaluate(scanned, "an answer after the hidden pieces");
        click(webView()->rect().center());
        if (hidden) {
            QTest::qWait(1500);
            QCOMPARE(core.state.CurrentRow, 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(core.state.CurrentRow, 2, Patience);
        }
    }
}

void TestLiveView::dragMovesPiece_data() {
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("group"); // the second piece selected too
    QTest::newRow("instances") << 2 << false;
    QTest::newRow("two selected") << 2 << true;
    QTest::newRow("stand-ins") << 60 << false; // a scene of more than 50 pieces loaded anew
}

// The first piece's x arrow dragged to the right moves the piece in the file, and the second with
// it when it is selected too; Ctrl+Z takes them back.
void TestLiveView::dragMovesPiece() {
    QFETCH(int, pieces);
    QFETCH(bool, group);
    Editor& core = editor->editor();
    if (core.state.SGDilky.rowCount() - 1 < pieces) {
        while (core.state.SGDilky.rowCount() - 1 < pieces)
            core.editing.PridejClick();
        core.selection.VybratVse1Click();
        core.group.TvarChange(0); // every line changes: the view loads the file anew
        editor->refresh();
        const auto allAlike = [&] {
            const QStringList lines = probe();
            return lines.size() == pieces && lines.last().section(QLatin1Char('\t'), 1, 1) ==
                                                 lines.first().section(QLatin1Char('\t'), 1, 1);
        };
        QTRY_VERIFY_WITH_TIMEOUT(allAlike(), Patience);
    }
    core.editing.selectRow(1);
    if (group)
        core.selection.selectRows({1, 2}, 1);
    editor->refresh();
    frameCurrentPiece();
    const double secondX = core.state.SGDilky.cell(PieceTable::XColumn, 2).toDouble();
    const QPoint from = xArrowOfUnitPiece(0);
    QWidget* target = webView()->focusProxy();
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(target, from + QPoint(8 * step, 0), 20);
    QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(80, 0), 50);

    // The dragged piece becomes current (among pieces made alike, the arrow in front may be
    // another's).
    QTRY_VERIFY_WITH_TIMEOUT(
        core.state.SGDilky.cell(PieceTable::XColumn, core.state.CurrentRow).toDouble() > 0,
        Patience);
    const int row = core.state.CurrentRow;
    const QString moved = core.state.SGDilky.cell(PieceTable::XColumn, row);
    if (group) {
        QCOMPARE(core.selection.selectedRows(), (std::vector<int>{1, 2}));
        QCOMPARE(qRound(10 * core.state.SGDilky.cell(PieceTable::XColumn, 2).toDouble()),
                 qRound(10 * (secondX + moved.toDouble())));
    }
    QVERIFY(!core.state.SceneSaved);
    QVERIFY(waitShown());
    QCOMPARE(probe().value(row - 1).section(QLatin1Char('\t'), 3, 3).toDouble(), moved.toDouble());

    trigger("Zpet1"); // Ctrl+Z
    QCOMPARE(core.state.SGDilky.cell(PieceTable::XColumn, row), QStringLiteral("0"));
    QCOMPARE(core.state.SGDilky.cell(PieceTable::XColumn, 2).toDouble(), secondX);
    QVERIFY(waitShown());
    QCOMPARE(probe().value(row - 1).section(QLatin1Char('\t'), 3, 3), QStringLiteral("0.000"));
}

// Lines a scene's script writes as the page's answers: a pick of the second piece and a drag of
// the first. window.forged counts them.
const QByteArray Forge = "function forge () { var tab = String.fromCharCode (9);"
                         " console.log ('modulino' + tab + JSON.stringify ({kind: 'picked', "
                         "piece: 2, ctrl: false}));"
                         " console.log ('modulino' + tab + JSON.stringify ({kind: 'dragged', "
                         "piece: 1, move: [5, 0, 0]}));"
                         " window.forged = (window.forged || 0) + 1; } ";

void TestLiveView::forgedLinesMoveNothing_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("click"); // on the view's background, away from every piece

    QTest::newRow("at load") << Forge + "function initialize () { forge (); }" << false;
    QTest::newRow("on the user's click")
        << Forge + "function initialize () { window.addEventListener ('pointerup', forge, true); }"
        << true;
    // Every answer the page itself writes after the click would turn into the drag.
    QTest::newRow("through the page's own answers")
        << QByteArray(
               "function initialize () { var drag = {kind: 'dragged', piece: 1, move: [5, 0, "
               "0]}; var text = JSON.stringify (drag);"
               " JSON.stringify = function () { return text; };"
               " Object.prototype.toJSON = function () { return drag; };"
               " window.addEventListener ('pointerup', function () { window.forged = 1;"
               " modulino.mark ([1], 1); modulino.probe (); }, true); }")
        << true;
}

// A scene's script writes the page's answers, on its own or right after the user's click: no
// piece moves and no row is picked in the editor.
void TestLiveView::forgedLinesMoveNothing() {
    QFETCH(QByteArray, script);
    QFETCH(bool, click);

    Editor& core = editor->editor();
    core.editing.selectRow(3);
    editor->refresh();
    const QByteArrayList library = core.state.prototyp;
    core.state.prototyp << "DEF Forger Script { url \"javascript: " + script + "\" }";
    editor->refresh();
    QVERIFY(waitShown());
    const int steps = core.state.history.stepCount();
    const QString x = core.state.SGDilky.cell(PieceTable::XColumn, 1);
    if (click) { // the middle button: the user's own click, which selects nothing
        QTest::qWait(500);
        this->click(QPoint(6, 6), Qt::MiddleButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("[window.forged || 0]")).at(0).toInt() > 0,
                             Patience);
    QTest::qWait(1000);
    QCOMPARE(core.state.CurrentRow, 3);
    QCOMPARE(core.state.SGDilky.cell(PieceTable::XColumn, 1), x);
    QCOMPARE(core.state.history.stepCount(), steps);
    core.state.prototyp = library;
    evaluate(QStringLiteral("[window.forged = 0]"));
}

// Another user's file, put where the user looks (a folder others may write), is not shown.
void TestLiveView::otherUsersFileNotShown() {
    if (geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QString planted = folder.filePath(QStringLiteral("planted.wrl"));
    QVERIFY(QFile::copy(editor->editor().session.preview.PreviewFileName, planted));
    QVERIFY(::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0); // nobody
    view::ViewerWindow window(planted, QStringLiteral(MODULINO_XITE_DIR));
    // The file is read on a thread of its own.
    const auto message = [&] {
        return qobject_cast<QLabel*>(window.findChild<QStackedWidget*>()->currentWidget());
    };
    QTRY_VERIFY(message());
    QVERIFY2(message()->text().contains(QStringLiteral("jinému uživateli")),
             qPrintable(message()->text()));
}

// A file put at the preview's name that the editor did not write is not shown: the view waits for
// the editor's word about its own.
void TestLiveView::fileNotWrittenByEditorNotShown() {
    const QString preview = editor->editor().session.preview.PreviewFileName;
    QFile current(preview);
    QVERIFY(current.open(QIODevice::ReadOnly));
    const QByteArray text = current.readAll();
    QVERIFY(text.contains("Dilek {"));
    QSignalSpy shown(page(), &view::ScenePage::shown);
    QSaveFile planted(preview);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write(text.left(text.indexOf("Dilek {")) + "Dilek { }\r\n");
    QVERIFY(planted.commit());
    QTest::qWait(2000);
    QCOMPARE(shown.count(), 0);
}

// A move of the pointer, with the left button held unless told otherwise, as the window system
// delivers it.
void dragTo(QWidget* target, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::qWait(30);
}

// The view's pixel nearest to a scene point on a piece's top face (y given), as [x, y].
QString topFaceScan(double x, double y, double z) {
    return QStringLiteral(R"(
(() => {
   const canvas  = document .querySelector ("x3d-canvas");
   const browser = X3D .getBrowser (canvas);
   const rect    = canvas .getBoundingClientRect ();
   let best = [ ], nearest = Infinity;
   // Coarsely over the view, then finely around the best place.
   const scan = (left, right, low, high, step) => {
      for (let cy = Math .max (1, low); cy < Math .min (rect .height, high); cy += step)
         for (let cx = Math .max (1, left); cx < Math .min (rect .width, right); cx += step) {
            if (!browser .touch (cx, rect .height - cy))
               continue;
            const hit = browser .getHit ();
            const p   = hit .viewMatrix .copy () .inverse () .multVecMatrix (hit .point .copy ());
            const d   = Math .hypot (p .x - %1, p .z - %3);
            if (Math .abs (p .y - %2) < 0.05 && d < nearest) {
               nearest = d;
               best = [cx, cy];
            }
         }
   };
   scan (0, rect .width, 0, rect .height, 12);
   if (best .length)
      scan (best [0] - 12, best [0] + 12, best [1] - 12, best [1] + 12, 2);
   return best;
})())")
        .arg(x)
        .arg(y)
        .arg(z);
}

// A new scene of `count` unit pieces, the last at x = lastX, the first current: true once the
// view shows them and the camera has framed the first.
bool TestLiveView::unitPiecesShown(int count, const QString& lastX) {
    Editor& core = editor->editor();
    core.selection.VybratVse1Click();
    core.group.DelClick();
    for (int i = 0; i < count; ++i)
        core.editing.PridejClick();
    if (!core.editing.SGDilkySetEditText(PieceTable::XColumn, count, lastX))
        return false;
    core.editing.selectRow(1);
    editor->refresh();
    const QString shown = QStringLiteral("\t%1\t").arg(lastX.toDouble(), 0, 'f', 3);
    // Each try reads the probe once: the view may change between two reads.
    const auto shownNow = [&] {
        if (QTest::currentTestFailed())
            return true;
        const QStringList lines = probe();
        return lines.size() == count && lines.at(count - 1).contains(shown);
    };
    if (!QTest::qWaitFor(shownNow, Patience) || QTest::currentTestFailed())
        return false;
    frameCurrentPiece();
    return true;
}

// The first piece's x arrow dragged towards the second stops with its face on the second's: the
// status bar says it touches it, the editor takes 0.6 exactly. Ins over the second's top adds a
// piece centred on it, as one step.
void TestLiveView::dragSnapsAndInsAddsOnTop() {
    Editor& core = editor->editor();
    QVERIFY(unitPiecesShown(2, QStringLiteral("1.6")));

    const QPoint from = xArrowOfUnitPiece(0);
    QWidget* target = webView()->focusProxy();
    const QString touches = core.state.texts.placing.DragTouches.arg(2);
    evaluate(QStringLiteral(
        "[window.addEventListener('pointermove', e => window.pm = (window.pm||0)+1, true), "
        "window.addEventListener('mousemove', e => window.mm = (window.mm||0)+1, true), "
        "document.querySelector('x3d-canvas').addEventListener('pointermove', e => window.cpm = "
        "(window.cpm||0)+1, true)]"));
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QPoint at = from;
    const int movesBefore = evaluate(QStringLiteral("[window.pm || 0]")).at(0).toInt();
    for (int step = 1;
         step <= 150 && !dialogs.viewer->statusBar()->currentMessage().contains(touches); ++step) {
        at = from + QPoint(2 * step, 0);
        dragTo(target, at);
        // The status follows each move only once the page has taken it.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return QTest::currentTestFailed() ||
                                evaluate(QStringLiteral("[window.pm || 0]")).at(0).toInt() >=
                                    movesBefore + step;
                     },
                     Patience) &&
                     !QTest::currentTestFailed(),
                 "timed out: the page did not take a move of the drag");
    }
    QVERIFY2(dialogs.viewer->statusBar()->currentMessage().contains(touches),
             qPrintable(dialogs.viewer->statusBar()->currentMessage()));
    QTest::mouseRelease(target, Qt::LeftButton, {}, at, 50);
    QTRY_COMPARE_WITH_TIMEOUT(core.state.SGDilky.cell(PieceTable::XColumn, 1),
                              QStringLiteral("0.6"), Patience);
    QVERIFY(waitShown());

    // "Shora", after the view's own: from above, the top faces whole.
    QVERIFY(settleCamera([this] { page()->bindViewpoint(4); }));
    const QJsonArray top = scanFor(topFaceScan(2.1, 1, 0.5), "the second piece's top face");
    QCOMPARE(top.size(), 2);
    const QPoint over(top[0].toInt(), top[1].toInt());
    dragTo(target, over, Qt::NoButton);
    QCursor::setPos(target->mapToGlobal(over));
    QTRY_VERIFY(webView()->rect().contains(webView()->mapFromGlobal(QCursor::pos())));
    const int steps = core.state.history.stepCount();
    for (QAction* action : dialogs.viewer->actions())
        if (action->shortcut() == QKeySequence(Qt::Key_Insert))
            action->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(core.state.SGDilky.rowCount(), 4, Patience);
    QCOMPARE(core.state.CurrentRow, 3);
    QCOMPARE(core.state.history.stepCount(), steps + 1);
    QStringList position;
    for (int column = PieceTable::XColumn; column <= PieceTable::ZColumn; ++column)
        position << QString::number(core.state.SGDilky.cell(column, 3).toDouble());
    QCOMPARE(position.join(u' '), QStringLiteral("1.6 1 0"));
}

// The first piece, selected, pressed on its top and moved over the third's top (seen from above,
// where the last test left the camera) comes to rest on it, centred.
void TestLiveView::selectedPieceSlidesOntoTop() {
    Editor& core = editor->editor();
    QSignalSpy marked(page(), &view::ScenePage::marked);
    core.editing.selectRow(1);
    editor->refresh();
    QVERIFY2(QTest::qWaitFor([&] { return !marked.isEmpty() && marked.last().at(0).toInt() == 1; },
                             Patience),
             "timed out: the view did not mark the first piece");
    const QJsonArray from = scanFor(topFaceScan(1.1, 1, 0.5), "the first piece's top face");
    const QJsonArray to = scanFor(topFaceScan(2.1, 2, 0.5), "the third piece's top face");
    QCOMPARE(from.size(), 2);
    QCOMPARE(to.size(), 2);
    const QPoint start(from[0].toInt(), from[1].toInt());
    const QPoint end(to[0].toInt(), to[1].toInt());
    QWidget* target = webView()->focusProxy();
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        dragTo(target, start + (end - start) * step / 10);
    QTest::qWait(200);
    QTest::mouseRelease(target, Qt::LeftButton, {}, end, 50);
    const auto position = [&] {
        QStringList cells;
        for (int column = PieceTable::XColumn; column <= PieceTable::ZColumn; ++column)
            cells << QString::number(core.state.SGDilky.cell(column, 1).toDouble());
        return cells.join(u' ');
    };
    QTRY_COMPARE_WITH_TIMEOUT(position(), QStringLiteral("1.6 2 0"), Patience);
}

// The view's palette bar recolours the two pieces selected, and key 3 gives them the third shape,
// each as one step; a Shift+click on a piece makes it current beside them, a click on the sky
// leaves nothing selected, and Ins over the first piece's top makes the palette's piece there.
void TestLiveView::paletteAndClicksInView() {
    Editor& core = editor->editor();
    const PieceTable& table = core.state.SGDilky;
    view::ViewerWindow* viewer = dialogs.viewer.get();
    core.selection.selectRows({2, 3}, 2);
    editor->refresh();
    viewer->findChild<QAction*>(QStringLiteral("paletteShown"))->setChecked(true);
    auto* bar = viewer->findChild<PaletteBar*>();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isEnabled(), Patience);
    const int steps = core.state.history.stepCount();
    QTest::mouseClick(
        bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("PaletaBarva2"))),
        Qt::LeftButton);
    const QString red = colourText(rgb(204, 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(table.cell(PieceTable::ColourColumn, 3), red, Patience);
    QCOMPARE(table.cell(PieceTable::ColourColumn, 2), red);
    QCOMPARE(table.cell(PieceTable::ColourColumn, 1), colourText(White));
    QCOMPARE(core.state.history.stepCount(), steps + 1);

    viewer->activateWindow();
    webView()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(webView()->focusProxy()->hasFocus(), Patience);
    QTest::keyClick(webView()->focusProxy(), Qt::Key_3);
    const QString cylinder = core.state.Tvar.items[2];
    QTRY_COMPARE_WITH_TIMEOUT(table.cell(PieceTable::ShapeColumn, 3), cylinder, Patience);
    QCOMPARE(table.cell(PieceTable::ShapeColumn, 2), cylinder);
    QCOMPARE(core.state.history.stepCount(), steps + 2);
    // The view shows the new shape before it is clicked: a click while it builds pieces anew
    // finds none.
    QTRY_COMPARE_WITH_TIMEOUT(probe().value(2).section(QLatin1Char('\t'), 2, 2),
                              QStringLiteral("Cylinder"), Patience);

    const QJsonArray top = scanFor(topFaceScan(2.1, 3, 0.5), "the first piece's top face");
    QCOMPARE(top.size(), 2);
    const QPoint over(top[0].toInt(), top[1].toInt());
    click(over, Qt::LeftButton, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(table.currentRow(), 1, Patience);
    QCOMPARE(core.selection.selectedRows(), (std::vector<int>{1, 2, 3}));
    click(QPoint(6, 6));
    QTRY_COMPARE_WITH_TIMEOUT(table.currentRow(), 0, Patience);
    QVERIFY(core.selection.selectedRows().empty());

    // Ins asks the page where the pointer is only once the page has taken the pointer's move.
    QWidget* target = webView()->focusProxy();
    evaluate(QStringLiteral("[window.addEventListener('pointermove', e => window.lastMove = "
                            "[e.clientX, e.clientY], true)]"));
    dragTo(target, over, Qt::NoButton);
    QCursor::setPos(target->mapToGlobal(over));
    QTRY_VERIFY(webView()->rect().contains(webView()->mapFromGlobal(QCursor::pos())));
    const auto movedThere = [&] {
        if (QTest::currentTestFailed())
            return true;
        const QJsonArray at = evaluate(QStringLiteral("window.lastMove || []"));
        return at.size() == 2 &&
               std::hypot(at[0].toDouble() - over.x(), at[1].toDouble() - over.y()) < 2;
    };
    QVERIFY2(QTest::qWaitFor(movedThere, Patience) && !QTest::currentTestFailed(),
             "timed out: the page did not take the move");
    for (QAction* action : viewer->actions())
        if (action->shortcut() == QKeySequence(Qt::Key_Insert))
            action->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(table.rowCount(), 5, Patience);
    QCOMPARE(table.cell(PieceTable::ShapeColumn, 4), cylinder);
    QCOMPARE(table.cell(PieceTable::ColourColumn, 4), red);
    QCOMPARE(table.cell(PieceTable::YColumn, 4).toDouble(), 3.0);
}

// Where the view shows a scene point, and how it moves for a unit along x, y and z: [x, y, then
// two pixels for each axis], by the viewpoint's own matrix and field of view (which follows the
// camera at the next frame: see stablePlace).
QString screenPointScan(double x, double y, double z) {
    QJsonArray points;
    points.append(QJsonArray{x, y, z});
    return screenPointsScan(points);
}

// The scan's answer once two in a row, a frame apart, agree: the camera has stopped.
QJsonArray TestLiveView::stablePlace(const QString& scan) {
    QJsonArray last, now;
    const bool stable = QTest::qWaitFor(
        [&] {
            last = std::exchange(now, evaluate(scan, "a place in the view").at(0).toArray());
            QTest::qWait(100);
            return QTest::currentTestFailed() || (now.size() == 8 && now == last);
        },
        Patience);
    if (!stable)
        qWarning("timed out: the camera did not stop");
    return now;
}

QPoint TestLiveView::xArrowOfUnitPiece(double x) {
    // The front-corner library's unit piece reaches from z = 0 to 1: its +x face's middle.
    const QJsonArray face = stablePlace(screenPointScan(x + 1, 0.5, 0.5));
    const QPointF unit(face.at(2).toDouble(), face.at(3).toDouble());
    const double perUnit = std::hypot(unit.x(), unit.y());
    if (face.size() != 4 || perUnit < 20)
        qWarning("the x axis points at the viewer");
    return (QPointF(face.at(0).toDouble(), face.at(1).toDouble()) + unit / perUnit * 50).toPoint();
}

// The first piece's +x size handle, drawn over the view, dragged towards the second piece until
// its face meets the second's: the status bar says the size as it goes, the editor takes 1.6
// exactly, the second piece and the position stay, and Ctrl+Z takes it back.
void TestLiveView::sizeHandleMeetsNeighbour() {
    Editor& core = editor->editor();
    QVERIFY(unitPiecesShown(2, QStringLiteral("1.6")));

    // The front-corner library's unit piece reaches from z = 0 to 1: its +x face's middle.
    const QJsonArray handle = stablePlace(screenPointScan(1, 0.5, 0.5));
    QCOMPARE(handle.size(), 8);
    const QPointF from(handle[0].toDouble(), handle[1].toDouble());
    const QPointF unit(handle[2].toDouble(), handle[3].toDouble());
    QVERIFY2(std::hypot(unit.x(), unit.y()) > 20, "the x axis points at the viewer");
    const QPointF step = unit / std::hypot(unit.x(), unit.y()) * 2;
    QWidget* target = webView()->focusProxy();
    const int steps = core.state.history.stepCount();
    const QString sized = QStringLiteral("rx 1.6 ");
    const QString camera = QStringLiteral(
        "(() => { const v = X3D.getBrowser(document.querySelector('x3d-canvas')).getActiveLayer()"
        ".getViewpoint(); return [v._positionOffset.toString() + v._orientationOffset]; })()");
    const QJsonArray cameraBefore = evaluate(camera, "the camera");
    QTest::mousePress(target, Qt::LeftButton, {}, from.toPoint());
    QPoint at = from.toPoint();
    for (int n = 1; n <= 200 && !dialogs.viewer->statusBar()->currentMessage().contains(sized);
         ++n) {
        at = (from + step * n).toPoint();
        dragTo(target, at);
        QTest::qWait(20);
    }
    QVERIFY2(dialogs.viewer->statusBar()->currentMessage().contains(sized),
             qPrintable(dialogs.viewer->statusBar()->currentMessage()));
    QTest::mouseRelease(target, Qt::LeftButton, {}, at, 50);
    QCOMPARE(evaluate(camera, "the camera"), cameraBefore); // the press did not turn it
    QTRY_COMPARE_WITH_TIMEOUT(core.state.SGDilky.cell(PieceTable::RxColumn, 1),
                              QStringLiteral("1.6"), Patience);
    QCOMPARE(core.state.SGDilky.cell(PieceTable::XColumn, 1), QStringLiteral("0"));
    QCOMPARE(core.state.SGDilky.cell(PieceTable::RxColumn, 2), QStringLiteral("1"));
    QCOMPARE(core.state.history.stepCount(), steps + 1);
    trigger("Zpet1"); // Ctrl+Z
    QCOMPARE(core.state.SGDilky.cell(PieceTable::RxColumn, 1), QStringLiteral("1"));
}

// The page's own x arrow of a piece at x = 0.85, dragged left by 0.07: the piece lands on the
// scene's tenth, 0.8, not on 0.75.
void TestLiveView::arrowLandsOnSceneTenth() {
    Editor& core = editor->editor();
    QVERIFY(unitPiecesShown(1, QStringLiteral("0.85")));

    const QJsonArray face = stablePlace(screenPointScan(1.85, 0.5, 0.5));
    QCOMPARE(face.size(), 8);
    const QPointF unit(face[2].toDouble(), face[3].toDouble());
    const double perUnit = std::hypot(unit.x(), unit.y());
    const QPointF along = unit / perUnit;
    const QPoint from = xArrowOfUnitPiece(0.85);
    QWidget* target = webView()->focusProxy();
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QPoint at = from;
    for (int n = 1; n <= 7; ++n) {
        at = (QPointF(from) - along * (perUnit * 0.01 * n)).toPoint();
        dragTo(target, at);
    }
    QTest::qWait(200);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at, 50);
    QTRY_COMPARE_WITH_TIMEOUT(core.state.SGDilky.cell(PieceTable::XColumn, 1),
                              QStringLiteral("0.8"), Patience);
}

QPoint TestLiveView::onScreen(double x, double y, double z) {
    const QJsonArray place = stablePlace(screenPointScan(x, y, z));
    return QPointF(place.at(0).toDouble(), place.at(1).toDouble()).toPoint();
}

// Drawing on (the view's button): a drag from one scene point to another on the floor, a top or a
// side face makes a piece of the palette's shape there, as one step; a cube keeps equal sides, the
// corner lands on a neighbour's face within a few pixels, and a drag narrower than a tenth makes
// nothing. Each piece made is undone for the next row.
void TestLiveView::drawsPieces_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<double>>("from"); // scene points, the drag's ends
    QTest::addColumn<QList<double>>("to");
    QTest::addColumn<QString>("box"); // the new piece's box: its lowest corner and its size
    QTest::newRow("floor, cuboid")
        << 1 << QList{0.2, 0.0, 1.3} << QList{1.0, 0.0, 1.8} << "0.2 0 1.3 0.8 1 0.5";
    QTest::newRow("top, cube") << 0 << QList{0.2, 1.0, 0.2} << QList{0.8, 1.0, 0.5}
                               << "0.2 1 0.2 0.6 0.6 0.6";
    QTest::newRow("side, cone") << 3 << QList{1.9, 0.2, 1.0} << QList{2.4, 0.7, 1.0}
                                << "1.9 0.2 1 0.5 0.5 1";
    QTest::newRow("snapped to a face")
        << 1 << QList{0.2, 0.0, 1.3} << QList{1.66, 0.0, 1.8} << "0.2 0 1.3 1.45 1 0.5";
    QTest::newRow("narrower than a tenth")
        << 1 << QList{0.2, 0.0, 1.3} << QList{0.23, 0.0, 1.8} << "";
}

void TestLiveView::drawsPieces() {
    QFETCH(int, shape);
    QFETCH(QList<double>, from);
    QFETCH(QList<double>, to);
    QFETCH(QString, box);
    Editor& core = editor->editor();
    const PieceTable& table = core.state.SGDilky;
    view::ViewerWindow* viewer = dialogs.viewer.get();
    if (table.rowCount() != 3 || table.cell(PieceTable::XColumn, 2) != QStringLiteral("1.65"))
        QVERIFY(unitPiecesShown(2, QStringLiteral("1.65")));
    const bool side = QByteArray(QTest::currentDataTag()) == "side, cone";
    // A side is drawn on as seen from the front ("Pohled"), the rest from above ("Shora"), where
    // the earlier tests leave the camera and no side shows.
    const auto lookFrom = [&](int viewpoint, int row) {
        QVERIFY(settleCamera([&] { page()->bindViewpoint(viewpoint); }));
        core.editing.selectRow(row);
        editor->refresh();
        frameCurrentPiece();
    };
    if (side)
        lookFrom(1, 2);
    auto* drawing = viewer->findChild<QAction*>(QStringLiteral("drawing"));
    QTRY_VERIFY_WITH_TIMEOUT(drawing->isEnabled(), Patience);
    if (!drawing->isChecked()) {
        auto* bar = qobject_cast<QToolBar*>(drawing->associatedObjects().value(0));
        QVERIFY(bar);
        QTest::mouseClick(bar->widgetForAction(drawing), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(drawing->isChecked(), Patience);
        QVERIFY(editor->findChild<QAction*>(QStringLiteral("Kreslit1"))->isChecked());
        QVERIFY(viewer->findChild<QLabel*>(QStringLiteral("drawingOn"))->isVisible());
    }
    core.selection.clearSelection();
    core.paletteEditing.shapeClicked(shape);
    editor->refresh();

    const QPoint start = onScreen(from[0], from[1], from[2]);
    const QPoint end = onScreen(to[0], to[1], to[2]);
    QVERIFY(webView()->rect().contains(start) && webView()->rect().contains(end));
    QWidget* target = webView()->focusProxy();
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        dragTo(target, start + (end - start) * step / 10);
    const QStringList sizes = box.split(u' ').mid(3);
    if (!box.isEmpty()) {
        // The status bar says the size, to a screen reader too, once the page took the last move.
        const QString said =
            QStringLiteral("rx %1  ry %2  rz %3").arg(sizes[0], sizes[1], sizes[2]);
        QTRY_VERIFY2_WITH_TIMEOUT(viewer->statusBar()->currentMessage().contains(said),
                                  qPrintable(viewer->statusBar()->currentMessage()), Patience);
    } else {
        QTest::qWait(1000);
    }
    QTest::mouseRelease(target, Qt::LeftButton, {}, end, 50);
    if (box.isEmpty()) {
        QTest::qWait(1000);
        QCOMPARE(table.rowCount(), 3);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(table.rowCount(), 4, Patience);
    QCOMPARE(table.currentRow(), 3);
    QCOMPARE(table.cell(PieceTable::ShapeColumn, 3), core.state.Tvar.items[shape]);
    const auto place = piecePlace(table.row(3), core.state.AxisOrder, core.state.BackCornerMode);
    QVERIFY(place);
    QStringList drawn;
    for (int axis = 0; axis < 3; ++axis)
        drawn << QString::number(place->box.min[std::size_t(axis)] / 100.0);
    for (int axis = 0; axis < 3; ++axis)
        drawn << QString::number(place->box.extent(axis) / 100.0);
    QCOMPARE(drawn.join(u' '), box);
    trigger("Zpet1"); // one Ctrl+Z takes it all away
    QCOMPARE(table.rowCount(), 3);
    if (side) {
        lookFrom(4, 1);
        // Esc in the view ends drawing, here and in the editor.
        viewer->activateWindow();
        webView()->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(target->hasFocus(), Patience);
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!drawing->isChecked(), Patience);
        QVERIFY(!editor->findChild<QAction*>(QStringLiteral("Kreslit1"))->isChecked());
    }
}

void TestLiveView::fallingMarked_data() {
    QTest::addColumn<int>("under"); // the lower piece's shape, as the shape list counts
    QTest::addColumn<QString>("x"); // the cube on it
    QTest::addColumn<bool>("falls");
    // It would drop: the arrow beside it, not under it in the ball.
    QTest::newRow("a cube on a ball falls") << 4 << QStringLiteral("0") << true;
    QTest::newRow("a cube on a cube stands") << 0 << QStringLiteral("0") << false;
    QTest::newRow("a cube past the edge tips over") << 0 << QStringLiteral("0.7") << true;
}

// F5 ("Stojí to?") outlines a piece that would fall in the view, in yellow, with its arrow, seen
// around the selection's outline of the current piece; a piece that stands is not marked.
void TestLiveView::fallingMarked() {
    QFETCH(int, under);
    QFETCH(QString, x);
    QFETCH(bool, falls);
    Editor& core = editor->editor();
    // Drawing, left on by the rows before, is not what this looks at.
    if (auto* drawing = editor->findChild<QAction*>(QStringLiteral("Kreslit1"));
        drawing->isChecked())
        drawing->trigger();
    QVERIFY(unitPiecesShown(2, QStringLiteral("0")));
    core.editing.TvarChange(under);
    core.editing.selectRow(2);
    QVERIFY(core.editing.SGDilkySetEditText(PieceTable::YColumn, 2, QStringLiteral("1")));
    QVERIFY(core.editing.SGDilkySetEditText(PieceTable::XColumn, 2, x));
    editor->refresh();
    // Each edit above may reach the view on its own: the camera frames the last, which holds all.
    const QString upperCorner =
        QStringLiteral("\t%1\t%2\t").arg(x.toDouble(), 0, 'f', 3).arg(1.0, 0, 'f', 3);
    QStringList lines;
    const auto editsShown = [&] {
        lines = probe();
        return QTest::currentTestFailed() ||
               (lines.size() == 2 && lines.at(1).contains(upperCorner));
    };
    QVERIFY2(QTest::qWaitFor(editsShown, Patience) && !QTest::currentTestFailed(),
             qPrintable(QStringLiteral("timed out: the view showed %1").arg(lines.join(u'|'))));
    QVERIFY(settleCamera([this] { page()->goHome(); })); // from the front right, above
    frameCurrentPiece();
    trigger("StojiTo1"); // F5
    QCOMPARE(core.standing.marks().empty(), !falls);
    QList<int> pixels;
    int pictures = 0;
    const auto marked = [&] {
        // The first row of a whole run has met a camera that Home and "Ukázat dílek" did not
        // move at first; framed again now and then, the marks come into sight.
        if (++pictures % 10 == 0 && settleCamera([this] { page()->goHome(); }))
            frameCurrentPiece();
        pixels = fallingPixels();
        const bool outlined = pixels.value(0) - pixels.value(1) > 400,
                   arrow = pixels.value(1) > 100;
        return QTest::currentTestFailed() || (falls ? outlined && arrow : pixels.value(0) < 10);
    };
    QVERIFY2(QTest::qWaitFor(marked, Patience) && !QTest::currentTestFailed(),
             qPrintable(QStringLiteral("timed out: the view's yellow marks stayed at %1 pixels, "
                                       "%2 of the arrow")
                            .arg(pixels.value(0))
                            .arg(pixels.value(1))));
}

// The yellow of the marks of pieces that would fall, in a picture of the view as it stands:
// [its pixels, those of the arrow], the arrow's being those amid yellow on every side (the
// outline's lines are thinner). A unit cube's outline takes about a thousand at this size.
QList<int> TestLiveView::fallingPixels() {
    QSignalSpy pictured(page(), &view::ScenePage::pictured);
    page()->takePicture(QJsonObject{{QStringLiteral("width"), 480},
                                    {QStringLiteral("height"), 360},
                                    {QStringLiteral("resize"), true}});
    if (!pictured.wait(AnswerPatience)) {
        QTest::qFail("timed out: the page took no picture", __FILE__, __LINE__);
        return {};
    }
    const QImage image = QImage::fromData(pictured.at(0).at(0).toByteArray());
    const auto yellow = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() > 160 && c.green() < 240 && c.blue() < 80;
    };
    int all = 0, amid = 0;
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) {
            if (!yellow(x, y))
                continue;
            ++all;
            amid += yellow(x - 1, y) && yellow(x + 1, y) && yellow(x, y - 1) && yellow(x, y + 1) &&
                    yellow(x - 1, y - 1) && yellow(x + 1, y + 1);
        }
    return {all, amid};
}

// When the editor is gone its view closes.
void TestLiveView::closesWithEditor() {
    QVERIFY(dialogs.viewer->isVisible());
    editor.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!dialogs.viewer->isVisible(), Patience);
}

namespace {

// The preview's scene with its piece lines replaced by count copies of its last one, placed along
// a diagonal.
QByteArray sceneOfPieces(const QString& preview, int count) {
    QFile file(preview);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = file.readAll().split('\n');
    while (!lines.isEmpty() && !lines.last().startsWith("Dilek {"))
        lines.removeLast();
    const QByteArray piece = lines.value(lines.size() - 1);
    lines.removeIf([](const QByteArray& line) { return line.startsWith("Dilek {"); });
    const qsizetype at = piece.indexOf(" poloha ") + 8;
    const qsizetype end = piece.indexOf(" tvar ");
    for (int i = 0; i < count; ++i) {
        const QByteArray place = QByteArray::number((i % 400 - 200) / 10.0, 'f', 1);
        lines << piece.left(at) + place + ' ' + place + " 0" + piece.mid(end);
    }
    return lines.join('\n') + '\n';
}

} // namespace

// Another scene opened while the view shows a smaller one, arrow clicks while it loads and after
// it, every piece selected and moved: the view shows the last state of the file, and nothing
// failed on the way.
void TestLiveView::followsEditsWhileBiggerSceneLoads() {
    Editor& core = editor->editor();
    const QString preview = dialogs.viewed.last();
    QSignalSpy failed(page(), &view::ScenePage::failed);
    const int failedBefore = failedProbes;
    // A probe while the page builds a scene may fail: the editor then writes the file again, for
    // the view to show it.
    const auto probeShown = [&] {
        const int failures = failedProbes;
        const QStringList lines = probe();
        if (failedProbes > failures)
            core.preview.rewrite();
        return lines;
    };
    const auto open = [&](int pieces) {
        const QString path = folder.filePath(QStringLiteral("pieces%1.wrl").arg(pieces));
        QVERIFY(writeWholeFile(path, sceneOfPieces(preview, pieces)).isEmpty());
        core.state.markSaved();
        editor->openFile(path);
        QCOMPARE(core.state.SGDilky.rowCount() - 1, pieces);
    };
    QWidget* upArrow = editor->findChild<UpDownArrows*>(QStringLiteral("UDx"))->upArrow();
    const auto clickUp = [&](int times) {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(upArrow, Qt::LeftButton);
            QTest::qWait(250);
        }
    };

    open(100);
    QTRY_COMPARE_WITH_TIMEOUT(probeShown().size(), 100, Patience);
    open(1000);
    core.editing.selectRow(500);
    editor->refresh();
    clickUp(12);
    core.selection.VybratVse1Click();
    editor->refresh();
    clickUp(3);

    // Every piece moved by 0.3, the one of row 500 (0.1 to the right of row 499) by 1.2 before.
    const auto tableX = [&](int row) {
        return core.state.SGDilky.cell(PieceTable::XColumn, row).toDouble();
    };
    QCOMPARE(tableX(500), tableX(499) + 1.3);
    const auto showsTable = [&] {
        const QStringList lines = probeShown();
        if (lines.size() != 1000)
            return false;
        for (int row : {1, 499, 500, 1000}) {
            if (qAbs(lines[row - 1].section(QLatin1Char('\t'), 3, 3).toDouble() - tableX(row)) >
                5e-4)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsTable(), Patience);
    QCOMPARE(failed.count(), failedProbes - failedBefore);
    core.state.markSaved();
}

// A new editor's view opens beside it on its screen; Ctrl+Z pressed in the view undoes an arrow
// click made in the editor; a view the user moved opens there again at the next F3.
void TestLiveView::keysAndPlaceBesideEditor() {
    dialogs.viewer.reset();
    editor = std::make_unique<TModulino>(&dialogs);
    editor->show();
    Editor& core = editor->editor();
    core.editing.PridejClick();
    editor->refresh();
    trigger("Preview1"); // F3
    QVERIFY(waitShown());
    view::ViewerWindow* viewer = dialogs.viewer.get();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->frameGeometry().intersects(editor->frameGeometry()),
                             Patience);
    QVERIFY(editor->screen()->availableGeometry().contains(viewer->frameGeometry()));

    QTest::mouseClick(editor->findChild<UpDownArrows*>(QStringLiteral("UDx"))->upArrow(),
                      Qt::LeftButton);
    QCOMPARE(core.state.SGDilky.cell(PieceTable::XColumn, 1).toDouble(), 0.1);
    viewer->activateWindow();
    webView()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(webView()->focusProxy()->hasFocus(), Patience);
    QTest::keyClick(webView()->focusProxy(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(core.state.SGDilky.cell(PieceTable::XColumn, 1), QStringLiteral("0"),
                              Patience);

    const QRect moved(20, 10, 420, 300);
    viewer->setGeometry(moved);
    // The view tells its new place once the move has ended.
    const auto placeKept = [&] {
        return core.link.placeToSend({}, {}) ==
               link::encode(link::Place{{}, {}, viewer->frameGeometry()});
    };
    QVERIFY2(QTest::qWaitFor(placeKept, Patience), "timed out: the view did not tell its place");
    dialogs.viewer.reset();
    trigger("Preview1");
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.viewer->frameGeometry(), moved, Patience);
}

int main(int argc, char* argv[]) {
    return runWithViewInProcess<TestLiveView>(argc, argv);
}

#include "tst_liveview.moc"
