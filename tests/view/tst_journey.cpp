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
#include "ScreenPoints.h"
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

} // namespace

class TestJourney : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void steadyLinkedView();
    void steadyFileView();
    void shortBuild();
    void houseWalkThrough();
    void houseByDrawing();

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
    // Presses at `from` and moves along the unit `along` by as many pixels as `next` says, until
    // it says 0; lets go then, and returns false when it never does.
    bool dragInView(QPointF from, QPointF along, const std::function<double()>& next);
    // Drags a face's size handle of the piece outward or inward until the view's status bar
    // says the size `goal` (or one within `near` of it, where a snap holds the handle).
    void dragHandle(QPointF from, QPointF toward, const QString& name, double start, double goal,
                    double near = 0.005);
    void dragSize(int row, int axis, int side, double goal, double near = 0.005);
    // Drags a piece's move arrow along the axis until the status bar says the position `goal`.
    void dragArrow(int row, int axis, double goal, double near = 0.005);
    void clickViewTool(QAction* action);
    QString viewStatus() const;
    int pieces() const { return editor->editor().state.SGDilky.rowCount() - 1; }
    bool startJourney();
    // What an action comes to, what it does: built from the view and the table as they are when
    // it runs.
    std::function<bool()> added(int count) const;
    std::function<bool()> currentIs(int row) const;
    // Whether two pieces' boxes meet as lining up or placing puts them: the min, max or centre
    // (-1, 1, 0) of one at the min, max or centre of the other along an axis.
    std::function<bool()> lined(int row, int other, int axis, int edge, int otherEdge) const;
    std::function<void()> press(const QString& command);
    std::function<void()> typed(const char* keys);
    // Where the click goes is taken from the view as it is when the click comes.
    std::function<void()> click(const std::function<QPointF()>& where,
                                Qt::KeyboardModifiers keys = {});
    std::function<void()> clickRow(int row, Qt::KeyboardModifiers keys = {});
    std::function<void()> insOver(const std::array<double, 3>& point);
    std::function<void()> swatch(const char* name);
    QPointF at(const std::array<double, 3>& point);
    Box box(int row) const;
    // A point of a piece's top, at shares of its width and depth from its back left corner.
    std::array<double, 3> onTop(int row, double across, double deep) const;

    // Presses on a face at corner `a` of a new piece's footprint (a little inside it; at `b`
    // where a handle covers `a`) and drags to the opposite corner, moving on as the status bar's
    // sizes say, until they are the footprint's; `normal` is the face's axis.
    void drawInView(const std::array<double, 3>& a, const std::array<double, 3>& b, int normal);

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
    const bool failed = QTest::currentTestFailed();
    if (!failed && (!done || QTest::qWaitFor(done, Patience)))
        return filesAgree(qPrintable(what));
    if (!failed)
        qWarning("timed out: %s did not come to the table", qPrintable(what));
    if (qEnvironmentVariableIsSet("MODULINO_JOURNEY_TRACE") && dialogs.viewer) {
        dialogs.viewer->grab().save(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/journey-failed.png"));
        qInfo("current %d, selected %d", editor->editor().state.CurrentRow,
              int(editor->editor().selection.selectedRows().size()));
        const PieceTable& table = editor->editor().state.SGDilky;
        for (int row = 1; row < table.rowCount(); ++row)
            qInfo("%s",
                  qPrintable(QStringList(table.row(row).cells.begin(), table.row(row).cells.end())
                                 .join(u' ')));
    }
    return false;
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
        if (command->objectName() == nameOrCaption ||
            QString(command->text()).remove(u'&') == nameOrCaption) // the menus' mnemonics apart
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
    QVERIFY2(scene()->rect().contains(at.toPoint()),
             qPrintable(QStringLiteral("(%1, %2) is off the view").arg(at.x()).arg(at.y())));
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

bool TestJourney::dragInView(QPointF from, QPointF along, const std::function<double()>& next) {
    dialogs.viewer->activateWindow();
    pointAt(from);
    evaluate(QStringLiteral("[window.addEventListener('pointermove', e => window.moves = "
                            "(window.moves || 0) + 1, true)]"));
    QTest::mousePress(scene(), Qt::LeftButton, {}, from.toPoint());
    QPointF at = from;
    double pixels = next();
    for (int moves = 0; moves < 300 && pixels != 0; ++moves) {
        const int before = evaluate(QStringLiteral("[window.moves || 0]")).first().toInt();
        at += along * pixels;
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
        const double wanted = next();
        // Past what was wanted: back by half as much each time, as a hand slows down.
        pixels = wanted * pixels < 0 ? std::copysign(std::max(0.5, std::abs(pixels) / 2), wanted)
                                     : wanted;
    }
    QTest::mouseRelease(scene(), Qt::LeftButton, {}, at.toPoint(), 50);
    return pixels == 0;
}

// A handle is dragged as a person drags it, reading the value off the status bar: quickly
// towards `goal` while it is far, slowly near it, back where the drag went past, until the
// status bar says it. `toward` is the way the value grows along the screen, `perUnit` its pixels
// a unit; the status bar names the value `name`; `start` is the value before the drag.
void TestJourney::dragHandle(QPointF from, QPointF toward, const QString& name, double start,
                             double goal, double near) {
    const QRegularExpression said(QStringLiteral("(?:^|\\s)%1 (\\S+)").arg(name));
    const double perUnit = std::hypot(toward.x(), toward.y());
    const auto next = [&] {
        const QRegularExpressionMatch value = said.match(viewStatus());
        const double now = value.hasMatch() ? value.captured(1).toDouble() : start;
        if (std::abs(now - goal) < near)
            return 0.0;
        return std::clamp((goal - now) * perUnit * 0.6, -40.0, 40.0) + (goal > now ? 1.0 : -1.0);
    };
    QVERIFY2(dragInView(from, toward / perUnit, next), qPrintable(viewStatus()));
}

// A size handle in the middle of a face; the value grows outward.
void TestJourney::dragSize(int row, int axis, int side, double goal, double near) {
    const auto centre = faceCentre(row, axis, side);
    const OnScreen face = onScreen(centre[0], centre[1], centre[2]);
    const double now =
        editor->editor().state.SGDilky.cell(PieceTable::RxColumn + axis, row).toDouble();
    dragHandle(face.at, face.unit[std::size_t(axis)] * side,
               QStringLiteral("r%1").arg(QChar(u'x' + axis)), now, goal, near);
}

// A move arrow, from the middle of a face towards the axis' growth, to a position.
void TestJourney::dragArrow(int row, int axis, double goal, double near) {
    constexpr double ArrowMiddle = 49; // pixels from the face: its gap and half its length
    const auto centre = faceCentre(row, axis, 1);
    const OnScreen face = onScreen(centre[0], centre[1], centre[2]);
    const QPointF along = face.unit[std::size_t(axis)];
    const double now =
        editor->editor().state.SGDilky.cell(PieceTable::XColumn + axis, row).toDouble();
    dragHandle(face.at + along / std::hypot(along.x(), along.y()) * ArrowMiddle, along,
               QString(QChar(u'x' + axis)), now, goal, near);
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
// A new editor, F3 pressed and the view's palette shown; the view made bigger, as a person
// makes it for work.
bool TestJourney::startJourney() {
    dialogs.viewer.reset();
    editor = std::make_unique<TModulino>(&dialogs);
    editor->show();
    actions = 0;
    if (!act(
            "F3", [&] { keyInEditor(Qt::Key_F3); }, [&] { return bool(dialogs.viewer); }))
        return false;
    view::ViewerWindow* viewer = dialogs.viewer.get();
    if (!QTest::qWaitFor([&] { return viewer->findChild<PaletteBar*>()->isEnabled(); }, Patience))
        return false;
    viewer->setGeometry(0, 0, 1000, 760);
    return act("the palette shown",
               [&] { clickViewTool(viewer->findChild<QAction*>(QStringLiteral("paletteShown"))); });
}

std::function<bool()> TestJourney::added(int count) const {
    return [this, count] {
        return pieces() == count;
    };
}

std::function<bool()> TestJourney::currentIs(int row) const {
    return [this, row] {
        return editor->editor().state.CurrentRow == row;
    };
}

QPointF TestJourney::at(const std::array<double, 3>& point) {
    return onScreen(point[0], point[1], point[2]).at;
}

Box TestJourney::box(int row) const {
    const EditorState& s = editor->editor().state;
    return piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode).value().box;
}

std::array<double, 3> TestJourney::onTop(int row, double across, double deep) const {
    const Box b = box(row);
    return {(b.min[0] + across * b.extent(0)) / 100, b.max[1] / 100.0,
            (b.min[2] + deep * b.extent(2)) / 100};
}

std::function<void()> TestJourney::press(const QString& command) {
    const QKeySequence keys = commandKey(command);
    return [this, keys] {
        keyInView(keys);
    };
}

std::function<void()> TestJourney::typed(const char* keys) {
    return [this, keys] {
        keyInEditor(QKeySequence(QLatin1String(keys)));
    };
}

std::function<void()> TestJourney::click(const std::function<QPointF()>& where,
                                         Qt::KeyboardModifiers keys) {
    return [this, where, keys] {
        clickInView(where(), keys);
    };
}

std::function<void()> TestJourney::clickRow(int row, Qt::KeyboardModifiers keys) {
    return [this, row, keys] {
        auto* table = editor->findChild<QAbstractItemView*>(QStringLiteral("SGDilky"));
        editor->activateWindow();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, keys,
                          table->visualRect(table->model()->index(row - 1, 1)).center());
    };
}

std::function<void()> TestJourney::insOver(const std::array<double, 3>& point) {
    return [this, point] {
        pointAt(at(point));
        keyInView(Qt::Key_Insert);
    };
}

std::function<void()> TestJourney::swatch(const char* name) {
    return [this, name] {
        auto* palette = dialogs.viewer->findChild<PaletteBar*>();
        dialogs.viewer->activateWindow();
        QTest::mouseClick(
            palette->widgetForAction(palette->findChild<QAction*>(QLatin1String(name))),
            Qt::LeftButton);
    };
}

std::function<bool()> TestJourney::lined(int row, int other, int axis, int edge,
                                         int otherEdge) const {
    return [this, row, other, axis, edge, otherEdge] {
        const auto side = [axis](const Box& b, int e) {
            const auto a = std::size_t(axis);
            return e < 0 ? 2 * b.min[a] : e > 0 ? 2 * b.max[a] : b.min[a] + b.max[a];
        };
        return side(box(row), edge) == side(box(other), otherEdge);
    };
}

static std::function<bool()> both(std::function<bool()> a, std::function<bool()> b) {
    return [a, b] {
        return a() && b();
    };
}

void TestJourney::shortBuild() {
    QVERIFY(startJourney());
    const EditorState& s = editor->editor().state;
    const PlacingTexts& t = s.texts.placing;
    const auto cell = [&](int column, int row) {
        return s.SGDilky.cell(column, row);
    };

    // The floor: a cuboid added over the grid, its sizes typed, grey.
    QVERIFY(act("2 (cuboid)", [&] { keyInView(Qt::Key_2); }));
    QVERIFY(act("Ins over the grid", insOver({0.5, 0, 0.5}), added(1)));
    QVERIFY(act("F2", [&] { keyInView(Qt::Key_F2); }));
    for (const auto& keys : {"4", "Tab", "0", ".", "2", "Tab", "3", "Return"})
        QVERIFY(act(QString::fromLatin1(keys), typed(keys)));
    QCOMPARE(cell(PieceTable::RzColumn, 1), QStringLiteral("3.0"));
    QVERIFY(act("Home", [&] { keyInView(Qt::Key_Home); }));
    QVERIFY(act("grey", swatch("PaletaBarva8"), [&] {
        return cell(PieceTable::ColourColumn, 1) == colourText(rgb(153, 153, 153));
    }));
    const QPointF sky(6, 6);
    // A point of the floor's front that no piece covers, clear of the handles shown.
    const auto floorFront = [&] {
        return clearOfHandles({onTop(1, 0.9, 0.9), onTop(1, 0.8, 0.9), onTop(1, 0.7, 0.9),
                               onTop(1, 0.6, 0.9), onTop(1, 0.9, 0.75), onTop(1, 0.5, 0.9)});
    };

    // The back wall: the palette's cuboid on the floor, made a wall by its size handles and put
    // at the floor's back left corner by lining up.
    QVERIFY(act("Ins on the floor", insOver(onTop(1, 0.5, 0.3)), added(2)));
    QVERIFY(act(
        "the top up", [&] { dragSize(2, 1, 1, 1.5); },
        [&] { return cell(PieceTable::RyColumn, 2) == QLatin1String("1.5"); }));
    QVERIFY(act(
        "the front back", [&] { dragSize(2, 2, 1, 0.4); },
        [&] { return cell(PieceTable::RzColumn, 2) == QLatin1String("0.4"); }));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), currentIs(1)));
    QVERIFY(
        act("starts on x", press(t.ZarovnatMin.arg(QStringLiteral("x"))), lined(2, 1, 0, -1, -1)));
    QVERIFY(
        act("starts on z", press(t.ZarovnatMin.arg(QStringLiteral("z"))), lined(2, 1, 2, -1, -1)));

    // Two pillars: the palette's cylinder on the floor, its top handle up, lined up with the
    // floor's left edge and centred on its depth; a copy lined up with its right edge.
    QVERIFY(act("click the sky", click([sky] { return sky; }), currentIs(0)));
    QVERIFY(act("3 (cylinder)", [&] { keyInView(Qt::Key_3); }));
    QVERIFY(act("Ins on the floor", insOver(onTop(1, 0.25, 0.6)), added(3)));
    QVERIFY(act(
        "the top up", [&] { dragSize(3, 1, 1, 1.5); },
        [&] { return cell(PieceTable::RyColumn, 3) == QLatin1String("1.5"); }));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), currentIs(1)));
    QVERIFY(
        act("starts on x", press(t.ZarovnatMin.arg(QStringLiteral("x"))), lined(3, 1, 0, -1, -1)));
    QVERIFY(
        act("centres on z", press(t.ZarovnatStred.arg(QStringLiteral("z"))), lined(3, 1, 2, 0, 0)));
    QVERIFY(act("click its row", clickRow(3), currentIs(3)));
    QVERIFY(act(
        "Ctrl+D", [&] { keyInView(QKeySequence(Qt::CTRL | Qt::Key_D)); }, added(4)));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), currentIs(1)));
    QVERIFY(act("ends on x", press(t.ZarovnatMax.arg(QStringLiteral("x"))), lined(4, 1, 0, 1, 1)));

    // A blue ball on the first pillar.
    QVERIFY(act("click the sky", click([sky] { return sky; }), currentIs(0)));
    QVERIFY(act("5 (sphere)", [&] { keyInView(Qt::Key_5); }));
    QVERIFY(act("blue", swatch("PaletaBarva4")));
    QVERIFY(act("Ins on the pillar", insOver(onTop(3, 0.5, 0.5)), added(5)));
    QVERIFY(act("Ctrl+click its row", clickRow(3, Qt::ControlModifier), currentIs(3)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(5, 3, 1, -1, 1), both(lined(5, 3, 0, 0, 0), lined(5, 3, 2, 0, 0)))));

    // A red prism added on the back wall's top and centred on it.
    QVERIFY(act("click the sky", click([sky] { return sky; }), currentIs(0)));
    QVERIFY(act("7 (prism)", [&] { keyInView(Qt::Key_7); }));
    QVERIFY(act("red", swatch("PaletaBarva2")));
    QVERIFY(act("Ins on the back wall", insOver(onTop(2, 0.5, 0.5)), added(6)));
    QVERIFY(act("Ctrl+click its row", clickRow(2, Qt::ControlModifier), currentIs(2)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(6, 2, 1, -1, 1), both(lined(6, 2, 0, 0, 0), lined(6, 2, 2, 0, 0)))));

    // A low front wall: a copy of the back wall, its top handle down, its end lined up with the
    // floor's front; the palette's prism on it by "Přidat podle palety".
    QVERIFY(act("click its row", clickRow(2), currentIs(2)));
    QVERIFY(act(
        "Ctrl+D", [&] { keyInView(QKeySequence(Qt::CTRL | Qt::Key_D)); }, added(7)));
    QVERIFY(act(
        "the top down", [&] { dragSize(7, 1, 1, 0.6); },
        [&] { return cell(PieceTable::RyColumn, 7) == QLatin1String("0.6"); }));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), currentIs(1)));
    QVERIFY(act("ends on z", press(t.ZarovnatMax.arg(QStringLiteral("z"))), lined(7, 1, 2, 1, 1)));
    QVERIFY(act("click its row", clickRow(7), currentIs(7)));
    QVERIFY(act("Ctrl+Ins", press(QStringLiteral("PridatPodlePalety1")), added(8)));

    // A step: the palette's cuboid over the grid, its sizes typed, put before the floor.
    QVERIFY(act("click the sky", click([sky] { return sky; }), currentIs(0)));
    QVERIFY(act("2 (cuboid)", [&] { keyInView(Qt::Key_2); }));
    QVERIFY(act("Ins over the grid", insOver({2, 0, box(1).max[2] / 100.0 + 1.5}), added(9)));
    QVERIFY(act("F2", [&] { keyInView(Qt::Key_F2); }));
    for (const auto& keys : {"1", "Tab", "0", ".", "1", "Tab", "0", ".", "5", "Return"})
        QVERIFY(act(QString::fromLatin1(keys), typed(keys)));
    QVERIFY(act("Ctrl+click its row", clickRow(1, Qt::ControlModifier), currentIs(1)));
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

// The manual's walk-through, "A house in about a hundred actions", replayed through the windows
// as a person follows it: each size and place comes from a handle dragged until the status bar
// says what the house needs (a face meeting another's, the walk-through's value), from a
// lining-up or placing key, or from the palette's last sizes; the only values typed are the
// floor's. It prints its count of actions.
void TestJourney::houseWalkThrough() {
    if (!qEnvironmentVariableIsSet("MODULINO_HOUSE"))
        QSKIP("the house takes minutes: MODULINO_HOUSE=1 replays it");
    QVERIFY(startJourney());
    const EditorState& s = editor->editor().state;
    const PlacingTexts& t = s.texts.placing;
    const QPointF sky(6, 6);
    const auto edge = [&](int row, int axis, int side) {
        const Box b = box(row);
        return (side > 0 ? b.max : b.min)[std::size_t(axis)] / 100.0;
    };
    const auto size = [&](int row, int axis) {
        return box(row).extent(axis) / 100.0;
    };
    const auto cell = [&](int column, int row) {
        return s.SGDilky.cell(column, row).toDouble();
    };
    // The size that puts a face of the piece at `to`, the opposite face staying.
    const auto sizeTo = [&](int row, int axis, int side, double to) {
        return std::abs(to - edge(row, axis, -side));
    };
    // The position that moves a face of the piece to `to`.
    const auto placeTo = [&](int row, int axis, int side, double to) {
        return cell(PieceTable::XColumn + axis, row) + to - edge(row, axis, side);
    };
    // A size the walk-through gives is taken exactly: no snap holds the handle off a tenth.
    const auto sized = [&](int row, int axis, int side, double goal) {
        return [&, row, axis, side, goal] {
            dragSize(row, axis, side, goal);
        };
    };
    const auto sizeIs = [&](int row, int axis, double goal) {
        return [&, row, axis, goal] {
            return std::abs(size(row, axis) - goal) < 0.005;
        };
    };
    // A point of the floor's top in front of the house, clear of the handles shown.
    const auto floorFront = [&] {
        return clearOfHandles({onTop(1, 0.5, 0.97), onTop(1, 0.3, 0.97), onTop(1, 0.7, 0.97),
                               onTop(1, 0.5, 0.5), onTop(1, 0.3, 0.5), onTop(1, 0.7, 0.5)});
    };
    const auto topOf = [&](int row) {
        return [&, row] {
            return clearOfHandles({onTop(row, 0.5, 0.5), onTop(row, 0.2, 0.5), onTop(row, 0.8, 0.5),
                                   onTop(row, 0.5, 0.2), onTop(row, 0.5, 0.8)});
        };
    };
    const auto frontOf = [&](int row) {
        return [&, row] {
            const Box b = box(row);
            std::vector<std::array<double, 3>> points;
            for (double across : {0.5, 0.25, 0.75})
                for (double up : {0.3, 0.7})
                    points.push_back({(b.min[0] + across * b.extent(0)) / 100,
                                      (b.min[1] + up * b.extent(1)) / 100, b.max[2] / 100.0});
            return clearOfHandles(points);
        };
    };
    const auto clickSky = click([sky] { return sky; });
    const auto key = [&](QKeyCombination keys) {
        return [this, keys] {
            keyInView(keys);
        };
    };

    // The floor.
    QVERIFY(act("2 (cuboid)", key(Qt::Key_2)));
    QVERIFY(act("Ins over the grid", insOver({0.5, 0, 0.5}), added(1)));
    QVERIFY(act("F2", key(Qt::Key_F2)));
    for (const auto& keys : {"8", "Tab", "0", ".", "2", "Tab", "6", "Return"})
        QVERIFY(act(QString::fromLatin1(keys), typed(keys)));
    QVERIFY(act("Home", key(Qt::Key_Home)));
    const Box floor = box(1);
    QCOMPARE(floor.extent(2), 600);

    // The back wall: a copy put on top of the floor, its top up and its front back.
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(2)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")), lined(2, 1, 1, -1, 1)));
    QVERIFY(act("its top up", sized(2, 1, 1, 2.5), sizeIs(2, 1, 2.5)));
    QVERIFY(act("its front back", sized(2, 2, 1, 0.2), sizeIs(2, 2, 0.2)));

    // The left wall: a copy made narrow, its front to the floor's front.
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(3)));
    QVERIFY(act("its right side in", sized(3, 0, 1, 0.2), sizeIs(3, 0, 0.2)));
    QVERIFY(act("its front to the floor's", sized(3, 2, 1, sizeTo(3, 2, 1, edge(1, 2, 1))),
                lined(3, 1, 2, 1, 1)));

    // The right wall: a copy lined up with the floor's right edge.
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(4)));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), currentIs(1)));
    QVERIFY(act("ends on x", press(t.ZarovnatMax.arg(QStringLiteral("x"))), lined(4, 1, 0, 1, 1)));

    // The front walls: a copy of the back wall moved to the front, made 3.5 wide; its copy
    // lined up with the floor's right edge, a door's gap between them.
    QVERIFY(act("click the back wall", click(topOf(2)), currentIs(2)));
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(5)));
    QVERIFY(act(
        "moved to the front", [&] { dragArrow(5, 2, placeTo(5, 2, 1, edge(1, 2, 1))); },
        lined(5, 1, 2, 1, 1)));
    QVERIFY(act("its right side in", sized(5, 0, 1, 3.5), sizeIs(5, 0, 3.5)));
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(6)));
    QVERIFY(act("Shift+click the floor", click(floorFront, Qt::ShiftModifier), currentIs(1)));
    QVERIFY(act("ends on x", press(t.ZarovnatMax.arg(QStringLiteral("x"))), lined(6, 1, 0, 1, 1)));

    // The lintel over the door: a copy of the left front wall, its sides onto the walls' faces,
    // its top down to 0.5 and moved up until its top meets theirs.
    QVERIFY(act("click the left front wall", click(frontOf(5)), currentIs(5)));
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(7)));
    QVERIFY(act(
        "its right side onto the right wall",
        [&] { dragSize(7, 0, 1, sizeTo(7, 0, 1, edge(6, 0, -1))); }, lined(7, 6, 0, 1, -1)));
    QVERIFY(act(
        "its left side onto the left wall",
        [&] { dragSize(7, 0, -1, sizeTo(7, 0, -1, edge(5, 0, 1))); }, lined(7, 5, 0, -1, 1)));
    QVERIFY(act("its top down", sized(7, 1, 1, 0.5), sizeIs(7, 1, 0.5)));
    QVERIFY(act(
        "up to the walls' tops", [&] { dragArrow(7, 1, placeTo(7, 1, 1, edge(5, 1, 1))); },
        lined(7, 5, 1, 1, 1)));

    // The roof: the palette's prism on the back wall, its sides onto the walls' outer faces.
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(act("7 (prism)", key(Qt::Key_7)));
    QVERIFY(act("Ins on the back wall", insOver(onTop(2, 0.5, 0.5)), added(8)));
    QVERIFY(act(
        "its left side out", [&] { dragSize(8, 0, -1, sizeTo(8, 0, -1, edge(1, 0, -1))); },
        lined(8, 1, 0, -1, -1)));
    QVERIFY(act(
        "its right side out", [&] { dragSize(8, 0, 1, sizeTo(8, 0, 1, edge(1, 0, 1))); },
        lined(8, 1, 0, 1, 1)));
    QVERIFY(act(
        "its back out", [&] { dragSize(8, 2, -1, sizeTo(8, 2, -1, edge(1, 2, -1))); },
        lined(8, 1, 2, -1, -1)));
    QVERIFY(act(
        "its front out", [&] { dragSize(8, 2, 1, sizeTo(8, 2, 1, edge(1, 2, 1))); },
        lined(8, 1, 2, 1, 1)));
    QVERIFY(act("its top to 1.5", sized(8, 1, 1, 1.5), sizeIs(8, 1, 1.5)));
    QVERIFY(act("red", swatch("PaletaBarva2")));
    // The house has outgrown the floor's framing: the chimney's top would be above the view.
    QVERIFY(act("Home", key(Qt::Key_Home)));

    // The chimney: the palette's cuboid on the roof, sized, moved down into it, grey.
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(act("2 (cuboid)", key(Qt::Key_2)));
    // A point just under the ridge: the way to it crosses the roof's slope.
    QVERIFY(act("Ins on the roof", insOver([&] {
                    const Box b = box(8);
                    return std::array<double, 3>{(b.min[0] + b.max[0]) / 200.0,
                                                 b.max[1] / 100.0 - 0.1,
                                                 (b.min[2] + b.max[2]) / 200.0};
                }()),
                [&] { return pieces() == 9 && edge(9, 1, -1) > edge(1, 1, 1); }));
    QVERIFY(act("its width", sized(9, 0, 1, 0.5), sizeIs(9, 0, 0.5)));
    QVERIFY(act("its height", sized(9, 1, 1, 1.5), sizeIs(9, 1, 1.5)));
    QVERIFY(act("its depth", sized(9, 2, 1, 0.5), sizeIs(9, 2, 0.5)));
    QVERIFY(act(
        "down into the roof", [&] { dragArrow(9, 1, cell(PieceTable::YColumn, 9) - 0.5); },
        [&] { return edge(9, 1, -1) < edge(8, 1, 1); }));
    QVERIFY(act("grey", swatch("PaletaBarva8")));

    // The chimney's cap: a copy put on top, made flat and wider, centred again.
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(10)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")), lined(10, 9, 1, -1, 1)));
    QVERIFY(act("its top down", sized(10, 1, 1, 0.1), sizeIs(10, 1, 0.1)));
    QVERIFY(act("its width", sized(10, 0, 1, 0.7), sizeIs(10, 0, 0.7)));
    QVERIFY(act("its depth", sized(10, 2, 1, 0.7), sizeIs(10, 2, 0.7)));
    QVERIFY(act("centred on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(10, 9, 0, 0, 0), lined(10, 9, 2, 0, 0))));

    // Two windows: the palette's cuboid against the left front wall's face, sized, moved up,
    // blue; a copy moved onto the right front wall.
    QVERIFY(act("Ins on the left front wall", insOver([&] {
                    const Box b = box(5);
                    return std::array<double, 3>{(b.min[0] + b.max[0]) / 200.0,
                                                 (b.min[1] + b.max[1]) / 200.0, b.max[2] / 100.0};
                }()),
                added(11)));
    QVERIFY(act("its width", sized(11, 0, 1, 1), sizeIs(11, 0, 1)));
    QVERIFY(act("its height", sized(11, 1, 1, 1), sizeIs(11, 1, 1)));
    QVERIFY(act("its depth", sized(11, 2, 1, 0.1), sizeIs(11, 2, 0.1)));
    QVERIFY(act(
        "up", [&] { dragArrow(11, 1, placeTo(11, 1, -1, edge(1, 1, 1) + 0.8)); },
        [&] { return std::abs(edge(11, 1, -1) - edge(1, 1, 1) - 0.8) < 0.005; }));
    QVERIFY(act("blue", swatch("PaletaBarva4")));
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(12)));
    const double mirrored = edge(1, 0, -1) + edge(1, 0, 1) - edge(11, 0, 1);
    QVERIFY(act(
        "onto the other wall", [&] { dragArrow(12, 0, placeTo(12, 0, -1, mirrored)); },
        [&] { return std::abs(edge(12, 0, -1) - mirrored) < 0.005; }));

    // A step before the door: the palette's cuboid against the floor's front face under the
    // door, where it catches the floor's middle; sized.
    QVERIFY(act("Ins on the floor's front under the door",
                insOver({(edge(7, 0, -1) + edge(7, 0, 1)) / 2, edge(1, 1, 1) / 2, edge(1, 2, 1)}),
                both(added(13), both(lined(13, 7, 0, 0, 0), lined(13, 1, 2, -1, 1)))));
    QVERIFY(act("its height", sized(13, 1, 1, 0.2), sizeIs(13, 1, 0.2)));
    QVERIFY(act("its depth", sized(13, 2, 1, 0.5), sizeIs(13, 2, 0.5)));

    // Two trees beside the house: a cylinder and a sphere on it, centred again once grown; the
    // second a copy of the first moved forward by its trunk's arrow (the trunk stands on tenths,
    // its centred crown on hundredths).
    const int trunk = 14, crown = 15;
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(act("3 (cylinder)", key(Qt::Key_3)));
    QVERIFY(act("Ins on the grid", insOver({edge(1, 0, 1) + 1.5, 0, edge(1, 2, -1) + 1.5}),
                added(trunk)));
    QVERIFY(act("its width", sized(trunk, 0, 1, 0.3), sizeIs(trunk, 0, 0.3)));
    QVERIFY(act("its height", sized(trunk, 1, 1, 1.5), sizeIs(trunk, 1, 1.5)));
    QVERIFY(act("its depth", sized(trunk, 2, 1, 0.3), sizeIs(trunk, 2, 0.3)));
    QVERIFY(act("brown", swatch("PaletaBarva7")));
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(act("5 (sphere)", key(Qt::Key_5)));
    QVERIFY(act("Ins on the trunk", insOver(onTop(trunk, 0.5, 0.5)), added(crown)));
    QVERIFY(act("green", swatch("PaletaBarva5")));
    QVERIFY(act("its width", sized(crown, 0, 1, 1.2), sizeIs(crown, 0, 1.2)));
    QVERIFY(act("its height", sized(crown, 1, 1, 1.2), sizeIs(crown, 1, 1.2)));
    QVERIFY(act("its depth", sized(crown, 2, 1, 1.2), sizeIs(crown, 2, 1.2)));
    QVERIFY(act("centred on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(crown, trunk, 1, -1, 1),
                     both(lined(crown, trunk, 0, 0, 0), lined(crown, trunk, 2, 0, 0)))));
    QVERIFY(act("Ctrl+click the trunk", click(frontOf(trunk), Qt::ControlModifier),
                [&] { return editor->editor().selection.selectedRows().size() == 2; }));
    QVERIFY(act("Ctrl+D", key(Qt::CTRL | Qt::Key_D), added(crown + 2)));
    const auto forward = [&](int copy, int of) {
        return std::abs(edge(copy, 2, -1) - edge(of, 2, -1) - 3) < 0.005 &&
               std::abs(edge(copy, 0, -1) - edge(of, 0, -1)) < 0.005;
    };
    QVERIFY(act(
        "3 forward", [&] { dragArrow(trunk + 2, 2, cell(PieceTable::ZColumn, trunk + 2) + 3); },
        [&] { return forward(trunk + 2, trunk) && forward(crown + 2, crown); }));
    std::printf("The house of the walk-through: %d pieces in %d actions\n", pieces(), actions);
}

void TestJourney::drawInView(const std::array<double, 3>& a, const std::array<double, 3>& b,
                             int normal) {
    constexpr double Inside = 0.02; // nearer the corner than a fifth of a tenth
    std::vector<int> plane;
    for (int axis = 0; axis < 3; ++axis)
        if (axis != normal)
            plane.push_back(axis);
    const auto inside = [&](std::array<double, 3> corner, const std::array<double, 3>& other) {
        for (int axis : plane) {
            const auto i = std::size_t(axis);
            corner[i] += std::copysign(Inside, other[i] - corner[i]);
        }
        return corner;
    };
    // Pressed at the first corner, or at the other one where a handle covers the first.
    const std::vector<OnScreen> places = onScreen(std::vector{inside(a, b), inside(b, a), a, b});
    const QPointF clear = clearOfHandles({inside(a, b), inside(b, a)});
    const bool swapped = clear == places[1].at && clear != places[0].at;
    const std::array<double, 3>& from = swapped ? b : a;
    const std::array<double, 3>& to = swapped ? a : b;
    const std::vector<OnScreen> shown{places[swapped ? 1 : 0], places[swapped ? 2 : 3]};
    const QRegularExpression said(QStringLiteral("r([xyz]) (\\S+)"));
    // How far each side of the footprint is from what is wanted, in units, as the status bar says.
    const auto short_ = [&] {
        std::array<double, 3> size{};
        for (auto match = said.globalMatch(viewStatus()); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            size[std::size_t(m.captured(1)[0].unicode() - u'x')] = m.captured(2).toDouble();
        }
        std::array<double, 3> missing{};
        for (int axis : plane) {
            const auto a = std::size_t(axis);
            missing[a] = std::abs(to[a] - from[a]) - size[a];
        }
        return missing;
    };
    dialogs.viewer->activateWindow();
    pointAt(shown[0].at);
    // To the fraction of a pixel: a side seen at a slant has few pixels a tenth.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, at, scene()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(scene(), &event);
        QTest::qWait(60);
    };
    // The status follows each move only once the page has taken it.
    const auto moves = [&] {
        return evaluate(QStringLiteral("[window.moves || 0]")).first().toInt();
    };
    const auto moveTo = [&](QPointF at) {
        const int before = moves();
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return moves() > before; }, Patience));
    };
    evaluate(QStringLiteral("[window.addEventListener('pointermove', e => window.moves = "
                            "(window.moves || 0) + 1, true)]"));
    send(QEvent::MouseButtonPress, shown[0].at, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 8; ++step)
        moveTo(shown[0].at + (shown[1].at - shown[0].at) * step / 8.0);
    QPointF at = shown[1].at;
    bool there = false;
    for (int tries = 0; tries < 40 && !there; ++tries) {
        QTest::qWait(100);
        const auto missing = short_();
        QPointF by;
        there = true;
        for (int axis : plane) {
            const auto a = std::size_t(axis);
            if (std::abs(missing[a]) < 0.005)
                continue;
            there = false;
            const QPointF unit = shown[1].unit[a] * (to[a] > from[a] ? 1 : -1);
            by += unit * missing[a] * 0.8 +
                  unit / std::hypot(unit.x(), unit.y()) * std::copysign(0.5, missing[a]);
        }
        if (!there)
            moveTo(at += by);
    }
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY2(there, qPrintable(viewStatus()));
}

// The house of the walk-through again, its pieces drawn: with drawing on, each piece is a drag
// on the face it stands on (against, for the lintel and the windows), its height the palette
// shape's last or one size handle; shapes and colours go to the piece just drawn, which also
// chooses them for the next. It prints its count of actions.
void TestJourney::houseByDrawing() {
    if (!qEnvironmentVariableIsSet("MODULINO_HOUSE"))
        QSKIP("the house takes minutes: MODULINO_HOUSE=1 replays it");
    QVERIFY(startJourney());
    const EditorState& s = editor->editor().state;
    const auto key = [&](QKeyCombination keys) {
        return [this, keys] {
            keyInView(keys);
        };
    };
    const auto draw = [&](std::array<double, 3> from, std::array<double, 3> to, int normal) {
        return [=, this] {
            drawInView(from, to, normal);
        };
    };
    // The piece `row` is the box from `min` as big as `size`.
    const auto isBox = [&](int row, std::array<double, 3> min, std::array<double, 3> size) {
        return [=, this] {
            if (pieces() < row)
                return false;
            const Box b = box(row);
            for (std::size_t a = 0; a < 3; ++a)
                if (b.min[a] != qRound(min[a] * 100) || b.extent(int(a)) != qRound(size[a] * 100))
                    return false;
            return true;
        };
    };
    const auto sized = [&](int row, int axis, int side, double goal) {
        return [=, this] {
            dragSize(row, axis, side, goal);
        };
    };
    const auto sizeIs = [&](int row, int axis, double goal) {
        return [=, this] {
            return box(row).extent(axis) == qRound(goal * 100);
        };
    };
    const auto clickSky = click([] { return QPointF(6, 6); });

    QVERIFY(act("D (drawing on)", key(Qt::Key_D), [&] { return s.drawing; }));
    // The floor, on the grid.
    QVERIFY(act("2 (cuboid)", key(Qt::Key_2)));
    QVERIFY(act("the floor", draw({0, 0, 0}, {8, 0, 6}, 1), isBox(1, {0, 0, 0}, {8, 1, 6})));
    QVERIFY(act("its top down", sized(1, 1, 1, 0.2), sizeIs(1, 1, 0.2)));
    QVERIFY(act("Home", key(Qt::Key_Home)));

    // The walls on the floor, as high as the last cuboid after the first.
    QVERIFY(act("the back wall", draw({0, 0.2, 0}, {8, 0.2, 0.2}, 1),
                isBox(2, {0, 0.2, 0}, {8, 0.2, 0.2})));
    QVERIFY(act("its top up", sized(2, 1, 1, 2.5), sizeIs(2, 1, 2.5)));
    QVERIFY(act("the left wall", draw({0.2, 0.2, 0.2}, {0, 0.2, 6}, 1),
                isBox(3, {0, 0.2, 0.2}, {0.2, 2.5, 5.8})));
    QVERIFY(act("the right wall", draw({7.8, 0.2, 0.2}, {8, 0.2, 6}, 1),
                isBox(4, {7.8, 0.2, 0.2}, {0.2, 2.5, 5.8})));
    QVERIFY(act("the left front wall", draw({3.5, 0.2, 5.8}, {0.2, 0.2, 6}, 1),
                isBox(5, {0.2, 0.2, 5.8}, {3.3, 2.5, 0.2})));
    QVERIFY(act("the right front wall", draw({4.5, 0.2, 5.8}, {7.8, 0.2, 6}, 1),
                isBox(6, {4.5, 0.2, 5.8}, {3.3, 2.5, 0.2})));

    // The lintel against the left front wall's side, its far side onto the right one's.
    QVERIFY(act("the lintel", draw({3.5, 2.7, 5.8}, {3.5, 2.2, 6}, 0),
                isBox(7, {3.5, 2.2, 5.8}, {3.3, 0.5, 0.2})));
    QVERIFY(act("onto the right wall", sized(7, 0, 1, 1), sizeIs(7, 0, 1)));

    // The roof on the walls' tops, made a red prism.
    QVERIFY(act("the roof", draw({0, 2.7, 0}, {8, 2.7, 6}, 1), isBox(8, {0, 2.7, 0}, {8, 0.5, 6})));
    QVERIFY(act("7 (prism)", key(Qt::Key_7)));
    QVERIFY(act("red", swatch("PaletaBarva2")));
    QVERIFY(act("its top up", sized(8, 1, 1, 1.5), sizeIs(8, 1, 1.5)));

    // The chimney on the roof's box, as high as the prism, a grey cuboid moved into the roof.
    QVERIFY(act("the chimney", draw({3.5, 4.2, 2.5}, {4, 4.2, 3}, 1),
                isBox(9, {3.5, 4.2, 2.5}, {0.5, 1.5, 0.5})));
    QVERIFY(act("2 (cuboid)", key(Qt::Key_2)));
    QVERIFY(act("grey", swatch("PaletaBarva8")));
    QVERIFY(act(
        "down into the roof",
        [&] { dragArrow(9, 1, s.SGDilky.cell(PieceTable::YColumn, 9).toDouble() - 0.5); },
        [&] { return box(9).min[1] == 370; }));

    // Its cap, drawn on its top from a corner once the sky is clicked (the thin chimney's handles
    // cover its top), made flat and centred.
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(
        act("the cap", draw({3.5, 5.2, 2.5}, {4.2, 5.2, 3.2}, 1), [&] { return pieces() == 10; }));
    QVERIFY(act("its top down", sized(10, 1, 1, 0.1), sizeIs(10, 1, 0.1)));
    QVERIFY(act("Ctrl+click the chimney's row", clickRow(9, Qt::ControlModifier), currentIs(9)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(10, 9, 1, -1, 1), both(lined(10, 9, 0, 0, 0), lined(10, 9, 2, 0, 0)))));

    // Two blue windows against the front walls, 0.8 above the floor.
    QVERIFY(
        act("the left window", draw({1.2, 1, 6}, {2.2, 2, 6}, 2), [&] { return pieces() == 11; }));
    QVERIFY(act("its depth", sized(11, 2, 1, 0.1), isBox(11, {1.2, 1, 6}, {1, 1, 0.1})));
    QVERIFY(act("blue", swatch("PaletaBarva4")));
    QVERIFY(act("the right window", draw({5.8, 1, 6}, {6.8, 2, 6}, 2),
                isBox(12, {5.8, 1, 6}, {1, 1, 0.1})));

    // The step on the grid before the door.
    QVERIFY(act("the step", draw({4.5, 0, 6.5}, {3.5, 0, 6}, 1), [&] { return pieces() == 13; }));
    QVERIFY(act("its top down", sized(13, 1, 1, 0.2), isBox(13, {3.5, 0, 6}, {1, 0.2, 0.5})));

    // Two trees beside the house: a brown cylinder and a green ball centred on it.
    QVERIFY(act("the first trunk", draw({9.5, 0, 1.5}, {9.8, 0, 1.8}, 1), added(14)));
    QVERIFY(act("3 (cylinder)", key(Qt::Key_3)));
    QVERIFY(act("brown", swatch("PaletaBarva7")));
    QVERIFY(act("its top up", sized(14, 1, 1, 1.5), isBox(14, {9.5, 0, 1.5}, {0.3, 1.5, 0.3})));
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(act("its crown", draw({9.5, 1.5, 1.5}, {10.7, 1.5, 2.7}, 1), added(15)));
    QVERIFY(act("5 (sphere)", key(Qt::Key_5)));
    QVERIFY(act("green", swatch("PaletaBarva5")));
    QVERIFY(act("its top down", sized(15, 1, 1, 1.2), sizeIs(15, 1, 1.2)));
    QVERIFY(act("Ctrl+click the trunk's row", clickRow(14, Qt::ControlModifier), currentIs(14)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(15, 14, 1, -1, 1), lined(15, 14, 0, 0, 0))));
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(act("3 (cylinder)", key(Qt::Key_3)));
    QVERIFY(act("brown", swatch("PaletaBarva7")));
    QVERIFY(act("the second trunk", draw({9.5, 0, 4.5}, {9.8, 0, 4.8}, 1),
                isBox(16, {9.5, 0, 4.5}, {0.3, 1.5, 0.3})));
    QVERIFY(act("click the sky", clickSky, currentIs(0)));
    QVERIFY(act("5 (sphere)", key(Qt::Key_5)));
    QVERIFY(act("green", swatch("PaletaBarva5")));
    QVERIFY(act("its crown", draw({9.5, 1.5, 4.5}, {10.7, 1.5, 5.7}, 1),
                isBox(17, {9.5, 1.5, 4.5}, {1.2, 1.2, 1.2})));
    QVERIFY(act("Ctrl+click the trunk's row", clickRow(16, Qt::ControlModifier), currentIs(16)));
    QVERIFY(act("on top", press(QStringLiteral("NahoruNaDilek1")),
                both(lined(17, 16, 1, -1, 1), lined(17, 16, 0, 0, 0))));
    std::printf("The house drawn: %d pieces in %d actions\n", pieces(), actions);

    // Saved (not counted), it is the house this journey always makes.
    const QString saved = folder.filePath(QStringLiteral("house.wrl"));
    dialogs.saveAnswers.enqueue(saved);
    keyInEditor(QKeySequence(Qt::CTRL | Qt::Key_S));
    QTRY_VERIFY_WITH_TIMEOUT(s.SceneSaved, Patience);
    if (qEnvironmentVariableIsSet("MODULINO_JOURNEY_TRACE"))
        QFile::copy(saved, QCoreApplication::applicationDirPath() + QStringLiteral("/house.wrl"));
    QCOMPARE(fileText(saved),
             fileText(QStringLiteral(MODULINO_TEST_DATA "/output/house-drawn.wrl")));
}

int main(int argc, char* argv[]) {
    return runWithViewInProcess<TestJourney>(argc, argv);
}

#include "tst_journey.moc"
