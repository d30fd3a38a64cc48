#include "TestEditor.h"
#include "base/Hundredths.h"
#include "base/Numbers.h"
#include "base/SceneFile.h"
#include "commands/SceneComposing.h"
#include "vrml/AxisOrder.h"
#include "vrml/PieceBox.h"
#include "vrml/SceneWriter.h"

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <functional>
#include <limits>
#include <numeric>
#include <sys/resource.h>

using namespace modulino;
using link::Message;

Q_DECLARE_METATYPE(link::Message)

namespace {

QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While it lives, no file of the process grows beyond `bytes`: a write beyond fails as on a full
// disk, also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before);
        const rlimit limited{bytes, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
};

// The "poloha" triple of the scene's piece line number `piece`.
QByteArray filePosition(EditorState& s, int piece) {
    ComposeScene(s);
    const QByteArrayList lines = s.Final.split('\n');
    const QByteArray line = lines[lines.size() - 1 - (s.SGDilky.rowCount() - piece)];
    const qsizetype from = line.indexOf("poloha ") + 7;
    return line.mid(from, line.indexOf(" tvar") - from);
}

void addPiece(TestEditor& t, const QStringList& position) {
    t.editor.editing.PridejClick();
    for (int i = 0; i < 3; ++i)
        QVERIFY(t.editor.editing.SGDilkySetEditText(PieceTable::XColumn + i, t.s.CurrentRow,
                                                    position[i]));
}

// What the controls show, as text to compare.
QStringList shown(const EditorState& s) {
    const ControlsShown c = controlsShown(s);
    QStringList cells{QString::number(c.tableRow),
                      QString::number(c.CurrentRow),
                      QString::number(c.shapeSelected),
                      c.shapeText,
                      QString::number(c.CBovl),
                      QString::number(c.Shape1),
                      c.varovani};
    for (int p : c.positions)
        cells << QString::number(p);
    return cells;
}

} // namespace

// The exchange between the editor and the view that shows its preview, without either window.
class TestViewLink : public QObject {
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void drag_data();
    void drag();
    void dragOutOfRange_data();
    void dragOutOfRange();
    void groupDrag_data();
    void groupDrag();
    void placedInView_data();
    void placedInView();
    void lineLimit_data();
    void lineLimit();
    void scatteredSelection();
    void previewSent();
    void pick_data();
    void pick();
    void selectionSentOnce();
    void following_data();
    void following();
    void writePause_data();
    void writePause();
    void keyRate_data();
    void keyRate();
    void keysAndMovesFromView();
    void placeBeside_data();
    void placeBeside();
};

// Each message reads back as written; anything else is no message.
void TestViewLink::messages_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Message>("message");

    QTest::newRow("selection") << QByteArray(R"({"kind":"selection","pieces":[2,5],"current":5})")
                               << Message(link::Selection{{2, 5}, 5});
    QTest::newRow("nothing selected")
        << QByteArray(R"({"kind":"selection","pieces":[],"current":0})")
        << Message(link::Selection{{}, 0});
    QList<int> all(100'000);
    std::iota(all.begin(), all.end(), 1);
    QTest::newRow("pieces one after another")
        << QByteArray(R"({"kind":"selection","pieces":[[1,100000]],"current":1})")
        << Message(link::Selection{all, 1});
    QTest::newRow("runs and single pieces")
        << QByteArray(R"({"kind":"selection","pieces":[1,[3,5],9],"current":9})")
        << Message(link::Selection{{1, 3, 4, 5, 9}, 9});
    QTest::newRow("run backwards")
        << QByteArray(R"({"kind":"selection","pieces":[[5,3]],"current":0})") << Message();
    QTest::newRow("run of three numbers")
        << QByteArray(R"({"kind":"selection","pieces":[[1,2,3]],"current":0})") << Message();
    QTest::newRow("a billion pieces")
        << QByteArray(R"({"kind":"selection","pieces":[[1,1000000000]],"current":0})") << Message();
    QTest::newRow("hidden") << QByteArray(R"({"kind":"hidden","pieces":[1,[3,5]]})")
                            << Message(link::Hidden{{1, 3, 4, 5}});
    QTest::newRow("all shown") << QByteArray(R"({"kind":"hidden","pieces":[]})")
                               << Message(link::Hidden{});
    QTest::newRow("hidden run backwards")
        << QByteArray(R"({"kind":"hidden","pieces":[[5,3]]})") << Message();
    QTest::newRow("hidden without pieces") << QByteArray(R"({"kind":"hidden"})") << Message();
    QTest::newRow("falling") << QByteArray(
                                    R"({"kind":"falling","pieces":[2,3],"ways":["+x","-y"]})")
                             << Message(link::Falling{{2, 3}, {"+x", "-y"}});
    QTest::newRow("none falling") << QByteArray(R"({"kind":"falling","pieces":[],"ways":[]})")
                                  << Message(link::Falling{});
    QTest::newRow("falling, a way for each piece")
        << QByteArray(R"({"kind":"falling","pieces":[2,3],"ways":["+x"]})") << Message();
    QTest::newRow("falling, an unknown way")
        << QByteArray(R"({"kind":"falling","pieces":[2],"ways":["+y"]})") << Message();
    QTest::newRow("falling, piece 0")
        << QByteArray(R"({"kind":"falling","pieces":[0],"ways":["-x"]})") << Message();
    QTest::newRow("frame") << QByteArray(R"({"kind":"frame"})") << Message(link::Frame{});
    QTest::newRow("pick") << QByteArray(R"({"kind":"pick","piece":3,"ctrl":false})")
                          << Message(link::Pick{3, false});
    QTest::newRow("pick with Ctrl")
        << QByteArray(R"({"kind":"pick","piece":1,"ctrl":true})") << Message(link::Pick{1, true});
    QTest::newRow("drag") << QByteArray(R"({"kind":"drag","move":[0.5,-1.25,0],"piece":7})")
                          << Message(link::Drag{7, {0.5, -1.25, 0}});
    QTest::newRow("snapped drag")
        << QByteArray(R"({"kind":"drag","move":[0.35,0,0],"piece":2,"exact":true})")
        << Message(link::Drag{2, {0.35, 0, 0}, true});
    QTest::newRow("exact as text")
        << QByteArray(R"({"kind":"drag","move":[0.35,0,0],"piece":2,"exact":"1"})") << Message();
    QTest::newRow("add") << QByteArray(R"({"kind":"add","at":[7.35,-0.5,2]})")
                         << Message(link::Add{{735, -50, 200}, std::nullopt});
    QTest::newRow("add rounded to hundredths")
        << QByteArray(R"({"kind":"add","at":[0.004,0.005,-1e-9]})")
        << Message(link::Add{{0, 1, 0}, std::nullopt});
    QTest::newRow("add beyond any cell")
        << QByteArray(R"({"kind":"add","at":[1e300,0,0]})") << Message();
    QTest::newRow("add of two") << QByteArray(R"({"kind":"add","at":[1,2]})") << Message();
    QTest::newRow("drawn") << QByteArray(R"({"kind":"add","at":[1,0.2,-3],"size":[8,0.25,6]})")
                           << Message(link::Add{{100, 20, -300}, std::array{800, 25, 600}});
    QTest::newRow("drawn flat") << QByteArray(R"({"kind":"add","at":[0,0,0],"size":[1,0.004,1]})")
                                << Message();
    QTest::newRow("drawn of two") << QByteArray(R"({"kind":"add","at":[0,0,0],"size":[1,1]})")
                                  << Message();
    QTest::newRow("drawing") << QByteArray(R"({"kind":"drawing","on":true})")
                             << Message(link::Drawing{true, std::nullopt});
    QTest::newRow("drawing by keys")
        << QByteArray(
               R"({"kind":"drawing","on":true,"footprint":{"min":[0,0.2,-1],"max":[1,1,0]}})")
        << Message(link::Drawing{true, Box{{0, 20, -100}, {100, 100, 0}}});
    QTest::newRow("footprint of no box")
        << QByteArray(R"({"kind":"drawing","on":true,"footprint":{"min":[0,1,0],"max":[1,1,1]}})")
        << Message(link::Drawing{true, std::nullopt});
    QTest::newRow("draw asked") << QByteArray(R"({"kind":"draw","on":false})")
                                << Message(link::DrawAsked{false});
    QTest::newRow("draw asked, no flag") << QByteArray(R"({"kind":"draw","on":1})") << Message();
    QTest::newRow("add as text") << QByteArray(R"({"kind":"add","at":["1",2,3]})") << Message();
    QTest::newRow("status") << QByteArray(R"({"kind":"status","axisOrder":2,"position":"%1 %2",)"
                                          R"("touches":"t %1","onFloor":"f"})")
                            << Message(link::DragStatus{2, "%1 %2", "t %1", "f", ""});
    QTest::newRow("status with the size")
        << QByteArray(R"({"kind":"status","axisOrder":0,"position":"%1 %2","touches":"t %1",)"
                      R"("onFloor":"f","size":"%1 s %2"})")
        << Message(link::DragStatus{0, "%1 %2", "t %1", "f", "%1 s %2"});
    QTest::newRow("resize")
        << QByteArray(R"({"kind":"resize","piece":2,"face":"-z","by":0.35,"exact":true})")
        << Message(link::Resize{2, {2, -1}, 35, true});
    QTest::newRow("resize of the bottom")
        << QByteArray(R"({"kind":"resize","piece":2,"face":"-y","by":0.35})") << Message();
    QTest::newRow("resize beyond any size")
        << QByteArray(R"({"kind":"resize","piece":2,"face":"+x","by":1e300})") << Message();
    QTest::newRow("status of no convention")
        << QByteArray(R"({"kind":"status","axisOrder":3,"position":"","touches":"","onFloor":""})")
        << Message();
    QTest::newRow("status without a text")
        << QByteArray(R"({"kind":"status","axisOrder":0,"position":"","touches":""})") << Message();
    QTest::newRow("piece 0") << QByteArray(R"({"kind":"pick","piece":0,"ctrl":false})")
                             << Message();
    QTest::newRow("piece not whole") << QByteArray(R"({"kind":"pick","piece":1.5})") << Message();
    QTest::newRow("piece as text") << QByteArray(R"({"kind":"pick","piece":"1"})") << Message();
    QTest::newRow("two moves") << QByteArray(R"({"kind":"drag","piece":1,"move":[1,2]})")
                               << Message();
    QTest::newRow("move as text") << QByteArray(R"({"kind":"drag","piece":1,"move":[1,"2",3]})")
                                  << Message();
    QTest::newRow("preview") << QByteArray(
                                    R"({"kind":"preview","file":["2049","18446744073709551615",)"
                                    R"("1500","1765000000123456789"],"name":"domek.wrl"})")
                             << Message(
                                    link::Preview{{2049, std::numeric_limits<std::uint64_t>::max(),
                                                   1500, 1765000000123456789},
                                                  QStringLiteral("domek.wrl")});
    QTest::newRow("preview by the back corner")
        << QByteArray(R"({"kind":"preview","file":["1","2","3","4"],"name":"","backCorner":true})")
        << Message(link::Preview{{1, 2, 3, 4}, QString(), true});
    QTest::newRow("corner as text")
        << QByteArray(R"({"kind":"preview","file":["1","2","3","4"],"name":"","backCorner":"yes"})")
        << Message();
    QTest::newRow("inode beyond 64 bits")
        << QByteArray(R"({"kind":"preview","file":["1","18446744073709551616","1","1"],"name":""})")
        << Message();
    QTest::newRow("negative size")
        << QByteArray(R"({"kind":"preview","file":["1","1","-1","1"],"name":""})") << Message();
    QTest::newRow("identity as numbers")
        << QByteArray(R"({"kind":"preview","file":[1,1,1,1],"name":""})") << Message();
    QTest::newRow("preview failed") << QByteArray(R"({"kind":"previewFailed","reason":"no room"})")
                                    << Message(link::PreviewFailed{QStringLiteral("no room")});
    QTest::newRow("preview failed, reason a number")
        << QByteArray(R"({"kind":"previewFailed","reason":28})") << Message();
    QTest::newRow("key") << QByteArray(R"({"kind":"key","key":"Ctrl+Z"})")
                         << Message(link::Key{QStringLiteral("Ctrl+Z")});
    QTest::newRow("F2") << QByteArray(R"({"kind":"key","key":"F2"})")
                        << Message(link::Key{QStringLiteral("F2")});
    QTest::newRow("key of control characters")
        << QByteArray(R"({"kind":"key","key":"Ctrl+"})") << Message();
    QTest::newRow("key longer than any")
        << QByteArray(R"({"kind":"key","key":")" + QByteArray(65, 'x') + R"("})") << Message();
    QTest::newRow("key as number") << QByteArray(R"({"kind":"key","key":0})") << Message();
    QTest::newRow("keys") << QByteArray(R"({"kind":"keys","keys":["Ctrl+Z","Alt+Shift+Right"],)"
                                        R"("add":["Ins"]})")
                          << Message(link::Keys{{"Ctrl+Z", "Alt+Shift+Right"}, {"Ins"}});
    QTest::newRow("keys without the add key")
        << QByteArray(R"({"kind":"keys","keys":["Ctrl+Z"]})") << Message();
    QTest::newRow("keys, one a number")
        << QByteArray(R"({"kind":"keys","keys":["Ctrl+Z",1],"add":[]})") << Message();
    QTest::newRow("place") << QByteArray(R"({"kind":"place","editor":[307,117,682,530],)"
                                         R"("screen":[0,0,1280,1024],"view":[-5,20,560,480]})")
                           << Message(link::Place{{307, 117, 682, 530},
                                                  {0, 0, 1280, 1024},
                                                  QRect(-5, 20, 560, 480)});
    QTest::newRow("place of a first view")
        << QByteArray(R"({"kind":"place","editor":[0,0,10,10],"screen":[0,0,99,99]})")
        << Message(link::Place{{0, 0, 10, 10}, {0, 0, 99, 99}, std::nullopt});
    QTest::newRow("place far beyond any screen")
        << QByteArray(R"({"kind":"place","editor":[0,0,10,10],"screen":[0,0,1e9,99]})")
        << Message();
    QTest::newRow("view without room")
        << QByteArray(R"({"kind":"place","editor":[0,0,10,10],"screen":[0,0,99,99],)"
                      R"("view":[0,0,0,99]})")
        << Message();
    QTest::newRow("moved") << QByteArray(R"({"kind":"moved","frame":[40,30,500,400]})")
                           << Message(link::Moved{{40, 30, 500, 400}});
    QTest::newRow("moved by halves")
        << QByteArray(R"({"kind":"moved","frame":[40.5,30,500,400]})") << Message();
    QTest::newRow("pick with Shift")
        << QByteArray(R"({"kind":"pick","piece":2,"ctrl":false,"shift":true})")
        << Message(link::Pick{2, false, true});
    QTest::newRow("Ctrl before Shift")
        << QByteArray(R"({"kind":"pick","piece":2,"ctrl":true,"shift":true})")
        << Message(link::Pick{2, true, false});
    QTest::newRow("sky") << QByteArray(R"({"kind":"sky"})") << Message(link::Sky{});
    QTest::newRow("palette")
        << QByteArray(R"({"kind":"palette","shape":6,"colour":255,"swatches":[16777215,255],)"
                      R"("size":[100,250,40]})")
        << Message(link::PaletteState{6, 255, {White, 255}, {100, 250, 40}});
    QTest::newRow("palette, eighth shape")
        << QByteArray(R"({"kind":"palette","shape":7,"colour":0,"swatches":[],"size":[1,1,1]})")
        << Message();
    QTest::newRow("palette, flat piece")
        << QByteArray(R"({"kind":"palette","shape":0,"colour":0,"swatches":[],"size":[1,0,1]})")
        << Message();
    QTest::newRow("palette, colour beyond 24 bits")
        << QByteArray(R"({"kind":"palette","shape":0,"colour":0,"swatches":[16777216],)"
                      R"("size":[1,1,1]})")
        << Message();
    QTest::newRow("shape click") << QByteArray(R"({"kind":"shapeClick","shape":2})")
                                 << Message(link::ShapeClick{2});
    QTest::newRow("shape click, no shape")
        << QByteArray(R"({"kind":"shapeClick","shape":-1})") << Message();
    QTest::newRow("colour click") << QByteArray(R"({"kind":"colourClick","colour":204})")
                                  << Message(link::ColourClick{rgb(204, 0, 0)});
    QTest::newRow("colour click as text")
        << QByteArray(R"({"kind":"colourClick","colour":"204"})") << Message();
    QTest::newRow("unknown kind") << QByteArray(R"({"kind":"explode","piece":1})") << Message();
    QTest::newRow("not JSON") << QByteArray("pick 1") << Message();
    QTest::newRow("empty") << QByteArray() << Message();
}

void TestViewLink::messages() {
    QFETCH(QByteArray, line);
    QFETCH(Message, message);

    QCOMPARE(link::decode(line), message);
    if (!std::holds_alternative<std::monostate>(message)) {
        QCOMPARE(link::decode(link::encode(message)), message);
        QVERIFY(link::encode(message).size() <= link::MaxLineBytes);
    }
}

// A drag adds its move, rounded to tenths, to the position cells in the convention in force and
// within -20.0 ... 20.0, as one undo step; the file shows the piece moved by the same amount.
void TestViewLink::drag_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<QStringList>("cells");  // x y z as typed in the convention
    QTest::addColumn<QList<double>>("move"); // in the file's axes
    QTest::addColumn<QStringList>("movedCells");
    QTest::addColumn<QByteArray>("movedInFile");

    QTest::newRow("xyz") << 0 << QStringList{"1", "2", "3"} << QList<double>{0.5, -1, 2.25}
                         << QStringList{"1.5", "1.0", "5.3"} << QByteArray("1.5 1.0 5.3");
    QTest::newRow("rounded to tenths")
        << 0 << QStringList{"0", "0", "0"} << QList<double>{0.04, 0.05, -0.149}
        << QStringList{"0.0", "0.1", "-0.1"} << QByteArray("0.0 0.1 -0.1");
    QTest::newRow("held within the range")
        << 0 << QStringList{"19.5", "-19.9", "0"} << QList<double>{1, -5, 30}
        << QStringList{"20.0", "-20.0", "20.0"} << QByteArray("20.0 -20.0 20.0");
    QTest::newRow("xzy") << 1 << QStringList{"1", "2", "3"} << QList<double>{0, 0, 1}
                         << QStringList{"1.0", "3.0", "3.0"} << QByteArray("1.0 3.0 3.0");
    QTest::newRow("yzx") << 2 << QStringList{"1", "2", "3"} << QList<double>{1, 0, 0}
                         << QStringList{"1.0", "3.0", "3.0"} << QByteArray("3.0 3.0 1.0");
}

void TestViewLink::drag() {
    QFETCH(int, axisOrder);
    QFETCH(QStringList, cells);
    QFETCH(QList<double>, move);
    QFETCH(QStringList, movedCells);
    QFETCH(QByteArray, movedInFile);

    TestEditor t;
    t.editor.panels.ImXYZClick(axisOrder);
    addPiece(t, cells);
    addPiece(t, {"0", "0", "0"});
    t.s.markSaved();
    const QByteArray before = filePosition(t.s, 1);
    const int steps = t.s.history.stepCount();

    const Message taken =
        t.editor.link.take(link::encode(link::Drag{1, {move[0], move[1], move[2]}}));
    QVERIFY(std::holds_alternative<link::Drag>(taken));
    QCOMPARE(t.s.CurrentRow, 1);
    QCOMPARE(t.s.SGDilky.currentRow(), 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.cell(PieceTable::XColumn + i, 1), movedCells[i]);
    QCOMPARE(filePosition(t.s, 1), movedInFile);
    QVERIFY(!t.s.SceneSaved);
    QCOMPARE(t.s.history.stepCount(), steps + 1);

    t.editor.undoRedo.ZpetClick();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.cell(PieceTable::XColumn + i, 1), TenthsText(int(cells[i].toDouble() * 10), 3));
    QCOMPARE(filePosition(t.s, 1), before);
}

// However far a drag goes, the piece stops at the edge it went towards; a move that is no number
// leaves it where it is.
void TestViewLink::dragOutOfRange_data() {
    QTest::addColumn<double>("move");
    QTest::addColumn<QString>("cell");

    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("1e300") << 1e300 << QStringLiteral("20.0");
    QTest::newRow("-1e300") << -1e300 << QStringLiteral("-20.0");
    QTest::newRow("1e308") << 1e308 << QStringLiteral("20.0");
    QTest::newRow("-1e308") << -1e308 << QStringLiteral("-20.0");
    QTest::newRow("inf") << inf << QStringLiteral("20.0");
    QTest::newRow("-inf") << -inf << QStringLiteral("-20.0");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("5.0");
    QTest::newRow("beyond long") << 1e19 << QStringLiteral("20.0");
}

void TestViewLink::dragOutOfRange() {
    QFETCH(double, move);
    QFETCH(QString, cell);

    TestEditor t;
    addPiece(t, {"5", "0", "0"});
    const QString y = t.cell(PieceTable::YColumn, 1);
    t.editor.link.dragInView(link::Drag{1, {move, 0, 0}});
    QCOMPARE(t.cell(PieceTable::XColumn, 1), cell);
    QCOMPARE(t.cell(PieceTable::YColumn, 1), y);
    // Through the link too, where a number beyond a double is no message.
    const QByteArray line =
        R"({"kind":"drag","piece":1,"move":[)" + QByteArray::number(move) + ",0,0]}";
    if (std::isfinite(move))
        QVERIFY(std::holds_alternative<link::Drag>(link::decode(line)));
    else
        QVERIFY(std::holds_alternative<std::monostate>(link::decode(line)));
}

// A drag of a selected piece moves every selected piece by the same move, each held in the range,
// as one step, and the selection stays; a piece pressed outside the selection moves alone and is
// selected alone.
void TestViewLink::groupDrag_data() {
    QTest::addColumn<QList<int>>("selected"); // the last one current
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("xs");       // of rows 1, 2 and 3 after the drag
    QTest::addColumn<QList<int>>("after"); // the selection after it

    const auto drag = [](int piece, const char* move, bool exact = false) {
        return QByteArray(R"({"kind":"drag","piece":)") + QByteArray::number(piece) +
               R"(,"move":[)" + move + "]" + (exact ? R"(,"exact":true})" : "}");
    };
    QTest::newRow("two selected, the current one pressed")
        << QList<int>{1, 2} << drag(2, "1,0,0") << "2.0 3.0 19.5" << QList<int>{1, 2};
    QTest::newRow("two selected, the other one pressed")
        << QList<int>{1, 2} << drag(1, "-0.5,0,0") << "0.5 1.5 19.5" << QList<int>{1, 2};
    QTest::newRow("to the hundredth")
        << QList<int>{1, 2} << drag(1, "0.25,0,0", true) << "1.25 2.25 19.5" << QList<int>{1, 2};
    QTest::newRow("each held at the edge")
        << QList<int>{1, 3} << drag(3, "1,0,0") << "2.0 2.0 20.0" << QList<int>{1, 3};
    QTest::newRow("pressed outside the selection")
        << QList<int>{1, 2} << drag(3, "-1,0,0") << "1.0 2.0 18.5" << QList<int>{3};
}

void TestViewLink::groupDrag() {
    QFETCH(QList<int>, selected);
    QFETCH(QByteArray, line);
    QFETCH(QString, xs);
    QFETCH(QList<int>, after);

    TestEditor t;
    for (const char* x : {"1", "2", "19.5"})
        addPiece(t, {x, "0", "0"});
    t.editor.selection.selectRows({selected.begin(), selected.end()}, selected.last());
    const SceneSnapshot before(t.s);
    const int steps = t.s.history.stepCount();

    QVERIFY(std::holds_alternative<link::Drag>(t.editor.link.take(line)));
    QStringList cells;
    for (int row = 1; row <= 3; ++row)
        cells << t.cell(PieceTable::XColumn, row);
    QCOMPARE(cells.join(u' '), xs);
    QCOMPARE(t.editor.selection.selectedRows(), std::vector<int>(after.begin(), after.end()));
    QVERIFY(after.contains(t.s.CurrentRow));
    QCOMPARE(t.s.upDown(UpDownId::UDx).position,
             tenthsOf(t.cell(PieceTable::XColumn, t.s.CurrentRow)).value_or(-1));
    QCOMPARE(t.s.history.stepCount(), steps + 1);
    t.editor.undoRedo.ZpetClick();
    QVERIFY(SceneSnapshot(t.s) == before);
}

// A snapped drag moves to the hundredth; Ins over the view adds a piece of the palette whose
// box starts where the view says, by the library's own rule. Each is one undo step in the
// convention in force. Positions are given as "x y z" along the scene's axes.
void TestViewLink::placedInView_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<bool>("backCorner");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("row");          // the row it leaves current
    QTest::addColumn<QString>("position"); // of that row
    QTest::addColumn<QString>("shape");

    const auto drag = [](const char* move) {
        return QByteArray(R"({"kind":"drag","piece":1,"exact":true,"move":[)") + move + "]}";
    };
    const auto add = [](const char* at) {
        return QByteArray(R"({"kind":"add","at":[)") + at + "]}";
    };
    for (int order = 0; order < 3; ++order) {
        const char* tag = order == 0 ? "xyz" : order == 1 ? "xzy" : "yzx";
        QTest::addRow("drag to the hundredth, %s", tag)
            << order << false << drag("0.15,0.35,0") << 1 << "7.5 1.35 0"
            << "";
        QTest::addRow("drag from the hundredth, %s", tag)
            << order << false << drag("0.1,0,-0.05") << 1 << "7.45 1 -0.05"
            << "";
        QTest::addRow("add, front corner, %s", tag)
            << order << false << add("7.35,1,-2") << 3 << "7.35 1 -2"
            << "válec";
        QTest::addRow("add, back corner, %s", tag)
            << order << true << add("7.35,1,-2") << 3 << "7.35 1 -1"
            << "válec";
    }
    QTest::newRow("drag held at the edge") << 0 << false << drag("30,-0.04,0") << 1 << "20 0.96 0"
                                           << "";
    QTest::newRow("add held at the edge") << 0 << false << add("25,0,-20.5") << 3 << "20 0 -20"
                                          << "válec";
}

void TestViewLink::placedInView() {
    QFETCH(int, axisOrder);
    QFETCH(bool, backCorner);
    QFETCH(QByteArray, line);
    QFETCH(int, row);
    QFETCH(QString, position);
    QFETCH(QString, shape);

    TestEditor t;
    t.editor.panels.ImXYZClick(axisOrder);
    t.s.BackCornerMode = backCorner;
    QStringList start{"7.35", "1", "0"};
    SwapAxesText(start[0], start[1], start[2], axisOrder, 0);
    addPiece(t, start);
    addPiece(t, {"0", "0", "0"});
    t.editor.paletteEditing.shapeClicked(2); // the palette's third shape, on the current row too
    t.editor.paletteEditing.colourClicked(rgb(204, 0, 0));
    const SceneSnapshot before(t.s);
    const int steps = t.s.history.stepCount();

    QVERIFY(!std::holds_alternative<std::monostate>(t.editor.link.take(line)));
    QCOMPARE(t.s.CurrentRow, row);
    QStringList cells;
    for (int axis = 0; axis < 3; ++axis)
        cells << QString::number(
            hundredthsOf(t.cell(positionColumn(axis, axisOrder), row)).value_or(-1) / 100.0);
    QCOMPARE(cells.join(u' '), position);
    if (!shape.isEmpty()) {
        QCOMPARE(t.cell(PieceTable::ShapeColumn, row), t.s.Tvar.items[2]);
        QCOMPARE(t.s.Tvar.text, t.s.Tvar.items[2]);
        for (int c = PieceTable::RxColumn; c <= PieceTable::RzColumn; ++c)
            QCOMPARE(t.cell(c, row), QStringLiteral("1"));
        QCOMPARE(t.cell(PieceTable::ColourColumn, row), colourText(rgb(204, 0, 0)));
    }
    QCOMPARE(t.s.history.stepCount(), steps + 1);
    t.editor.undoRedo.ZpetClick();
    QVERIFY(SceneSnapshot(t.s) == before);
}

// Each end takes lines up to the limit, its '\n' included; a longer one, or as many bytes
// without an end, ends the connection.
void TestViewLink::lineLimit_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("kept");

    const QByteArray full(link::MaxLineBytes - 1, 'x');
    QTest::newRow("two lines") << QByteArray("{}\n{}\n") << 2 << true;
    QTest::newRow("a line at the limit") << QByteArray(full + '\n') << 1 << true;
    QTest::newRow("a byte beyond") << QByteArray(full + "x\n") << 0 << false;
    QTest::newRow("a line, then one beyond") << QByteArray("{}\n" + full + "x\n") << 1 << false;
    QTest::newRow("no end yet") << full << 0 << true;
    QTest::newRow("no end at the limit") << QByteArray(full + 'x') << 0 << false;
}

void TestViewLink::lineLimit() {
    QFETCH(QByteArray, sent);
    QFETCH(int, lines);
    QFETCH(bool, kept);

    QBuffer peer(&sent);
    QVERIFY(peer.open(QIODevice::ReadOnly));
    QList<QByteArray> taken;
    QCOMPARE(link::readLines(peer, [&](const QByteArray& line) { taken << line; }), kept);
    QCOMPARE(taken.size(), lines);
    for (const QByteArray& line : std::as_const(taken))
        QVERIFY(!line.endsWith('\n'));
}

// A selection too scattered for a line is marked in part: its first pieces and the current one.
void TestViewLink::scatteredSelection() {
    link::Selection scattered{{}, 7};
    for (int piece = 1; piece < 200'000; piece += 2)
        scattered.pieces << piece;
    const QByteArray line = link::encode(scattered);
    QVERIFY(line.size() <= link::MaxLineBytes);
    const Message message = link::decode(line);
    const auto* read = std::get_if<link::Selection>(&message);
    QVERIFY(read);
    QCOMPARE(read->current, 7);
    QVERIFY(read->pieces.size() > 5000);
    QCOMPARE(read->pieces, scattered.pieces.first(read->pieces.size()));
}

// The view hears which file the preview is once it is written, and again when it or the scene's
// name changes.
void TestViewLink::previewSent() {
    TestEditor t;
    t.preview.file.reset();
    QVERIFY(t.editor.link.previewToSend().isEmpty());
    t.editor.editing.PridejClick();
    t.editor.preview.NahledClick();
    QVERIFY(t.preview.file);
    const link::Preview untitled{*t.preview.file, t.s.texts.MessageTexts[3]};
    QCOMPARE(t.editor.link.previewToSend(), link::encode(untitled));
    QVERIFY(t.editor.link.previewToSend().isEmpty());
    QCOMPARE(t.editor.link.previewToSend(true), link::encode(untitled));
    t.s.jmeno = QStringLiteral("/tmp/some/domek.wrl");
    QCOMPARE(t.editor.link.previewToSend(),
             link::encode(link::Preview{*t.preview.file, QStringLiteral("domek.wrl")}));
    t.s.BackCornerMode = true;
    QCOMPARE(t.editor.link.previewToSend(),
             link::encode(link::Preview{*t.preview.file, QStringLiteral("domek.wrl"), true}));
}

// A click on a piece in the view selects its row exactly as a click on the row does, and with
// Ctrl as a Ctrl+click on the row does.
void TestViewLink::pick_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<std::function<void(Editor&)>>("rowClick");
    QTest::addColumn<QList<int>>("selected");

    using Click = std::function<void(Editor&)>;
    QTest::newRow("first") << link::encode(link::Pick{1, false})
                           << Click([](Editor& e) { e.editing.selectRow(1); }) << QList<int>{1};
    QTest::newRow("with Ctrl") << link::encode(link::Pick{1, true})
                               << Click([](Editor& e) { e.selection.SGDilkyToggleRow(1); })
                               << QList<int>{1, 3};
    QTest::newRow("with Shift, not yet selected")
        << link::encode(link::Pick{1, false, true})
        << Click([](Editor& e) { e.selection.SGDilkyToggleRow(1); }) << QList<int>{1, 3};
    QTest::newRow("with Shift, selected")
        << link::encode(link::Pick{1, false, true}) << Click([](Editor& e) {
               e.selection.selectRows({1, 2, 3}, 3);
               e.selection.makeCurrentKeeping(1);
           })
        << QList<int>{1, 2, 3};
    QTest::newRow("sky") << link::encode(link::Sky{})
                         << Click([](Editor& e) { e.selection.clearSelection(); }) << QList<int>{};
    QTest::newRow("no such piece")
        << link::encode(link::Pick{9, false}) << Click([](Editor&) {}) << QList<int>{3};
    QTest::newRow("not a pick") << link::encode(link::Frame{}) << Click([](Editor&) {})
                                << QList<int>{3};
}

void TestViewLink::pick() {
    QFETCH(QByteArray, line);
    QFETCH(std::function<void(Editor&)>, rowClick);
    QFETCH(QList<int>, selected);

    TestEditor viewed, clicked;
    for (TestEditor* t : {&viewed, &clicked}) {
        addPiece(*t, {"1", "2", "3"});
        t->editor.editing.TvarChange(4);
        addPiece(*t, {"-4", "5.5", "0"});
        addPiece(*t, {"0", "0", "0"});
        t->editor.link.selectionToSend();
    }
    viewed.editor.editing.SGDilkyMouseMove(20); // the pointer was last over the colour column
    if (QTest::currentDataTag() == QLatin1String("with Shift, selected"))
        viewed.editor.selection.selectRows({1, 2, 3}, 3);
    viewed.editor.link.take(line);
    rowClick(clicked.editor);
    QCOMPARE(shown(viewed.s), shown(clicked.s));
    QCOMPARE(viewed.dialogs.colourDialogs, 0);
    const link::Selection expected{selected, clicked.s.SGDilky.currentRow()};
    QCOMPARE(viewed.editor.link.selectionToSend(true), link::encode(expected));
    if (selected.isEmpty()) { // nothing chosen: Shift+Del and the arrows change no piece
        const SceneSnapshot before(viewed.s);
        viewed.editor.group.DelClick();
        viewed.editor.group.pressUpDown(UpDownId::UDx, 1);
        QVERIFY(SceneSnapshot(viewed.s) == before);
    }
}

// The view hears of each new selection once; a view that connects hears of it at once.
void TestViewLink::selectionSentOnce() {
    TestEditor t;
    QCOMPARE(t.editor.link.selectionToSend(), link::encode(link::Selection{{}, 0}));
    QVERIFY(t.editor.link.selectionToSend().isEmpty());
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    QCOMPARE(t.editor.link.selectionToSend(), link::encode(link::Selection{{2}, 2}));
    t.editor.editing.selectRow(2);
    QVERIFY(t.editor.link.selectionToSend().isEmpty());
    QCOMPARE(t.editor.link.selectionToSend(true), link::encode(link::Selection{{2}, 2}));
    t.editor.selection.VybratVse1Click();
    QCOMPARE(t.editor.link.selectionToSend(),
             link::encode(link::Selection{{1, 2}, t.s.SGDilky.currentRow()}));
}

// Once F3 has written the preview, every change is written there as Save would compose it; before
// F3, with following off, or for a change of nothing, the file stays as it was.
void TestViewLink::following_data() {
    QTest::addColumn<bool>("previewed");
    QTest::addColumn<bool>("on");
    QTest::addColumn<std::function<void(Editor&)>>("change");
    QTest::addColumn<bool>("written");

    using Change = std::function<void(Editor&)>;
    const Change arrow = [](Editor& e) {
        e.editing.pressUpDown(UpDownId::UDx, +1);
    };
    QTest::newRow("arrow click") << true << true << arrow << true;
    QTest::newRow("before F3") << false << true << arrow << false;
    QTest::newRow("following off") << true << false << arrow << false;
    QTest::newRow("selection only")
        << true << true << Change([](Editor& e) { e.editing.selectRow(1); }) << false;
    QTest::newRow("undo") << true << true << Change([](Editor& e) { e.undoRedo.ZpetClick(); })
                          << true;
    QTest::newRow("background") << true << true
                                << Change([](Editor& e) { e.state.Shape2 = 0x102030; }) << true;
    QTest::newRow("axis convention")
        << true << true << Change([](Editor& e) { e.panels.ImXYZClick(2); }) << true;
    QTest::newRow("drag in the view") << true << true << Change([](Editor& e) {
        e.link.take(link::encode(link::Drag{1, {1, 0, 0}}));
        e.preview.rewrite();
    }) << true;
    QTest::newRow("new scene") << true << true << Change([](Editor& e) {
        e.state.markSaved();
        e.lifecycle.Nov1Click();
    }) << true;
    // Told once, and followed again with the next change once there is room.
    QTest::newRow("after a write that failed") << true << true << Change([](Editor& e) {
        const QSignalSpy failed(&e.preview, &PreviewFollowing::failed);
        for (int tries = 0; tries < 2; ++tries) {
            const FileSizeLimit full(1);
            e.editing.pressUpDown(UpDownId::UDx, +1);
            e.preview.afterHandler();
            e.preview.finish();
        }
        QCOMPARE(failed.count(), 1);
        QCOMPARE(e.link.failureToSend(),
                 link::encode(link::PreviewFailed{e.session.preview.failure}));
        QVERIFY(e.link.failureToSend().isEmpty());
        e.editing.pressUpDown(UpDownId::UDx, +1);
    }) << true;
}

void TestViewLink::following() {
    QFETCH(bool, previewed);
    QFETCH(bool, on);
    QFETCH(std::function<void(Editor&)>, change);
    QFETCH(bool, written);

    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    t.editor.preview.afterHandler();
    if (previewed)
        t.editor.preview.NahledClick();
    t.editor.preview.NahledSleduje1Click(on);
    const QByteArray before = fileText(t.preview.PreviewFileName);

    change(t.editor);
    t.editor.preview.afterHandler();
    t.editor.preview.finish();
    ComposeScene(t.s);
    QCOMPARE(fileText(t.preview.PreviewFileName), written ? t.s.Final : before);
    QCOMPARE(t.editor.preview.writeCount(), written ? 1 : 0);
    QCOMPARE(t.dialogs.viewed.size(), previewed ? 1 : 0); // only F3 opens the viewer
}

// Quick edits are gathered by a pause before the write; a drag's release is written at once.
void TestViewLink::writePause_data() {
    QTest::addColumn<bool>("drag");

    QTest::newRow("arrow click") << false;
    QTest::newRow("drag in the view") << true;
}

void TestViewLink::writePause() {
    QFETCH(bool, drag);

    TestEditor t;
    t.editor.editing.PridejClick();
    t.editor.preview.NahledClick();
    t.editor.editing.pressUpDown(UpDownId::UDx, +1);
    if (drag)
        t.editor.preview.rewrite();
    t.editor.preview.afterHandler();
    QVERIFY(t.editor.preview.msUntilWrite() >= 0);
    QCOMPARE(t.editor.preview.msUntilWrite() == 0, drag);
}

// Keys from the view are taken as fast as a person types and no faster.
void TestViewLink::keyRate_data() {
    QTest::addColumn<QList<qint64>>("times"); // when each key came, in milliseconds
    QTest::addColumn<int>("taken");

    const auto every = [](int count, qint64 ms) {
        QList<qint64> times;
        for (int i = 0; i < count; ++i)
            times << i * ms;
        return times;
    };
    QTest::newRow("typing") << every(50, 120) << 50;
    QTest::newRow("a held key") << every(30, 100) << 30;
    QTest::newRow("a burst") << every(link::KeyRate::Burst, 0) << link::KeyRate::Burst;
    QTest::newRow("a flood") << every(10'000, 0) << link::KeyRate::Burst;
    QTest::newRow("a flood for a second")
        << every(1000, 1) << link::KeyRate::Burst + link::KeyRate::PerSecond - 1;
    QTest::newRow("a clock going back") << QList<qint64>{5000, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 8;
}

void TestViewLink::keyRate() {
    QFETCH(QList<qint64>, times);
    QFETCH(int, taken);

    link::KeyRate rate;
    QCOMPARE(std::ranges::count_if(times, [&](qint64 ms) { return rate.take(ms); }), taken);
}

// A key from the view goes back to the window, within the rate; a move of the view is kept for
// the next view's place and changes nothing in the scene.
void TestViewLink::keysAndMovesFromView() {
    TestEditor t;
    t.editor.editing.PridejClick();
    const SceneSnapshot before(t.s);
    int keys = 0;
    for (int i = 0; i < 100; ++i)
        keys += std::holds_alternative<link::Key>(
            t.editor.link.take(link::encode(link::Key{QStringLiteral("Shift+Del")})));
    QVERIFY2(keys >= link::KeyRate::Burst && keys <= link::KeyRate::Burst + 2,
             qPrintable(QString::number(keys)));

    const QRect editor(307, 117, 682, 530), screen(0, 0, 1280, 1024), moved(40, 30, 500, 400);
    QCOMPARE(t.editor.link.placeToSend(editor, screen),
             link::encode(link::Place{editor, screen, std::nullopt}));
    QCOMPARE(t.editor.link.take(link::encode(link::Moved{moved})), Message(link::Moved{moved}));
    QCOMPARE(t.editor.link.placeToSend(editor, screen),
             link::encode(link::Place{editor, screen, moved}));
    QVERIFY(SceneSnapshot(t.s) == before);
    QCOMPARE(t.s.history.stepCount(), 1);
}

// The view goes right of the editor, else left, else below; made smaller where it fits nowhere;
// always on the screen.
void TestViewLink::placeBeside_data() {
    QTest::addColumn<QRect>("editor");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRect>("placed");

    const QRect full(0, 0, 1920, 1080);
    QTest::newRow("right") << QRect(100, 100, 600, 500) << full << QSize(800, 600)
                           << QRect(700, 100, 800, 600);
    QTest::newRow("left") << QRect(1000, 100, 800, 500) << full << QSize(800, 600)
                          << QRect(200, 100, 800, 600);
    QTest::newRow("below") << QRect(300, 0, 1300, 400) << full << QSize(800, 600)
                           << QRect(300, 400, 800, 600);
    QTest::newRow("right, up from the screen's foot")
        << QRect(100, 700, 600, 300) << full << QSize(800, 600) << QRect(700, 480, 800, 600);
    QTest::newRow("below, in from the screen's edge")
        << QRect(300, 0, 650, 300) << QRect(0, 0, 1000, 1080) << QSize(800, 600)
        << QRect(200, 300, 800, 600);
    QTest::newRow("second screen") << QRect(2000, 100, 600, 500) << QRect(1920, 0, 1280, 1024)
                                   << QSize(500, 400) << QRect(2600, 100, 500, 400);
    QTest::newRow("smaller, below") << QRect(307, 117, 682, 530) << QRect(0, 0, 1280, 1024)
                                    << QSize(560, 480) << QRect(307, 647, 560, 377);
    QTest::newRow("smaller, right")
        << QRect(0, 0, 100, 100) << full << QSize(3000, 2000) << QRect(100, 0, 1820, 1080);
    QTest::newRow("no room anywhere") << full << full << QSize(800, 600) << QRect(0, 0, 800, 600);
}

void TestViewLink::placeBeside() {
    QFETCH(QRect, editor);
    QFETCH(QRect, screen);
    QFETCH(QSize, view);
    QFETCH(QRect, placed);

    QCOMPARE(link::placeBeside(editor, screen, view), placed);
    QVERIFY(screen.contains(placed));
}

QTEST_GUILESS_MAIN(TestViewLink)
#include "tst_viewlink.moc"
