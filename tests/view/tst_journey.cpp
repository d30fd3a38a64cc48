// Journeys through the real windows: the editor and its linked view in one process under Xvfb,
// driven by Qt's input simulation on the real widgets, pointer and keys as a person presses
// them. After every action the preview file and the recovery copy agree with the table within a
// second and the view shows the preview; a short build ends in a file equal to its reference.
// MODULINO_JOURNEY_TRACE=1 prints each action and what the status bar said during each drag, and
// keeps a picture of the view where an action did not come through; MODULINO_JOURNEY_PATIENCE
// sets how many milliseconds a wait may take (5 minutes by default).
#include "InProcessView.h"
#include "PaletteBar.h"
#include "ScenePage.h"
#include "ScriptedDialogs.h"
#include "TModulino.h"
#include "ViewerWindow.h"
#include "base/Colours.h"
#include "base/SceneFile.h"
#include "commands/SceneComposing.h"
#include "vrml/PieceBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace modulino;

namespace {

// How long the page may take for what it is sure to do, beside other builds and tests.
const int Patience = qEnvironmentVariableIntValue("MODULINO_JOURNEY_PATIENCE") > 0
                         ? qEnvironmentVariableIntValue("MODULINO_JOURNEY_PATIENCE")
                         : 300'000;
// How long the files may lag behind the table after an action.
constexpr int FilesWithinMs = 1000;

// F3 shows the preview in a viewer window of this process.
class ViewingDialogs : public ScriptedDialogs {
public:
    std::unique_ptr<view::ViewerWindow> viewer;

    void openInViewer(const QString& path) override {
        ScriptedDialogs::openInViewer(path);
        if (!viewer) {
            viewer = std::make_unique<view::ViewerWindow>(path, QStringLiteral(MODULINO_XITE_DIR));
            if (auto* web = viewer->findChild<QWebEngineView*>())
                static_cast<view::ScenePage*>(web->page())->setLeastPatience(Patience);
            viewer->show();
        }
    }
};

QByteArray fileText(const QString& path) {
    return readWholeFile(path).bytes;
}

// Where the view shows points of the scene, [[x, y, x, y, z], …]: for each point its place in
// the view's pixels, and the pixels a unit along x, y and z moves it.
QString screenPointsScan(const QJsonArray& points) {
    return QStringLiteral(R"(
(() => {
   const canvas    = document .querySelector ("x3d-canvas");
   const viewpoint = X3D .getBrowser (canvas) .getActiveLayer () .getViewpoint ();
   const view      = viewpoint .getViewMatrix () .copy ();
   const scale     = Math .min (canvas .clientWidth, canvas .clientHeight) / (2 * Math .tan (viewpoint .getUserFieldOfView () / 2));
   const at = (x, y, z) => {
      const p = view .multVecMatrix (new X3D .Vector3 (x, y, z));
      return [canvas .clientWidth / 2 + scale * p .x / -p .z, canvas .clientHeight / 2 - scale * p .y / -p .z];
   };
   return %1 .map (([x, y, z]) => {
      const a = at (x, y, z);
      return [a [0], a [1], ... [[1, 0, 0], [0, 1, 0], [0, 0, 1]] .flatMap (([dx, dy, dz]) => {
         const b = at (x + dx, y + dy, z + dz);
         return [b [0] - a [0], b [1] - a [1]];
      })];
   });
})())")
        .arg(QString::fromUtf8(QJsonDocument(points).toJson(QJsonDocument::Compact)));
}

} // namespace

class TestJourney : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void steadyLinkedView();
    void steadyFileView();
    void shortBuild();

private:
    QWebEngineView* webView(view::ViewerWindow* viewer = nullptr) const {
        return (viewer ? viewer : dialogs.viewer.get())->findChild<QWebEngineView*>();
    }
    view::ScenePage* page(view::ViewerWindow* viewer = nullptr) const {
        return static_cast<view::ScenePage*>(webView(viewer)->page());
    }
    QWidget* scene() const { return webView()->focusProxy(); }
    QJsonArray evaluate(const QString& script, view::ViewerWindow* viewer = nullptr);
    QByteArray composed() const;
    // The preview and the recovery copy hold the table within a second, and the view shows the
    // preview as the editor last wrote it.
    bool filesAgree(const char* action);
    bool viewShowsPreview();
    // The bound viewpoint's description and where the user moved it, once it has stopped.
    QJsonArray settledCamera(view::ViewerWindow* viewer = nullptr);
    QJsonArray chooseFrontViewpoint(view::ViewerWindow* viewer);

    // One action of the journey: what a person does, then what it comes to in the table (nothing
    // to wait for when empty); the files and the view must follow.
    bool act(const QString& what, const std::function<void()>& action,
             const std::function<bool()>& done = {});
    // Keys into the focused widget of the editor's window or of the view's scene.
    void keyInEditor(const QKeySequence& keys);
    void keyInView(const QKeySequence& keys);
    // The keys of the editor's command: by its name, or by its caption in a menu.
    QKeySequence commandKey(const QString& nameOrCaption) const;
    // Where the view shows a point of the scene, and how a unit along each axis moves it there.
    struct OnScreen {
        QPointF at;
        std::array<QPointF, 3> unit;
    };
    OnScreen onScreen(double x, double y, double z);
    std::vector<OnScreen> onScreen(const std::vector<std::array<double, 3>>& points);
    QPointF clearOfHandles(const std::vector<std::array<double, 3>>& points);
    // The middle of a face of a piece's box (axis, side +1 or -1), in scene units.
    std::array<double, 3> faceCentre(int row, int axis, int side) const;
    void clickInView(QPointF at, Qt::KeyboardModifiers keys = {});
    void pointAt(QPointF at);
    // Presses at `from` and moves by `step` while `steer` says 1, back while it says -1 (by half
    // a step after each turn), and lets go when it says 0; false when it never does.
    bool dragInView(QPointF from, QPointF step, const std::function<int()>& steer);
    // Drags a face's size handle of the piece outward or inward until the view's status bar
    // names the size wanted ("ry 1.5").
    void dragSize(int row, int axis, int side, const QString& wanted);
    void clickViewTool(QAction* action);
    QString viewStatus() const;
    int pieces() const { return editor->editor().state.SGDilky.rowCount() - 1; }

    int actions = 0;
    QTemporaryDir folder;
    ViewingDialogs dialogs;
    std::unique_ptr<TModulino> editor;
};

void TestJourney::initTestCase() {
    QDir::setCurrent(folder.path());
    editor = std::make_unique<TModulino>(&dialogs);
    editor->show();
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
}

void TestJourney::cleanupTestCase() {
    editor.reset();
    dialogs.viewer.reset();
}

QJsonArray TestJourney::evaluate(const QString& script, view::ViewerWindow* viewer) {
    QJsonArray result;
    bool done = false;
    page(viewer)->runJavaScript(script, [&](const QVariant& value) {
        result = QJsonArray::fromVariantList(value.toList());
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, Patience))
        qWarning("timed out: the page did not answer");
    return result;
}

QByteArray TestJourney::composed() const {
    EditorState& s = editor->editor().state;
    ComposeScene(s);
    return s.Final;
}

bool TestJourney::act(const QString& what, const std::function<void()>& action,
                      const std::function<bool()>& done) {
    ++actions;
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    if (qEnvironmentVariableIsSet("MODULINO_JOURNEY_TRACE"))
        qInfo("%6.1f s  %d %s", clock.elapsed() / 1000.0, actions, qPrintable(what));
    action();
    if (QTest::currentTestFailed())
        return false;
    if (done && !QTest::qWaitFor(done, Patience)) {
        qWarning("timed out: %s did not come to the table", qPrintable(what));
        if (qEnvironmentVariableIsSet("MODULINO_JOURNEY_TRACE") && dialogs.viewer) {
            dialogs.viewer->grab().save(QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/journey-failed.png"));
            qInfo("current %d, selected %d", editor->editor().state.CurrentRow,
                  int(editor->editor().selection.selectedRows().size()));
            const PieceTable& table = editor->editor().state.SGDilky;
            for (int row = 1; row < table.rowCount(); ++row)
                qInfo("%s", qPrintable(QStringList(table.row(row).cells.begin(),
                                                   table.row(row).cells.end())
                                           .join(u' ')));
        }
        return false;
    }
    return filesAgree(qPrintable(what));
}

void TestJourney::keyInEditor(const QKeySequence& keys) {
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    QWidget* focus = QApplication::focusWidget();
    QTest::keySequence(focus && focus->window() == editor.get() ? focus : editor.get(), keys);
}

void TestJourney::keyInView(const QKeySequence& keys) {
    view::ViewerWindow* viewer = dialogs.viewer.get();
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    webView()->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return scene()->hasFocus(); }));
    QTest::keySequence(scene(), keys);
}

QKeySequence TestJourney::commandKey(const QString& nameOrCaption) const {
    for (const QAction* command : editor->findChildren<QAction*>())
        if (command->objectName() == nameOrCaption || command->text() == nameOrCaption)
            return command->shortcut();
    qWarning("no command %s", qPrintable(nameOrCaption));
    return {};
}

TestJourney::OnScreen TestJourney::onScreen(double x, double y, double z) {
    return onScreen(std::vector<std::array<double, 3>>{{x, y, z}}).front();
}

std::vector<TestJourney::OnScreen>
TestJourney::onScreen(const std::vector<std::array<double, 3>>& points) {
    QJsonArray asked;
    for (const auto& [x, y, z] : points)
        asked.append(QJsonArray{x, y, z});
    // The camera of a new viewpoint moves for a while: the places once two scans agree.
    QJsonArray last, now;
    const bool stopped = QTest::qWaitFor(
        [&] {
            last = std::exchange(now, evaluate(screenPointsScan(asked)));
            QTest::qWait(100);
            return now.size() == asked.size() && now == last;
        },
        Patience);
    if (!stopped)
        qWarning("timed out: the camera did not stop");
    std::vector<OnScreen> shown;
    for (const QJsonValue& value : std::as_const(now)) {
        const QJsonArray place = value.toArray();
        OnScreen point{{place[0].toDouble(), place[1].toDouble()}, {}};
        for (int axis = 0; axis < 3; ++axis)
            point.unit[std::size_t(axis)] = {place[2 + 2 * axis].toDouble(),
                                             place[3 + 2 * axis].toDouble()};
        shown.push_back(point);
    }
    return shown;
}

// The first of the points that lies clear of every handle the view draws now: the size handle
// in the middle of each face a selected piece grows from, and the arrow beyond each face towards
// an axis' growth.
QPointF TestJourney::clearOfHandles(const std::vector<std::array<double, 3>>& points) {
    constexpr double Reach = 18, ArrowFrom = 14, ArrowTo = 84;
    std::vector<std::array<double, 3>> faces;
    std::vector<std::pair<int, int>> kinds; // axis, side
    for (int row : editor->editor().selection.selectedRows())
        for (const auto& [axis, side] : {std::pair{0, 1}, {0, -1}, {1, 1}, {2, 1}, {2, -1}}) {
            faces.push_back(faceCentre(row, axis, side));
            kinds.emplace_back(axis, side);
        }
    const std::vector<OnScreen> handles = onScreen(faces);
    const std::vector<OnScreen> candidates = onScreen(points);
    const auto clear = [&](QPointF p) {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            const QPointF at = handles[i].at;
            if (std::hypot(p.x() - at.x(), p.y() - at.y()) < Reach)
                return false;
            const auto [axis, side] = kinds[i];
            QPointF along = handles[i].unit[std::size_t(axis)];
            const double length = std::hypot(along.x(), along.y());
            if (side < 0 || length < 1)
                continue;
            along /= length;
            const QPointF from = p - at;
            const double t =
                std::clamp(from.x() * along.x() + from.y() * along.y(), ArrowFrom, ArrowTo);
            const QPointF nearest = at + along * t;
            if (std::hypot(p.x() - nearest.x(), p.y() - nearest.y()) < Reach)
                return false;
        }
        return true;
    };
    for (const OnScreen& candidate : candidates)
        if (clear(candidate.at))
            return candidate.at;
    qWarning("no point clear of the handles");
    return candidates.front().at;
}

std::array<double, 3> TestJourney::faceCentre(int row, int axis, int side) const {
    const EditorState& s = editor->editor().state;
    const auto place = piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode);
    std::array<double, 3> centre{};
    for (int a = 0; a < 3; ++a) {
        const auto i = std::size_t(a);
        centre[i] = a == axis ? (side > 0 ? place->box.max[i] : place->box.min[i]) / 100.0
                              : (place->box.min[i] + place->box.max[i]) / 200.0;
    }
    return centre;
}

void TestJourney::clickInView(QPointF at, Qt::KeyboardModifiers keys) {
    dialogs.viewer->activateWindow();
    pointAt(at);
    QTest::mousePress(scene(), Qt::LeftButton, keys, at.toPoint());
    QTest::mouseRelease(scene(), Qt::LeftButton, keys, at.toPoint(), 50);
}

// The pointer over the view, once the page has taken its move there.
void TestJourney::pointAt(QPointF at) {
    evaluate(QStringLiteral("[window.addEventListener('pointermove', e => window.lastMove = "
                            "[e.clientX, e.clientY], true)]"));
    QMouseEvent move(QEvent::MouseMove, at, scene()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(scene(), &move);
    QCursor::setPos(scene()->mapToGlobal(at.toPoint()));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QJsonArray seen = evaluate(QStringLiteral("window.lastMove || []"));
                     return seen.size() == 2 && std::hypot(seen[0].toDouble() - at.x(),
                                                           seen[1].toDouble() - at.y()) < 2;
                 },
                 Patience),
             "timed out: the page did not take the pointer's move");
}

bool TestJourney::dragInView(QPointF from, QPointF step, const std::function<int()>& steer) {
    dialogs.viewer->activateWindow();
    pointAt(from);
    evaluate(QStringLiteral("[window.addEventListener('pointermove', e => window.moves = "
                            "(window.moves || 0) + 1, true)]"));
    QTest::mousePress(scene(), Qt::LeftButton, {}, from.toPoint());
    QPointF at = from;
    int heading = 1;
    for (int moves = 0; moves < 400 && heading != 0; ++moves) {
        const int before = evaluate(QStringLiteral("[window.moves || 0]")).first().toInt();
        at += step * heading;
        QMouseEvent move(QEvent::MouseMove, at, scene()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(scene(), &move);
        // The status follows each move only once the page has taken it.
        if (!QTest::qWaitFor(
                [&] {
                    return evaluate(QStringLiteral("[window.moves || 0]")).first().toInt() > before;
                },
                Patience))
            break;
        QTest::qWait(20);
        if (qEnvironmentVariableIsSet("MODULINO_JOURNEY_TRACE"))
            qInfo("   %s", qPrintable(viewStatus()));
        const int next = steer();
        // Past what was wanted: back, more slowly.
        if (next != 0 && next != heading && step.manhattanLength() > 0.6)
            step /= 2;
        heading = next;
    }
    QTest::mouseRelease(scene(), Qt::LeftButton, {}, at.toPoint(), 50);
    return heading == 0;
}

// The size handle is dragged as a person drags it, reading the size off the status bar: on
// until it is said, back more slowly where it went past.
void TestJourney::dragSize(int row, int axis, int side, const QString& wanted) {
    const auto centre = faceCentre(row, axis, side);
    const OnScreen face = onScreen(centre[0], centre[1], centre[2]);
    const double goal = wanted.section(u' ', 1).toDouble();
    const QString name = wanted.section(u' ', 0, 0);
    QPointF unit = face.unit[std::size_t(axis)];
    unit /= std::hypot(unit.x(), unit.y());
    const QRegularExpression said(QStringLiteral("%1 (\\S+)").arg(name));
    const auto shown = [&] {
        return said.match(viewStatus()).captured(1).toDouble();
    };
    // Outward, the face's way, grows the piece.
    const QPointF grows = unit * 4 * side;
    const double before =
        editor->editor().state.SGDilky.cell(PieceTable::RxColumn + axis, row).toDouble();
    const int start = goal > before ? 1 : -1;
    const auto steer = [&] {
        const double now = shown();
        return std::abs(now - goal) < 0.005 ? 0 : (now < goal ? 1 : -1) * start;
    };
    QVERIFY2(dragInView(face.at, grows * start, steer), qPrintable(viewStatus()));
}

void TestJourney::clickViewTool(QAction* action) {
    for (QToolButton* button : dialogs.viewer->findChildren<QToolButton*>())
        if (button->defaultAction() == action) {
            dialogs.viewer->activateWindow();
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL("no such button in the view");
}

QString TestJourney::viewStatus() const {
    return dialogs.viewer->statusBar()->currentMessage();
}

bool TestJourney::filesAgree(const char* action) {
    Editor& core = editor->editor();
    const auto agree = [&] {
        const QByteArray now = composed();
        const QString recovery = core.recovery.scenePath();
        return fileText(core.session.preview.PreviewFileName) == now &&
               (core.state.SceneSaved ? !QFile::exists(recovery) : fileText(recovery) == now);
    };
    if (!QTest::qWaitFor(agree, FilesWithinMs)) {
        qWarning("after %s the files were behind the table", action);
        return false;
    }
    return viewShowsPreview();
}

QJsonArray TestJourney::settledCamera(view::ViewerWindow* viewer) {
    const QString camera = QStringLiteral(
        "(() => { const v = X3D.getBrowser(document.querySelector('x3d-canvas')).getActiveLayer()"
        ".getViewpoint(); return [v.getDescriptions().join(' » '), v._positionOffset.toString(),"
        " v._orientationOffset.toString(), v.getUserPosition().toString()]; })()");
    QJsonArray last, now;
    if (!QTest::qWaitFor(
            [&] {
                last = std::exchange(now, evaluate(camera, viewer));
                QTest::qWait(200);
                return now.size() == 4 && now == last;
            },
            Patience))
        qWarning("timed out: the camera did not stop");
    return now;
}

// The view's pieces, as its probe finds them in the page, are the table's boxes.
bool TestJourney::viewShowsPreview() {
    if (!dialogs.viewer)
        return true;
    const EditorState& s = editor->editor().state;
    QStringList table;
    for (int row = 1; row < s.SGDilky.rowCount(); ++row) {
        const auto place = piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode);
        QStringList box;
        for (const auto& corner : {place->box.min, place->box.max})
            for (int v : corner)
                box << QString::number(v / 100.0, 'f', 3);
        table << box.join(u'\t');
    }
    const auto probed = [&] {
        QSignalSpy answered(page(), &view::ScenePage::probed);
        QSignalSpy failed(page(), &view::ScenePage::failed);
        page()->probe();
        if (!QTest::qWaitFor([&] { return !answered.isEmpty() || !failed.isEmpty(); }, Patience))
            qWarning("timed out: the page did not answer the probe");
        QStringList boxes;
        for (const QString& line : answered.value(0).value(0).toStringList())
            boxes << line.section(u'\t', 3);
        return boxes;
    };
    QStringList shown;
    if (QTest::qWaitFor([&] { return (shown = probed()) == table; }, Patience))
        return true;
    qWarning("the view shows\n%s\ninstead of\n%s", qPrintable(shown.join(u'\n')),
             qPrintable(table.join(u'\n')));
    return false;
}

namespace {

// Counts the frames X_ITE draws from now on, and those whose top left corner, where the sky is,
// is dark: the view going black between two versions of its file.
const QString CountDarkFrames = QStringLiteral(R"(
(() => {
   const browser = X3D .getBrowser (document .querySelector ("x3d-canvas"));
   const canvas  = browser .getCanvas () [0];
   const probe   = document .createElement ("canvas") .getContext ("2d", { willReadFrequently: true });
   window .frames = window .dark = 0;
   browser ._endEvents .addFieldCallback ("darkFrames", () => {
      probe .drawImage (canvas, 2, 2, 1, 1, 0, 0, 1, 1);
      const [r, g, b] = probe .getImageData (0, 0, 1, 1) .data;
      ++ window .frames;
      if (r + g + b < 60) ++ window .dark;
   });
   return [0];
})())");

} // namespace

// "Pohled" chosen in the view's list of viewpoints with the keyboard; its camera once settled.
QJsonArray TestJourney::chooseFrontViewpoint(view::ViewerWindow* viewer) {
    auto* viewpoints = viewer->findChild<QComboBox*>();
    const int front = viewpoints->findText(QStringLiteral("Pohled"));
    viewer->activateWindow();
    viewpoints->setFocus();
    if (front < 1 || !QTest::qWaitFor([&] { return viewpoints->hasFocus(); }))
        return {};
    while (viewpoints->currentIndex() < front)
        QTest::keyClick(viewpoints, Qt::Key_Down);
    return settledCamera(viewer);
}

// The view keeps its last frame while it takes the next version of its file, and the camera the
// user chose: after F3 on an empty scene and "Pohled" chosen, the first piece added draws no dark
// frame, and the viewpoint stays through it, an arrow click, Ctrl+Z and a click on a row.
void TestJourney::steadyLinkedView() {
    QTest::keyClick(editor.get(), Qt::Key_F3);
    QVERIFY(dialogs.viewer);
    view::ViewerWindow* viewer = dialogs.viewer.get();
    QSignalSpy shown(page(viewer), &view::ScenePage::shown);
    QVERIFY(shown.wait(Patience));
    evaluate(CountDarkFrames, viewer);
    const QJsonArray chosen = chooseFrontViewpoint(viewer);
    QCOMPARE(chosen.first().toString(), QStringLiteral("Pohled"));
    const auto kept = [&](const char* after, bool rewritten = true) {
        if (rewritten && !shown.wait(Patience)) {
            qWarning("timed out: not shown after %s", after);
            return false;
        }
        const QJsonArray now = settledCamera(viewer);
        if (now == chosen && evaluate(QStringLiteral("[window.dark ?? -1]"), viewer).first() == 0)
            return true;
        qWarning("after %s: %s, %d dark frames", after, qPrintable(now.first().toString()),
                 evaluate(QStringLiteral("[window.dark ?? -1]"), viewer).first().toInt());
        return false;
    };
    editor->activateWindow();
    QTRY_VERIFY(editor->isActiveWindow());
    QTest::keyClick(editor.get(), Qt::Key_Insert);
    QVERIFY(kept("Ins"));
    QTest::mouseClick(
        editor->findChild<QWidget*>(QStringLiteral("UDx"))->findChildren<QToolButton*>().value(0),
        Qt::LeftButton);
    QVERIFY(kept("an arrow click"));
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(kept("Ctrl+Z"));
    auto* table = editor->findChild<QAbstractItemView*>(QStringLiteral("SGDilky"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 3)).center());
    QTest::qWait(1000);
    QVERIFY(kept("a click on a row", false));
}

// A view of a file that another program rewrites keeps its camera and its last frame too: a
// colour changed, the last piece removed.
void TestJourney::steadyFileView() {
    const QString path = folder.filePath(QStringLiteral("rewritten.wrl"));
    const auto rewrite = [&](const QByteArrayList& pieces) {
        QByteArray text = fileText(editor->editor().session.preview.PreviewFileName);
        text.truncate(text.indexOf("Dilek {"));
        QVERIFY(writeWholeFile(path, text + pieces.join("\r\n") + "\r\n").isEmpty());
    };
    const QByteArray piece =
        "Dilek { velikost 1 1 1 poloha %1 0 0 tvar \"krychle\" povrch %2 ovltransp 0 }";
    rewrite({QByteArray(piece).replace("%1", "0").replace("%2", "1 1 1"),
             QByteArray(piece).replace("%1", "2").replace("%2", "1 1 1")});
    view::ViewerWindow viewer(path, QStringLiteral(MODULINO_XITE_DIR));
    static_cast<view::ScenePage*>(viewer.findChild<QWebEngineView*>()->page())
        ->setLeastPatience(Patience);
    viewer.show();
    QSignalSpy shown(page(&viewer), &view::ScenePage::shown);
    QVERIFY(shown.wait(Patience));
    evaluate(CountDarkFrames, &viewer);
    const QJsonArray chosen = chooseFrontViewpoint(&viewer);
    QCOMPARE(chosen.first().toString(), QStringLiteral("Pohled"));
    for (const QByteArrayList& pieces :
         {QByteArrayList{QByteArray(piece).replace("%1", "0").replace("%2", "1 1 1"),
                         QByteArray(piece).replace("%1", "2").replace("%2", "0.80 0.00 0.00")},
          QByteArrayList{QByteArray(piece).replace("%1", "0").replace("%2", "1 1 1")}}) {
        rewrite(pieces);
        QVERIFY(shown.wait(Patience));
        QCOMPARE(settledCamera(&viewer), chosen);
        QCOMPARE(evaluate(QStringLiteral("[window.dark ?? -1]"), &viewer).first().toInt(), 0);
    }
}

// A short build through both windows, as a person makes it: the view opened with F3, its palette
// shown, pieces added with Ins over the view, sized by typing and by dragging their size handles,
// coloured from the palette, put in place with the placing and lining-up keys pressed in the view
// — nine pieces. After every action the files and the view follow; the saved file is the
// reference.
void TestJourney::shortBuild() {
    dialogs.viewer.reset();
    editor = std::make_unique<TModulino>(&dialogs);
    editor->show();
    actions = 0;
    Editor& core = editor->editor();
    const EditorState& s = core.state;
    const PlacingTexts& t = s.texts.placing;
    const auto added = [&](int count) {
        return [this, count] {
            return pieces() == count;
        };
    };
    const auto cell = [&](int column, int row) {
        return s.SGDilky.cell(column, row);
    };

    QVERIFY(act(
        "F3", [&] { keyInEditor(Qt::Key_F3); }, [&] { return bool(dialogs.viewer); }));
    QVERIFY(QTest::qWaitFor([&] { return viewShowsPreview(); }, Patience));
    view::ViewerWindow* viewer = dialogs.viewer.get();
    QTRY_VERIFY_WITH_TIMEOUT(viewer->findChild<PaletteBar*>()->isEnabled(), Patience);
    viewer->setGeometry(0, 0, 1000, 760); // the user makes the view bigger
    QVERIFY(act("the palette shown", [&] {
        clickViewTool(viewer->findChild<QAction*>(QStringLiteral("paletteShown")));
    }));
    auto* palette = viewer->findChild<PaletteBar*>();
    const auto swatch = [&](const char* name) {
        return [this, palette, name] {
            dialogs.viewer->activateWindow();
            QTest::mouseClick(
                palette->widgetForAction(palette->findChild<QAction*>(QLatin1String(name))),
                Qt::LeftButton);
        };
    };

    // The floor: a cuboid added over the grid, its sizes typed, grey.
    QVERIFY(act("2 (cuboid)", [&] { keyInView(Qt::Key_2); }));
    QVERIFY(act(
        "Ins over the grid",
        [&] {
            pointAt(onScreen(0.5, 0, 0.5).at);
            keyInView(Qt::Key_Insert);
        },
        added(1)));
    QVERIFY(act("F2", [&] { keyInView(Qt::Key_F2); }));
    for (const auto& keys : {"4", "Tab", "0", ".", "2", "Tab", "3", "Return"})
        QVERIFY(act(QString::fromLatin1(keys),
                    [&] { keyInEditor(QKeySequence(QLatin1String(keys))); }));
    QCOMPARE(cell(PieceTable::RzColumn, 1), QStringLiteral("3.0"));
    QVERIFY(act("Home", [&] { keyInView(Qt::Key_Home); }));
    QVERIFY(act("grey", swatch("PaletaBarva8"), [&] {
        return cell(PieceTable::ColourColumn, 1) == colourText(rgb(153, 153, 153));
    }));

    const auto at = [&](std::array<double, 3> point) {
        return onScreen(point[0], point[1], point[2]).at;
    };
    const auto box = [&](int row) {
        return piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode).value().box;
    };
    // A point of a piece's top, at shares of its width and depth (from the back left corner).
    const auto onTop = [&](int row, double across, double deep) -> std::array<double, 3> {
        const Box b = box(row);
        return {(b.min[0] + across * b.extent(0)) / 100, b.max[1] / 100.0,
                (b.min[2] + deep * b.extent(2)) / 100};
    };
    const auto press = [&](const QString& command) {
        const QKeySequence keys = commandKey(command);
        return [this, keys] {
            keyInView(keys);
        };
    };
    // Where comes from the view as it is when the click comes.
    const auto click = [&](const std::function<QPointF()>& where, Qt::KeyboardModifiers keys = {}) {
        return [this, where, keys] {
            clickInView(where(), keys);
        };
    };
    const auto current = [&](int row) {
        return [&s, row] {
            return s.CurrentRow == row;
        };
    };
    // Whether two pieces' boxes meet as lining up or placing puts them: min, max or centre
    // (-1, 1, 0) of the one at min, max or centre of the other along an axis.
    const auto lined = [&](int row, int other, int axis, int edge, int otherEdge) {
        return [&box, row, other, axis, edge, otherEdge] {
            const auto side = [axis](const Box& b, int e) {
                const auto a = std::size_t(axis);
                return e < 0 ? 2 * b.min[a] : e > 0 ? 2 * b.max[a] : b.min[a] + b.max[a];
            };
            return side(box(row), edge) == side(box(other), otherEdge);
        };
    };
    const auto both = [](std::function<bool()> a, std::function<bool()> b) {
        return [a, b] {
            return a() && b();
        };
    };
    const QPointF sky(6, 6);
    // A point of the floor's front that no piece covers, clear of the handles shown.
    const auto floorFront = [&] {
        return clearOfHandles({onTop(1, 0.9, 0.9), onTop(1, 0.8, 0.9), onTop(1, 0.7, 0.9),
                               onTop(1, 0.6, 0.9), onTop(1, 0.9, 0.75), onTop(1, 0.5, 0.9)});
    };
    auto* table = editor->findChild<QAbstractItemView*>(QStringLiteral("SGDilky"));
    const auto row = [this, table](int row, Qt::KeyboardModifiers keys = {}) {
        return [this, table, row, keys] {
            editor->activateWindow();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, keys,
                              table->visualRect(table->model()->index(row - 1, 1)).center());
        };
    };
    const auto insOver = [&](const std::array<double, 3>& point) {
        return [&, point] {
            pointAt(at(point));
            keyInView(Qt::Key_Insert);
        };
    };

    // The back wall: the palette's cuboid on the floor, made a wall by its size handles and put
    // at the floor's back left corner by lining up.
    QVERIFY(act("Ins on the floor", insOver(onTop(1, 0.5, 0.3)), added(2)));
    QVERIFY(act(
        "the top up", [&] { dragSize(2, 1, 1, QStringLiteral("ry 1.5")); },
        [&] { return cell(PieceTable::RyColumn, 2) == QLatin1String("1.5"); }));
    QVERIFY(act(
        "the front back", [&] { dragSize(2, 2, 1, QStringLiteral("rz 0.4")); },
        [&] { return cell(PieceTable::RzColumn, 2) == QLatin1String("0.4"); }));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), current(1)));
    QVERIFY(
        act("starts on x", press(t.ZarovnatMin.arg(QStringLiteral("x"))), lined(2, 1, 0, -1, -1)));
    QVERIFY(
        act("starts on z", press(t.ZarovnatMin.arg(QStringLiteral("z"))), lined(2, 1, 2, -1, -1)));

    // Two pillars: the palette's cylinder on the floor, its top handle up, lined up with the
    // floor's left edge and centred on its depth; a copy lined up with its right edge.
    QVERIFY(act("click the sky", click([sky] { return sky; }), current(0)));
    QVERIFY(act("3 (cylinder)", [&] { keyInView(Qt::Key_3); }));
    QVERIFY(act("Ins on the floor", insOver(onTop(1, 0.25, 0.6)), added(3)));
    QVERIFY(act(
        "the top up", [&] { dragSize(3, 1, 1, QStringLiteral("ry 1.5")); },
        [&] { return cell(PieceTable::RyColumn, 3) == QLatin1String("1.5"); }));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), current(1)));
    QVERIFY(
        act("starts on x", press(t.ZarovnatMin.arg(QStringLiteral("x"))), lined(3, 1, 0, -1, -1)));
    QVERIFY(
        act("centres on z", press(t.ZarovnatStred.arg(QStringLiteral("z"))), lined(3, 1, 2, 0, 0)));
    QVERIFY(act("click its row", row(3), current(3)));
    QVERIFY(act(
        "Ctrl+D", [&] { keyInView(QKeySequence(Qt::CTRL | Qt::Key_D)); }, added(4)));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), current(1)));
    QVERIFY(act("ends on x", press(t.ZarovnatMax.arg(QStringLiteral("x"))), lined(4, 1, 0, 1, 1)));

    // A blue ball on the first pillar.
    QVERIFY(act("click the sky", click([sky] { return sky; }), current(0)));
    QVERIFY(act("5 (sphere)", [&] { keyInView(Qt::Key_5); }));
    QVERIFY(act("blue", swatch("PaletaBarva4")));
    QVERIFY(act("Ins on the pillar", insOver(onTop(3, 0.5, 0.5)), added(5)));
    QVERIFY(act("Ctrl+click its row", row(3, Qt::ControlModifier), current(3)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(5, 3, 1, -1, 1), both(lined(5, 3, 0, 0, 0), lined(5, 3, 2, 0, 0)))));

    // A red prism added on the back wall's top and centred on it.
    QVERIFY(act("click the sky", click([sky] { return sky; }), current(0)));
    QVERIFY(act("7 (prism)", [&] { keyInView(Qt::Key_7); }));
    QVERIFY(act("red", swatch("PaletaBarva2")));
    QVERIFY(act("Ins on the back wall", insOver(onTop(2, 0.5, 0.5)), added(6)));
    QVERIFY(act("Ctrl+click its row", row(2, Qt::ControlModifier), current(2)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(6, 2, 1, -1, 1), both(lined(6, 2, 0, 0, 0), lined(6, 2, 2, 0, 0)))));

    // A low front wall: a copy of the back wall, its top handle down, its end lined up with the
    // floor's front; the palette's prism on it by "Přidat podle palety".
    QVERIFY(act("click its row", row(2), current(2)));
    QVERIFY(act(
        "Ctrl+D", [&] { keyInView(QKeySequence(Qt::CTRL | Qt::Key_D)); }, added(7)));
    QVERIFY(act(
        "the top down", [&] { dragSize(7, 1, 1, QStringLiteral("ry 0.6")); },
        [&] { return cell(PieceTable::RyColumn, 7) == QLatin1String("0.6"); }));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), current(1)));
    QVERIFY(act("ends on z", press(t.ZarovnatMax.arg(QStringLiteral("z"))), lined(7, 1, 2, 1, 1)));
    QVERIFY(act("click its row", row(7), current(7)));
    QVERIFY(act("Ctrl+Ins", press(QStringLiteral("PridatPodlePalety1")), added(8)));

    // A step: the palette's cuboid over the grid, its sizes typed, put before the floor.
    QVERIFY(act("click the sky", click([sky] { return sky; }), current(0)));
    QVERIFY(act("2 (cuboid)", [&] { keyInView(Qt::Key_2); }));
    QVERIFY(act("Ins over the grid", insOver({2, 0, box(1).max[2] / 100.0 + 1.5}), added(9)));
    QVERIFY(act("F2", [&] { keyInView(Qt::Key_F2); }));
    for (const auto& keys : {"1", "Tab", "0", ".", "1", "Tab", "0", ".", "5", "Return"})
        QVERIFY(act(QString::fromLatin1(keys),
                    [&] { keyInEditor(QKeySequence(QLatin1String(keys))); }));
    QVERIFY(act("Ctrl+click its row", row(1, Qt::ControlModifier), current(1)));
    QVERIFY(act("beside on +z", press(QStringLiteral("VedlePlusZ1")),
                both(lined(9, 1, 2, -1, 1), lined(9, 1, 1, -1, -1))));

    // Saved, it is the file the journey always makes.
    const QString saved = folder.filePath(QStringLiteral("gate.wrl"));
    dialogs.saveAnswers.enqueue(saved);
    QVERIFY(act(
        "Ctrl+S", [&] { keyInEditor(QKeySequence(Qt::CTRL | Qt::Key_S)); },
        [&] { return s.SceneSaved; }));
    qInfo("the short build took %d actions", actions);
    QCOMPARE(fileText(saved), fileText(QStringLiteral(MODULINO_TEST_DATA "/output/gate.wrl")));
}

int main(int argc, char* argv[]) {
    return runWithViewInProcess<TestJourney>(argc, argv);
}

#include "tst_journey.moc"
