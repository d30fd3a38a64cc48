#include "TestEditor.h"
#include "commands/Placing.h"
#include "scene/Hundredths.h"
#include "scene/Numbers.h"
#include "vrml/AxisOrder.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>

using namespace modulino;

namespace {

using Command = std::function<QString(Placing&)>;
using Side = Placing::Side;
using Edge = Placing::Edge;

// A piece as "rx ry rz x y z", the values in the scene's axes.
void addPieces(TestEditor& t, const QStringList& pieces) {
    for (const QString& piece : pieces) {
        t.editor.editing.PridejClick();
        QStringList v = piece.split(u' ');
        SwapAxesText(v[0], v[1], v[2], t.s.AxisOrder, 0); // into the convention, as the reader
        SwapAxesText(v[3], v[4], v[5], t.s.AxisOrder, 0);
        for (int i = 0; i < 6; ++i)
            t.s.SGDilky.setCell(PieceTable::RxColumn + i, t.s.SGDilky.rowCount() - 1, v[i]);
    }
    t.s.history.clear();
}

// Each piece's position cells as "x y z" in the scene's axes.
QStringList positions(const TestEditor& t) {
    QStringList texts;
    for (int row = 1; row < t.s.SGDilky.rowCount(); ++row) {
        QString x = t.cell(PieceTable::XColumn, row), y = t.cell(PieceTable::YColumn, row),
                z = t.cell(PieceTable::ZColumn, row);
        SwapAxesText(x, y, z, 0, t.s.AxisOrder);
        texts << x + u' ' + y + u' ' + z;
    }
    return texts;
}

void select(TestEditor& t, const QList<int>& rows, int current) {
    const History::Pause quiet(t.s.history);
    t.editor.selection.selectRows({rows.begin(), rows.end()}, current);
}

QString boxText(const Box& box) {
    QStringList values;
    for (int v : {box.min[0], box.min[1], box.min[2], box.max[0], box.max[1], box.max[2]})
        values << HundredthsText(v);
    return values.join(u' ');
}

const char* const Conventions[] = {"xyz", "xzy", "yzx"};

} // namespace

Q_DECLARE_METATYPE(Command)

class TestPlacing : public QObject {
    Q_OBJECT

private slots:
    void hundredths_data();
    void hundredths();
    void boxes_data();
    void boxes();
    void commands_data();
    void commands();
    void overlaps_data();
    void overlaps();
    void overlapsAgreeWithAllPairs();
};

void TestPlacing::hundredths_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("value"); // -1000000000 for no number
    QTest::addColumn<QString>("written");
    QTest::newRow("whole") << "1" << 100 << "1";
    QTest::newRow("tenths as the arrows write") << "1.0" << 100 << "1";
    QTest::newRow("two decimals") << "7.35" << 735 << "7.35";
    QTest::newRow("negative below one") << "-0.45" << -45 << "-0.45";
    QTest::newRow("trailing zero dropped") << "-1.20" << -120 << "-1.2";
    QTest::newRow("more decimals, rounded") << "0.125" << 12 << "0.12";
    QTest::newRow("exponent") << "1e1" << 1000 << "10";
    QTest::newRow("held") << "1e300" << HundredthsLimit << "1000000";
    QTest::newRow("no number") << "abc" << -1000000000 << "";
}

void TestPlacing::hundredths() {
    QFETCH(QString, cell);
    QFETCH(int, value);
    QFETCH(QString, written);
    const auto read = hundredthsOf(cell);
    QCOMPARE(read.value_or(-1000000000), value);
    if (read)
        QCOMPARE(HundredthsText(*read), written);
}

// What `modulino-view --probe` printed for these pieces, written by the editor under each
// convention and library (its numbers in the scene's axes, min then max corner).
void TestPlacing::boxes_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<bool>("backCorner");
    QTest::addColumn<QString>("cells"); // rx ry rz x y z as the table holds them
    QTest::addColumn<QString>("box");
    QTest::addRow("xyz front, kvadr") << 0 << false << "1.2 0.3 2 7.35 0.45 -1"
                                      << "7.35 0.45 -2 8.55 0.75 0";
    QTest::addRow("xyz front, koule") << 0 << false << "0.5 1.5 0.25 -2.05 3 4.1"
                                      << "-2.05 3 4.85 -1.55 4.5 5.1";
    QTest::addRow("xyz back, kvadr") << 0 << true << "1.2 0.3 2 7.35 0.45 -1"
                                     << "7.35 0.45 -2 8.55 0.75 0";
    QTest::addRow("xyz back, koule") << 0 << true << "0.5 1.5 0.25 -2.05 3 4.1"
                                     << "-2.05 3 3.1 -1.55 4.5 3.35";
    QTest::addRow("xzy front, kvadr") << 1 << false << "1.2 0.3 2 7.35 0.45 -1"
                                      << "7.35 -1 1.15 8.55 1 1.45";
    QTest::addRow("xzy front, koule") << 1 << false << "0.5 1.5 0.25 -2.05 3 4.1"
                                      << "-2.05 4.1 2.5 -1.55 4.35 4";
    QTest::addRow("xzy back, kvadr") << 1 << true << "1.2 0.3 2 7.35 0.45 -1"
                                     << "7.35 -1 -0.55 8.55 1 -0.25";
    QTest::addRow("xzy back, koule") << 1 << true << "0.5 1.5 0.25 -2.05 3 4.1"
                                     << "-2.05 4.1 2 -1.55 4.35 3.5";
    QTest::addRow("yzx front, kvadr") << 2 << false << "1.2 0.3 2 7.35 0.45 -1"
                                      << "0.45 -1 7.15 0.75 1 8.35";
    QTest::addRow("yzx front, koule") << 2 << false << "0.5 1.5 0.25 -2.05 3 4.1"
                                      << "3 4.1 -1.55 4.5 4.35 -1.05";
    QTest::addRow("yzx front, hranol") << 2 << false << "2 1 3 0 -0.5 19.99"
                                       << "-0.5 19.99 -1 0.5 22.99 1";
    QTest::addRow("yzx back, kvadr") << 2 << true << "1.2 0.3 2 7.35 0.45 -1"
                                     << "0.45 -1 6.35 0.75 1 7.55";
    QTest::addRow("yzx back, koule") << 2 << true << "0.5 1.5 0.25 -2.05 3 4.1"
                                     << "3 4.1 -3.05 4.5 4.35 -2.55";
    QTest::addRow("yzx back, hranol") << 2 << true << "2 1 3 0 -0.5 19.99"
                                      << "-0.5 19.99 -1 0.5 22.99 1";
    QTest::addRow("no number") << 0 << false << "1 1 1 0 x 0"
                               << "";
}

void TestPlacing::boxes() {
    QFETCH(int, axisOrder);
    QFETCH(bool, backCorner);
    QFETCH(QString, cells);
    QFETCH(QString, box);
    PieceRow row;
    const QStringList values = cells.split(u' ');
    for (int i = 0; i < 6; ++i)
        row[PieceTable::RxColumn + i] = values[i];
    const auto place = piecePlace(row, axisOrder, backCorner);
    QCOMPARE(place ? boxText(place->box) : QString(), box);
}

void TestPlacing::commands_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<bool>("backCorner");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("after"); // the positions, in the scene's axes
    QTest::addColumn<QString>("said");      // the command's report

    const PlacingTexts texts;
    struct Case {
        const char* name;
        bool backCorner;
        QStringList pieces;
        QList<int> selected;
        int current;
        Command command;
        QStringList after;
        QString said;
    };
    const QStringList tree{"1.2 1.2 1.2 6.9 2 0", "0.3 2 0.3 0 0 3"};
    const QStringList three{"1.2 1.2 1.2 0 0 0", "0.3 2 0.3 5 5 5", "1 1 1 -3 0 0"};
    const QStringList beside{"2 1 2 0 1 0", "1 3 0.5 9 9 9", "1 1 1 -5 0 0"};
    const Case cases[] = {
        {"drop: on the floor, on a piece, on a dropped piece; 0.01 is not over",
         false,
         {"4 0.2 4 0 0 0", "1 1 1 1 5 -1", "1 1 1 1 9 -1", "1 1 1 10 3 0", "1 1 1 3.99 5 -1"},
         {2, 3, 4, 5},
         2,
         [](Placing& p) { return p.Polozit1Click(); },
         {"0 0 0", "1 0.2 -1", "1 1.2 -1", "10 0 0", "3.99 0 -1"},
         {}},
        {"drop from under the floor",
         false,
         {"1 1 1 0 -3.5 0"},
         {1},
         1,
         [](Placing& p) { return p.Polozit1Click(); },
         {"0 0 0"},
         {}},
        {"onto, centred, the next on the first",
         false,
         three,
         {1, 2, 3},
         1,
         [](Placing& p) { return p.NahoruNaDilek1Click(); },
         {"0 0 0", "0.45 1.2 -0.45", "0.1 3.2 -0.1"},
         {}},
        {"onto, back corner",
         true,
         three,
         {1, 2, 3},
         1,
         [](Placing& p) { return p.NahoruNaDilek1Click(); },
         {"0 0 0", "0.45 1.2 0.45", "0.1 3.2 0.1"},
         {}},
        {"onto, held at the range's edge",
         false,
         {"1 1 1 0 19.5 0", "1 1 1 0 0 0"},
         {1, 2},
         1,
         [](Placing& p) { return p.NahoruNaDilek1Click(); },
         {"0 19.5 0", "0 20 0"},
         texts.HeldAtEdge},
        {"onto, alone",
         false,
         three,
         {2},
         2,
         [](Placing& p) { return p.NahoruNaDilek1Click(); },
         {"0 0 0", "5 5 5", "-3 0 0"},
         texts.NeedsReference},
        {"beside +x, a row outwards",
         false,
         beside,
         {1, 2, 3},
         1,
         [](Placing& p) { return p.VedleDilku1Click(Side::PlusX); },
         {"0 1 0", "2 1 -0.75", "3 1 -0.5"},
         {}},
        {"beside -x",
         false,
         beside,
         {1, 2, 3},
         1,
         [](Placing& p) { return p.VedleDilku1Click(Side::MinusX); },
         {"0 1 0", "-1 1 -0.75", "-2 1 -0.5"},
         {}},
        {"beside +z",
         false,
         beside,
         {1, 2},
         1,
         [](Placing& p) { return p.VedleDilku1Click(Side::PlusZ); },
         {"0 1 0", "0.5 1 0.5", "-5 0 0"},
         {}},
        {"beside -z, back corner",
         true,
         beside,
         {1, 2},
         1,
         [](Placing& p) { return p.VedleDilku1Click(Side::MinusZ); },
         {"0 1 0", "0.5 1 -0.5", "-5 0 0"},
         {}},
        {"align x centres: a trunk under its crown",
         false,
         tree,
         {1, 2},
         1,
         [](Placing& p) { return p.Zarovnat1Click(SceneX, Edge::Centre); },
         {"6.9 2 0", "7.35 0 3"},
         {}},
        {"align y max",
         false,
         tree,
         {1, 2},
         1,
         [](Placing& p) { return p.Zarovnat1Click(SceneY, Edge::Max); },
         {"6.9 2 0", "0 1.2 3"},
         {}},
        {"align z min",
         false,
         tree,
         {1, 2},
         1,
         [](Placing& p) { return p.Zarovnat1Click(SceneZ, Edge::Min); },
         {"6.9 2 0", "0 0 -0.9"},
         {}},
        {"align z centres, the reference second",
         false,
         tree,
         {1, 2},
         2,
         [](Placing& p) { return p.Zarovnat1Click(SceneZ, Edge::Centre); },
         {"6.9 2 3.45", "0 0 3"},
         {}},
        {"align z max, back corner",
         true,
         tree,
         {1, 2},
         1,
         [](Placing& p) { return p.Zarovnat1Click(SceneZ, Edge::Max); },
         {"6.9 2 0", "0 0 0.9"},
         {}},
        {"align x centres, half a hundredth up",
         false,
         {"0.31 1 1 0 0 0", "0.1 1 1 5 0 0"},
         {1, 2},
         1,
         [](Placing& p) { return p.Zarovnat1Click(SceneX, Edge::Centre); },
         {"0 0 0", "0.11 0 0"},
         {}},
        {"spread along x, by their centres",
         false,
         {"1 1 1 9 0 0", "1 1 1 0 0 0", "1 1 1 2 0 0", "1 1 1 1.5 0 0"},
         {1, 2, 3, 4},
         1,
         [](Placing& p) { return p.Rozmistit1Click(SceneX); },
         {"9 0 0", "0 0 0", "6 0 0", "3 0 0"},
         {}},
        {"spread along y, a gap rounded",
         false,
         {"1 1 1 0 0 0", "1 1 1 0 0.5 0", "1 1 1 0 2.01 0"},
         {1, 2, 3},
         3,
         [](Placing& p) { return p.Rozmistit1Click(SceneY); },
         {"0 0 0", "0 1.01 0", "0 2.01 0"},
         {}},
        {"spread two",
         false,
         tree,
         {1, 2},
         1,
         [](Placing& p) { return p.Rozmistit1Click(SceneX); },
         {"6.9 2 0", "0 0 3"},
         texts.NeedsThree},
    };
    for (const Case& c : cases)
        for (int order = 0; order < 3; ++order)
            QTest::addRow("%s, %s", c.name, Conventions[order])
                << order << c.backCorner << c.pieces << c.selected << c.current << c.command
                << c.after << c.said;
}

void TestPlacing::commands() {
    QFETCH(int, axisOrder);
    QFETCH(bool, backCorner);
    QFETCH(QStringList, pieces);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(Command, command);
    QFETCH(QStringList, after);
    QFETCH(QString, said);
    TestEditor t;
    t.s.AxisOrder = axisOrder;
    t.s.BackCornerMode = backCorner;
    addPieces(t, pieces);
    select(t, selected, current);
    const SceneSnapshot before(t.s);
    const QStringList positionsBefore = positions(t);
    Placing placing(t.s, t.editor.selection);

    QCOMPARE(command(placing), said);
    QCOMPARE(positions(t), after);
    QCOMPARE(t.s.history.stepCount(), after == positionsBefore ? 0 : 1);
    // The arrows of the current piece continue from its cells.
    QCOMPARE(t.s.upDown(UpDownId::UDy).position,
             tenthsOf(t.cell(PieceTable::YColumn, current)).value());

    t.editor.undoRedo.ZpetClick();
    QVERIFY(SceneSnapshot(t.s) == before);
    t.editor.undoRedo.ZnovuClick();
    QCOMPARE(positions(t), after);
}

void TestPlacing::overlaps_data() {
    QTest::addColumn<bool>("backCorner");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("said");
    const PlacingTexts texts;
    const QString pairs = texts.OverlapPairs;
    QTest::newRow("a copy left in place")
        << false << QStringList{"1 1 1 0 0 0", "2 1 1 5 0 0", "1 1 1 0 0 0"} << QList<int>{1, 3}
        << pairs.arg(1);
    QTest::newRow("touching faces")
        << false << QStringList{"1 1 1 0 0 0", "1 1 1 1 0 0", "1 1 1 0 1 0", "1 1 1 0 0 1"}
        << QList<int>{} << texts.NoOverlaps;
    QTest::newRow("0.01 in is touching, 0.02 is not")
        << false << QStringList{"1 1 1 0 0 0", "1 1 1 0.99 0 0", "1 1 1 -0.98 0 0"}
        << QList<int>{1, 3} << pairs.arg(1);
    QTest::newRow("three in one place, one apart")
        << false << QStringList{"1 1 1 0 0 0", "3 3 3 -1 -1 1", "1 1 1 0.5 0.5 0.5", "1 1 1 9 9 9"}
        << QList<int>{1, 2, 3} << pairs.arg(3);
    // The same cells: the front-corner library puts both pieces' front faces at z + 1, the
    // back-corner library their back faces at z - 1.
    QTest::newRow("depth, front corner") << false << QStringList{"1 1 0.5 0 0 -1", "1 1 2 0 0 0"}
                                         << QList<int>{1, 2} << pairs.arg(1);
    QTest::newRow("depth, back corner")
        << true << QStringList{"1 1 0.5 0 0 -1", "1 1 2 0 0 0"} << QList<int>{} << texts.NoOverlaps;
}

void TestPlacing::overlaps() {
    QFETCH(bool, backCorner);
    QFETCH(QStringList, pieces);
    QFETCH(QList<int>, selected);
    QFETCH(QString, said);
    for (int order = 0; order < 3; ++order) {
        TestEditor t;
        t.s.AxisOrder = order;
        t.s.BackCornerMode = backCorner;
        addPieces(t, pieces);
        Placing placing(t.s, t.editor.selection);
        QCOMPARE(placing.VybratPrekryvajici1Click(), said);
        const std::vector<int> rows = t.s.SGDilky.selectedRows();
        if (!selected.isEmpty())
            QCOMPARE(QList<int>(rows.begin(), rows.end()), selected);
    }
}

// The grid finds what comparing every pair finds, over boxes of very different sizes.
void TestPlacing::overlapsAgreeWithAllPairs() {
    QRandomGenerator random(29);
    std::vector<Box> boxes(1500);
    for (Box& box : boxes)
        for (std::size_t a = 0; a < 3; ++a) {
            box.min[a] = random.bounded(-2000, 2000);
            box.max[a] = box.min[a] +
                         (random.bounded(10) == 0 ? random.bounded(2000) : random.bounded(1, 60));
        }
    const Overlaps found = findOverlaps(boxes);
    std::int64_t pairs = 0;
    std::vector<bool> overlapping(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (overlap(boxes[i], boxes[j])) {
                ++pairs;
                overlapping[i] = overlapping[j] = true;
            }
    QVERIFY(pairs > 100);
    QCOMPARE(found.pairs, pairs);
    QVERIFY(found.overlapping == overlapping);
}

QTEST_GUILESS_MAIN(TestPlacing)
#include "tst_placing.moc"
