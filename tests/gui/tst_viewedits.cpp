// What the linked view sends takes the road the window's own controls take: each edit marks the
// scene unsaved, reaches the recovery copy and the preview, is said on the status line and shows
// in every control; each key pressed there presses the editor's command with that key.
#include "Announcer.h"
#include "ColourSwatch.h"
#include "PieceTableView.h"
#include "ShapeCombo.h"
#include "UpDownArrows.h"
#include "ViewLinkServer.h"
#include "WindowFixture.h"
#include "base/RuntimeSockets.h"
#include "base/SceneFile.h"
#include "commands/SceneComposing.h"

#include <QLocalSocket>
#include <QMenu>

using namespace modulino;

Q_DECLARE_METATYPE(link::Message)

namespace {

using Col = PieceTable::Column;

// Two white unit cubes, the second at x 3 and current; the preview shown and the scene saved.
struct LinkedWindow : WindowFixture {
    LinkedWindow() {
        addPiece();
        addPiece();
        window->editor().group.SGDilkySetEditText(Col::XColumn, 2, u"3");
        child<QAction>("Preview1")->trigger(); // F3
        state().markSaved();
        window->refresh();
    }
    void fromView(const link::Message& message) const {
        emit window->findChild<ViewLinkServer*>()->received(link::encode(message).chopped(1));
    }
    QByteArray scene() const {
        ComposeScene(state());
        return state().Final;
    }
};

QByteArray fileText(const QString& path) {
    return readWholeFile(path).bytes;
}

// Where the controls disagree with the current row's cells, as "control: shown, cell".
QStringList controlsBehind(const LinkedWindow& w) {
    const int row = w.state().CurrentRow;
    QStringList behind;
    const auto compare = [&](const QString& control, const QString& shown, const QString& cell) {
        if (shown != cell)
            behind << QStringLiteral("%1: %2, %3").arg(control, shown, cell);
    };
    static constexpr const char* arrows[] = {"UDrx", "UDry", "UDrz", "UDx", "UDy", "UDz"};
    for (int i = 0; i < 6; ++i)
        compare(QLatin1String(arrows[i]),
                QString::number(w.child<UpDownArrows>(arrows[i])->value().position),
                QString::number(qRound(w.cell(Col::RxColumn + i, row).toDouble() * 10)));
    compare(QStringLiteral("Tvar"), w.child<ShapeCombo>("Tvar")->currentText(),
            w.cell(Col::ShapeColumn, row));
    compare(QStringLiteral("Shape1"), QString::number(w.child<ColourSwatch>("Shape1")->colour()),
            w.cell(Col::ColourColumn, row));
    compare(QStringLiteral("SGDilky"),
            QString::number(w.child<PieceTableView>("SGDilky")->currentIndex().row() + 1),
            QString::number(row));
    return behind;
}

QList<QAction*> menuCommands(const QMenu* menu) {
    QList<QAction*> commands;
    for (QAction* item : menu->actions())
        commands << (item->menu() ? menuCommands(item->menu()) : QList<QAction*>{item});
    return commands;
}

} // namespace

class TestViewEdits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void editsFollowed_data();
    void editsFollowed();
    void keysPressCommands_data();
    void keysPressCommands();
    void drawingKeys();

private:
    QTemporaryDir runtime, state;
};

void TestViewEdits::initTestCase() {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
}

void TestViewEdits::editsFollowed_data() {
    QTest::addColumn<link::Message>("message");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("said"); // on the status line

    QTest::newRow("drag") << link::Message(link::Drag{2, {1, 0, 0}}) << 2
                          << QStringLiteral("Dílek 2 stojí na podlaze, x 4,0 y 0 z 0");
    QTest::newRow("snapped drag") << link::Message(link::Drag{1, {0.35, 0, 0}, true}) << 1
                                  << QStringLiteral("Dílek 1 stojí na podlaze, x 0,35 y 0 z 0");
    QTest::newRow("size") << link::Message(link::Resize{2, {0, 1}, 100}) << 2
                          << QStringLiteral("Dílek 2 rozměry 2,0 × 1 × 1. Dílek 2 tvar kvádr");
    QTest::newRow("size snapped") << link::Message(link::Resize{2, {1, 1}, 35, true}) << 2
                                  << QStringLiteral("Dílek 2 rozměry 1 × 1,35 × 1");
    QTest::newRow("add") << link::Message(link::Add{{0, 100, 0}, std::nullopt}) << 3
                         << QStringLiteral("Přidán Dílek 3");
    QTest::newRow("shape") << link::Message(link::ShapeClick{2}) << 2 << QStringLiteral("válec");
    QTest::newRow("colour") << link::Message(link::ColourClick{rgb(204, 0, 0)}) << 2
                            << QStringLiteral("červená");
    QTest::newRow("pick") << link::Message(link::Pick{1}) << 1 << QString();
    QTest::newRow("sky") << link::Message(link::Sky{}) << 0 << QString();
}

// The view's edit reaches all five within a second; a pick or a click on the sky changes the
// controls and leaves the scene, and so the files, as they were.
void TestViewEdits::editsFollowed() {
    QFETCH(link::Message, message);
    QFETCH(int, current);
    QFETCH(QString, said);

    LinkedWindow w;
    QVERIFY(w.active);
    const QString preview = w.window->editor().session.preview.PreviewFileName;
    QTRY_COMPARE_WITH_TIMEOUT(fileText(preview), w.scene(), 1000);
    const QByteArray before = w.scene();
    const int steps = w.state().history.stepCount();

    w.fromView(message);

    const bool edits = !said.isEmpty();
    QCOMPARE(w.state().history.stepCount(), steps + (edits ? 1 : 0));
    QCOMPARE(w.state().SceneSaved, !edits);
    QCOMPARE(w.state().CurrentRow, current);
    QCOMPARE(w.scene() != before, edits);
    QTRY_COMPARE_WITH_TIMEOUT(fileText(preview), w.scene(), 1000);
    const QString recovery = w.window->editor().recovery.scenePath();
    if (edits)
        QTRY_COMPARE_WITH_TIMEOUT(fileText(recovery), w.scene(), 1000);
    else
        QVERIFY(!QFile::exists(recovery));
    const QString line = w.child<Announcer>("announcer")->text();
    QVERIFY2(line.contains(said), qPrintable(line));
    if (current > 0)
        QCOMPARE(controlsBehind(w), QStringList());
}

void TestViewEdits::keysPressCommands_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("command"); // none: nothing is pressed

    QTest::newRow("undo") << "Ctrl+Z"
                          << "Zpet1";
    QTest::newRow("duplicate") << "Ctrl+D"
                               << "Duplikovat1";
    QTest::newRow("on top") << "Alt+Up"
                            << "NahoruNaDilek1";
    QTest::newRow("beside") << "Alt+PgDown"
                            << "VedlePlusZ1";
    QTest::newRow("palette") << "Ctrl+Ins"
                             << "PridatPodlePalety1";
    QTest::newRow("hide") << "H"
                          << "Skryt1";
    QTest::newRow("sizes typed") << "F2"
                                 << "PsatRozmery1";
    QTest::newRow("new scene: not from the view") << "Ctrl+N" << QString();
    QTest::newRow("framing: the view has its own key") << "Ctrl+F3" << QString();
    QTest::newRow("no key at all") << "Ctrl+Shift+Alt+F12" << QString();
    QTest::newRow("no key sequence") << "xyzzy" << QString();
}

// The view is told the keys of the editor's commands, placing and lining up among them whatever
// keys those have; a key pressed there presses the command that has it here, and nothing else.
void TestViewEdits::keysPressCommands() {
    QFETCH(QString, keys);
    QFETCH(QString, command);

    LinkedWindow w;
    QList<QAction*> pressed;
    for (QAction* action : w.window->findChildren<QAction*>())
        connect(action, &QAction::triggered, action, [&pressed, action] { pressed << action; });

    w.fromView(link::Key{keys});

    QCOMPARE(pressed.size(), command.isEmpty() ? 0 : 1);
    if (command.isEmpty())
        return;
    QCOMPARE(pressed.first()->objectName(), command);
    // Each placing and lining-up command is told with its keys.
    QLocalSocket view;
    view.connectToServer(editorSocketPath(w.window->editor().session.preview.PreviewFileName));
    QVERIFY(view.waitForConnected(1000));
    link::Keys told;
    QTRY_VERIFY([&] {
        QCoreApplication::processEvents();
        link::readLines(view, [&](const QByteArray& line) {
            if (const auto m = link::decode(line); std::holds_alternative<link::Keys>(m))
                told = std::get<link::Keys>(m);
        });
        return !told.keys.isEmpty();
    }());
    for (const QAction* placing : menuCommands(w.child<QMenu>("Umistit1")))
        for (const QKeySequence& key : placing->shortcuts())
            QVERIFY2(told.keys.contains(key.toString(QKeySequence::PortableText)),
                     qPrintable(key.toString()));
    QVERIFY(told.keys.contains(keys));
    QVERIFY(told.add.contains(QStringLiteral("Ins")));
}

// The arrows and Enter are drawing's only while it is on, pressed here or in the view: an arrow
// moves the footprint on the current piece and says it as placing does, Enter makes the piece as
// one step, Esc ends drawing and gives the arrows back.
void TestViewEdits::drawingKeys() {
    LinkedWindow w;
    auto* drawing = w.child<QAction>("Kreslit1");
    const auto said = [&] {
        return w.child<Announcer>("announcer")->text();
    };
    w.fromView(link::Key{QStringLiteral("Right")});
    QVERIFY(!w.state().drawing);
    QVERIFY(!w.window->editor().drawingKeys.footprint());

    drawing->trigger(); // D
    w.fromView(link::Key{QStringLiteral("Right")});
    QCOMPARE(said(), QStringLiteral("Dílek 3 stojí na dílku 2, x 3,0 y 1,0 z 0,1. "
                                    "Dílek 3 rozměry 1,1 × 1,1 × 1,1"));
    const int steps = w.state().history.stepCount();
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    QCOMPARE(w.state().SGDilky.rowCount(), 4);
    QCOMPARE(w.state().history.stepCount(), steps + 1);
    QVERIFY2(said().contains(QStringLiteral("Přidán Dílek 3")), qPrintable(said()));
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QVERIFY(!drawing->isChecked());
    QVERIFY(!w.child<QAction>("KresliVpravo1")->isEnabled());
}

QTEST_MAIN(TestViewEdits)
#include "tst_viewedits.moc"
