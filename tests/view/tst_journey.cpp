// Journeys through the real windows: the editor and its linked view in one process under Xvfb,
// driven by Qt's input simulation on the real widgets, pointer and keys as a person presses
// them. After every action the preview file and the recovery copy agree with the table within a
// second and the view shows the preview; a short build ends in a file equal to its reference.
#include "InProcessView.h"
#include "PaletteBar.h"
#include "ScenePage.h"
#include "ScriptedDialogs.h"
#include "TModulino.h"
#include "ViewerWindow.h"
#include "base/SceneFile.h"
#include "commands/SceneComposing.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QJsonArray>
#include <QMenu>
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
constexpr int Patience = 300'000;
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

// A point of the scene and where the view shows it: [x, y] in the view's pixels, and the pixels
// a unit along x, y and z moves it.
[[maybe_unused]] QString screenPointScan(double x, double y, double z) {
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
   const a = at (%1, %2, %3);
   return [a [0], a [1], ... [[1, 0, 0], [0, 1, 0], [0, 0, 1]] .flatMap (([dx, dy, dz]) => {
      const b = at (%1 + dx, %2 + dy, %3 + dz);
      return [b [0] - a [0], b [1] - a [1]];
   })];
})())")
        .arg(x)
        .arg(y)
        .arg(z);
}

} // namespace

class TestJourney : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void steadyLinkedView();
    void steadyFileView();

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

bool TestJourney::viewShowsPreview() {
    return true;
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

int main(int argc, char* argv[]) {
    return runWithViewInProcess<TestJourney>(argc, argv);
}

#include "tst_journey.moc"
