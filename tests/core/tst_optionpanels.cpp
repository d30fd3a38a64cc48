/*
 * Checks the editor's option panels: each slot builds a fresh TestEditor, calls click handlers on
 * editor.panels and reads the flags they leave in the shared state t.s. The cases cover the
 * starting flags, panels that toggle, switching the corner library held in t.s.prototyp, the
 * axis-order convention with the letters axisLetters gives it, and a proto.wrl read from the
 * folder handed to TestEditor. Most cases also read SceneSaved, to tell which clicks mark the
 * scene as changed.
 */
#include "TestEditor.h"

#include "vrml/Libraries.h"

#include <QFile>
#include <QTest>

using namespace modulino;

// Each private slot is one QtTest case; conventionPanel_data supplies the rows that
// conventionPanel runs once each.
class OptionPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void helpPanel();
    void coveringPanel();
    void cornerPicturesSwitchLibraries();
    void questionMarkRestoresCornerLibrary();
    void conventionPanel_data();
    void conventionPanel();
    void pointingPreviewsConvention();
    void protoFileComesBackFromFrontCorner();
};

void OptionPanelsTest::startState() {
    TestEditor t;
    QVERIFY(t.s.volbyVisible);
    QVERIFY(!t.s.BackCornerMode);
    QVERIFY(!t.s.lbBodVisible);
    QVERIFY(!t.s.polohaVisible);
    QVERIFY(t.s.Image3HintOn);
    QVERIFY(!t.s.PHelpVisible);
    QCOMPARE(t.s.AxisOrder, 0);
    QCOMPARE(t.s.prototyp, frontCornerLibrary());
}

// A second Npovda1Click leaves the panel shown, so that click only opens it; BitBtn1Click closes
// it, and the scene still counts as saved after all three clicks.
void OptionPanelsTest::helpPanel() {
    TestEditor t;
    t.editor.panels.Npovda1Click();
    QVERIFY(t.s.PHelpVisible);
    t.editor.panels.Npovda1Click();
    QVERIFY(t.s.PHelpVisible);
    t.editor.panels.BitBtn1Click();
    QVERIFY(!t.s.PHelpVisible);
    QVERIFY(t.s.SceneSaved);
}

void OptionPanelsTest::coveringPanel() {
    TestEditor t;
    t.editor.panels.volbyClick();
    QVERIFY(!t.s.volbyVisible);
    t.editor.panels.bezvolebClick();
    QVERIFY(t.s.volbyVisible);
    QVERIFY(t.s.SceneSaved);
}

// SceneSaved is set back to true before Image2Click, so the last check shows that Image2Click
// clears it by itself and the flag is not just left over from Image1Click.
void OptionPanelsTest::cornerPicturesSwitchLibraries() {
    TestEditor t;
    t.editor.panels.Image1Click();
    QVERIFY(t.s.BackCornerMode);
    QCOMPARE(t.s.prototyp, backCornerLibrary());
    QVERIFY(!t.s.SceneSaved);

    t.s.SceneSaved = true;
    t.editor.panels.Image2Click();
    QVERIFY(!t.s.BackCornerMode);
    QCOMPARE(t.s.prototyp, spareFrontCornerLibrary()); // the spare copy, with its empty line
    QCOMPARE(t.s.prototyp.size(), 264);
    QVERIFY(!t.s.SceneSaved);
}

// lbBodClick hides its panel and replaces whatever prototyp held with the library of the current
// corner mode: the spare front library in front mode, the back library after Image1Click.
void OptionPanelsTest::questionMarkRestoresCornerLibrary() {
    TestEditor t;
    t.s.prototyp = {"#VRML V2.0 utf8", "# the head of an opened file"};
    t.s.lbBodVisible = true;
    t.editor.panels.lbBodClick();
    QVERIFY(!t.s.lbBodVisible);
    QCOMPARE(t.s.prototyp, spareFrontCornerLibrary());
    QVERIFY(!t.s.SceneSaved); // the library in force changed

    t.editor.panels.Image1Click();
    t.s.prototyp = {"#VRML V2.0 utf8"};
    t.s.lbBodVisible = true;
    t.editor.panels.lbBodClick();
    QCOMPARE(t.s.prototyp, backCornerLibrary());
}

// Each row pairs an AxisOrder tag with the letters axisLetters returns for up, right and front;
// for example, tag 1 gives z up, x right and y front.
void OptionPanelsTest::conventionPanel_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("front");
    QTest::newRow("xyz") << 0 << "y"
                         << "x"
                         << "z";
    QTest::newRow("xzy") << 1 << "z"
                         << "x"
                         << "y";
    QTest::newRow("yzx") << 2 << "z"
                         << "y"
                         << "x";
}

// Image3Click opens the panel and turns the hint off; ImXYZClick(tag) then sets AxisOrder, closes
// the panel and turns the hint back on.
void OptionPanelsTest::conventionPanel() {
    QFETCH(int, tag);
    QFETCH(QString, up);
    QFETCH(QString, right);
    QFETCH(QString, front);
    TestEditor t;
    t.editor.panels.Image3Click();
    QVERIFY(t.s.polohaVisible);
    QVERIFY(!t.s.Image3HintOn);
    t.editor.panels.Image3Click(); // already open: nothing
    QVERIFY(t.s.polohaVisible);

    t.editor.panels.ImXYZClick(tag);
    QCOMPARE(t.s.AxisOrder, tag);
    const AxisLetters letters = axisLetters(t.s.AxisOrder);
    QCOMPARE(letters.up, up);
    QCOMPARE(letters.right, right);
    QCOMPARE(letters.front, front);
    QVERIFY(!t.s.polohaVisible);
    QVERIFY(t.s.Image3HintOn);
    QCOMPARE(t.s.SceneSaved, tag == 0); // the convention in force again changes nothing
}

// Moving the pointer over a picture sets AxisOrder at once while the panel stays open, so the last
// move, to tag 2, is the one in force.
void OptionPanelsTest::pointingPreviewsConvention() {
    TestEditor t;
    t.editor.panels.Image3Click();
    t.editor.panels.ImYZXMouseMove(0);
    t.editor.panels.ImYZXMouseMove(2);
    QCOMPARE(t.s.AxisOrder, 2);
    QVERIFY(t.s.polohaVisible);
    QVERIFY(!t.s.SceneSaved); // the convention in force changed what Save writes
}

// The file is written with CRLF endings, yet prototyp and zaloha hold its two lines without them.
// Image1Click then Image2Click bring back the file's lines rather than the built-in front library,
// while zalohan keeps the back library.
void OptionPanelsTest::protoFileComesBackFromFrontCorner() {
    QTemporaryDir folder;
    QFile proto(folder.filePath(QStringLiteral("proto.wrl")));
    QVERIFY(proto.open(QIODevice::WriteOnly));
    proto.write("#VRML V2.0 utf8\r\n# my own library\r\n");
    proto.close();

    TestEditor t(folder.path());
    const QByteArrayList own{"#VRML V2.0 utf8", "# my own library"};
    QCOMPARE(t.s.prototyp, own);
    QCOMPARE(t.s.zaloha, own);
    QCOMPARE(t.s.zalohan, backCornerLibrary());
    t.editor.panels.Image1Click();
    QCOMPARE(t.s.prototyp, backCornerLibrary());
    t.editor.panels.Image2Click();
    QCOMPARE(t.s.prototyp, own);
}

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication; the .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(OptionPanelsTest)
#include "tst_optionpanels.moc"
