// The view as a person first sees it, under Xvfb: every face of a white piece lit from every
// viewpoint in the list, a new scene starting at the view's own home viewpoint that Home returns
// to, no manipulators with an editor (its selection has the view's handles) unless the option is
// off, and a saved picture at the view's size or the one chosen.
#include "InProcessView.h"
#include "ScenePage.h"
#include "ViewerWindow.h"
#include "vrml/Libraries.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace modulino;

namespace {

QByteArray sceneText(const QByteArrayList& pieces) {
    QByteArray text = frontCornerLibrary().join("\r\n") + "\r\n";
    text += "Background { skyColor  0.80 0.80 1.00}\r\n";
    for (const QByteArray& piece : pieces)
        text += piece + "\r\n";
    return text;
}

QByteArray piece(const char* size, const char* place) {
    return QByteArray("Dilek { velikost ") + size + " poloha " + place +
           " tvar \"krychle\" povrch 1 1 1 ovltransp 0 }";
}

// The brightness (0..1) of each face of the white piece (3..5, 0..2, -1..1) that shows, by the
// axis its outward normal points along ("+x", "-y"…): points spread over each face that faces the
// camera are projected into the view, kept where the pointer pass finds the piece there (not a
// manipulator in front), and read from the drawn frame; "sky" is a corner of the background, to
// tell a frame read wrong. The answer is left in window.faceScan.
const QString FaceScan = QStringLiteral(R"(
window .faceScan = null;
(async () => {
   const canvas  = document .querySelector ("x3d-canvas");
   const browser = X3D .getBrowser (canvas);
   const rect    = canvas .getBoundingClientRect ();
   const layer   = browser .getActiveLayer ();
   const gl      = browser .getContext ();
   const ratio   = gl .drawingBufferWidth / rect .width;
   const box     = { min: [3, 0, -1], max: [5, 2, 1] };
   const onPiece = () => {
      const shape    = browser .getHit () .shapeNode;
      const material = shape ?._appearance .getValue () ?._material .getValue ();
      return shape ?._geometry .getValue () ?.getTypeName () === "Box" && material ?._transparency .getValue () === 0;
   };
   await browser .nextFrame ();
   const viewpoint  = layer .getViewpoint ();
   const view       = viewpoint .getViewMatrix () .copy ();
   const projection = viewpoint .getProjectionMatrixWithLimits (0.1, 10000, [0, 0, gl .drawingBufferWidth, gl .drawingBufferHeight]) .copy ();
   const user       = viewpoint .getUserPosition ();
   const camera     = [user .x, user .y, user .z];
   const toScreen   = point => {
      const ndc = projection .multVecMatrix (view .multVecMatrix (new X3D .Vector3 (... point)));
      return [(ndc .x / 2 + 0.5) * gl .drawingBufferWidth / ratio, (ndc .y / 2 + 0.5) * gl .drawingBufferHeight / ratio];
   };
   const samples = [ ];
   for (let axis = 0; axis < 3; ++ axis) {
      for (const side of [0, 1]) {
         const name = (side ? "+" : "-") + "xyz" [axis];
         const [u, v] = [0, 1, 2] .filter (i => i !== axis);
         const facing = side ? camera [axis] > box .max [axis] : camera [axis] < box .min [axis];
         const points = [ ];
         for (let a = 0.1; a < 0.95; a += 0.1)
            for (let b = 0.1; b < 0.95; b += 0.1) {
               const point = [0, 0, 0];
               point [axis] = side ? box .max [axis] : box .min [axis];
               point [u] = box .min [u] + a * (box .max [u] - box .min [u]);
               point [v] = box .min [v] + b * (box .max [v] - box .min [v]);
               const [x, y] = toScreen (point);
               if (facing && x >= 1 && y >= 1 && x < rect .width - 1 && y < rect .height - 1 && browser .touch (x, y) && onPiece ())
                  points .push ([x, y, name]);
            }
         // A face seen almost edge-on is a sliver where the pixels of its neighbours lie.
         const span = i => Math .max (... points .map (p => p [i])) - Math .min (... points .map (p => p [i]));
         if (points .length && span (0) > 8 && span (1) > 8)
            samples .push (... points);
      }
   }
   await browser .nextFrame ();
   const pixel = new Uint8Array (4);
   gl .bindFramebuffer (gl .FRAMEBUFFER, null);
   const brightness = ([x, y]) => {
      gl .readPixels (Math .floor (x * ratio), Math .floor (y * ratio), 1, 1, gl .RGBA, gl .UNSIGNED_BYTE, pixel);
      return (pixel [0] + pixel [1] + pixel [2]) / 765;
   };
   const faces = { };
   for (const sample of samples)
      (faces [sample [2]] ??= [ ]) .push (brightness (sample));
   const result = { sky: brightness ([2, rect .height - 2]) };
   for (const [name, values] of Object .entries (faces)) {
      if (values .length < 3)
         continue;
      values .sort ((a, b) => a - b);
      result [name] = values [Math .floor (values .length / 2)];
   }
   window .faceScan = JSON .stringify (result);
})() .catch (error => window .faceScan = JSON .stringify ({ error: String (error) }));
0)");

// Per piece in file order, whether its manipulators are in the view: the body's parent holds
// more than the body.
const QString ManipulatorScan = QStringLiteral(R"(
(() => {
   const browser = X3D .getBrowser (document .querySelector ("x3d-canvas"));
   return Array .from (browser .currentScene .getRootNodes (), field => field .getValue ())
      .filter (node => node .getTypeName () === "Dilek")
      .map (piece => piece .getBody () .getNamedNode ("POSy") .getValue () ._children .length > 1);
})())");

const QString CameraPosition =
    QStringLiteral("[String(X3D.getBrowser(document.querySelector('x3d-canvas')).getActiveLayer()"
                   ".getViewpoint().getUserPosition())]");

} // namespace

class TestViewLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsAtHome();
    void everyFaceLit_data();
    void everyFaceLit();
    void homeKeyReturns();
    void manipulators_data();
    void manipulators();
    void savedPicture_data();
    void savedPicture();

private:
    QWebEngineView* webView() const { return viewer->findChild<QWebEngineView*>(); }
    view::ScenePage* page() const { return static_cast<view::ScenePage*>(webView()->page()); }
    QComboBox* viewpointList() const { return viewer->findChild<QComboBox*>(); }
    void show(const QByteArray& text);
    QVariant evaluate(const QString& script);
    void waitCameraStill();

    QTemporaryDir folder;
    QString file;
    std::unique_ptr<view::ViewerWindow> viewer;
};

void TestViewLook::initTestCase() {
    QDir::setCurrent(folder.path()); // no language file: the built-in texts
    file = folder.filePath(QStringLiteral("look.wrl"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A white piece off the middle: the first file viewpoint sees its side at a slant.
    out.write(sceneText({piece("2 2 2", "3 0 0")}));
    out.close();
    viewer = std::make_unique<view::ViewerWindow>(file, QStringLiteral(MODULINO_XITE_DIR));
    viewer->setGeometry(0, 0, 800, 600);
    viewer->show();
    QSignalSpy shown(page(), &view::ScenePage::shown);
    QVERIFY(shown.wait(60000));
    waitCameraStill();
}

void TestViewLook::show(const QByteArray& text) {
    QSignalSpy shown(page(), &view::ScenePage::shown);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    viewer->reload();
    QVERIFY(shown.wait(60000));
}

QVariant TestViewLook::evaluate(const QString& script) {
    QVariant result;
    bool done = false;
    page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(60000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(20);
    return result;
}

// A viewpoint's transition takes a second, longer on a busy machine: it has ended when the
// camera stays put for a fifth of a second.
void TestViewLook::waitCameraStill() {
    QTest::qWait(300);
    QString before;
    for (QString now = evaluate(CameraPosition).toList().value(0).toString(); now != before;
         now = evaluate(CameraPosition).toList().value(0).toString()) {
        before = now;
        QTest::qWait(200);
    }
}

// The first viewpoint in the list is the view's own, and a new scene starts there; the file's
// seven follow it.
void TestViewLook::startsAtHome() {
    QComboBox* list = viewpointList();
    QCOMPARE(list->count(), 8);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->itemText(0), QStringLiteral("Celkový pohled"));
    QCOMPARE(list->itemText(1), QStringLiteral("Pohled"));
    QCOMPARE(list->itemText(7), QStringLiteral("Shora zdaleka"));
}

void TestViewLook::everyFaceLit_data() {
    QTest::addColumn<int>("viewpoint");
    const QStringList names = {"home",  "Pohled",  "Dozadu",         "Zprava",
                               "Shora", "Zdaleka", "Zprava zdaleka", "Shora zdaleka"};
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << i;
}

// The darkest face of the white piece is clearly not black.
void TestViewLook::everyFaceLit() {
    QFETCH(int, viewpoint);
    page()->bindViewpoint(viewpoint);
    waitCameraStill();
    evaluate(FaceScan);
    QString scanned;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(scanned = evaluate(QStringLiteral("window.faceScan")).toString()).isEmpty(), 60000);
    QVariantMap faces = QJsonDocument::fromJson(scanned.toUtf8()).object().toVariantMap();
    QVERIFY2(!faces.contains(QStringLiteral("error")), qPrintable(scanned));
    QVERIFY2(faces.take(QStringLiteral("sky")).toDouble() > 0.7, "the frame is read as drawn");
    QVERIFY2(!faces.isEmpty(), "the piece is in view");
    for (auto face = faces.begin(); face != faces.end(); ++face)
        QVERIFY2(face.value().toDouble() > 0.25,
                 qPrintable(QStringLiteral("face %1: %2").arg(face.key()).arg(face->toDouble())));
}

// Home frames the scene anew from any viewpoint, the user's moves undone.
void TestViewLook::homeKeyReturns() {
    page()->bindViewpoint(0);
    waitCameraStill();
    const QString home = evaluate(CameraPosition).toList().value(0).toString();
    page()->bindViewpoint(4);
    waitCameraStill();
    QVERIFY(evaluate(CameraPosition).toList().value(0).toString() != home);
    viewer->activateWindow();
    webView()->setFocus();
    QTRY_VERIFY(webView()->focusProxy()->hasFocus());
    QTest::keyClick(webView()->focusProxy(), Qt::Key_Home);
    waitCameraStill();
    QCOMPARE(evaluate(CameraPosition).toList().value(0).toString(), home);
    QCOMPARE(viewpointList()->currentIndex(), 0);
}

void TestViewLook::manipulators_data() {
    QTest::addColumn<bool>("selectedOnly");
    QTest::addColumn<QList<int>>("selection"); // the editor's: the current piece last
    QTest::addColumn<QVariantList>("shown");
    const QVariantList all = {true, true, true};
    QTest::newRow("no editor") << true << QList<int>() << all;
    // With an editor the selected pieces have the view's own handles instead.
    const QVariantList none = {false, false, false};
    QTest::newRow("the current piece") << true << QList<int>{2} << none;
    QTest::newRow("a selection of two") << true << QList<int>{1, 3} << none;
    QTest::newRow("option off") << false << QList<int>{2} << all;
    QTest::newRow("option on again") << true << QList<int>{2} << none;
}

void TestViewLook::manipulators() {
    QFETCH(bool, selectedOnly);
    QFETCH(QList<int>, selection);
    QFETCH(QVariantList, shown);
    auto* option = viewer->findChild<QAction*>(QStringLiteral("selectedControlsOnly"));
    QVERIFY(option);
    QVERIFY(option->isChecked() || QTest::currentDataTag() != QByteArray("no editor"));
    if (QTest::currentDataTag() == QByteArray("no editor"))
        show(
            sceneText({piece("1 1 1", "0 0 0"), piece("1 2 1", "2 0 0"), piece("1 1 3", "4 0 0")}));
    option->setChecked(selectedOnly);
    if (!selection.isEmpty()) {
        QSignalSpy marked(page(), &view::ScenePage::marked);
        page()->markPieces(selection.mid(0, selection.size() - 1), selection.last());
        QVERIFY(marked.wait(10000));
    }
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(ManipulatorScan).toList(), shown, 5000);
}

void TestViewLook::savedPicture_data() {
    QTest::addColumn<QSize>("chosen"); // empty: the size the dialog proposes
    QTest::newRow("the view's size") << QSize();
    QTest::newRow("smaller") << QSize(320, 200);
    QTest::newRow("taller than the window") << QSize(300, 900);
}

// "Uložit obrázek…" asks for the file, then for the size with the view's proposed, and saves the
// pieces drawn at that size; the view keeps its own.
void TestViewLook::savedPicture() {
    QFETCH(QSize, chosen);
    const QString out = folder.filePath(QStringLiteral("picture.png"));
    QFile::remove(out);
    const QSize viewSize = webView()->size() * webView()->devicePixelRatioF();
    QSize proposed;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(out);
            QTest::keyClick(name, Qt::Key_Return);
        } else if (const auto sides = modal ? modal->findChildren<QSpinBox*>() : QList<QSpinBox*>();
                   sides.size() == 2) {
            proposed = QSize(sides[0]->value(), sides[1]->value());
            if (chosen.isValid()) {
                sides[0]->setValue(chosen.width());
                sides[1]->setValue(chosen.height());
            }
            static_cast<QDialog*>(modal)->accept();
            answer.stop();
        }
    });
    answer.start(20);
    QAction* save = nullptr;
    for (QAction* action : viewer->actions())
        if (action->text() == QStringLiteral("Uložit obrázek…"))
            save = action;
    QVERIFY(save);
    save->trigger();
    QCOMPARE(proposed, viewSize);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 0, 30000);
    const QImage image(out);
    QCOMPARE(image.size(), chosen.isValid() ? chosen : viewSize);
    int pieces = 0; // the white piece's faces, light and grey where the sky and floor are bluish
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int low = std::min({c.red(), c.green(), c.blue()});
            pieces += low > 180 && std::max({c.red(), c.green(), c.blue()}) - low < 10;
        }
    }
    QVERIFY2(pieces > image.width() * image.height() / 200, qPrintable(QString::number(pieces)));
    QTRY_COMPARE(evaluate(QStringLiteral("document.querySelector('x3d-canvas').style.width")),
                 QVariant(QString()));
}

int main(int argc, char* argv[]) {
    return runWithViewInProcess<TestViewLook>(argc, argv);
}
#include "tst_viewlook.moc"
