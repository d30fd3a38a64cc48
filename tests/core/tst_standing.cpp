#include "base/TextTables.h"
#include "commands/StandingCheck.h"
#include "statics/Standing.h"

#include "TestEditor.h"

#include <QTest>
#include <cmath>

using namespace modulino;

namespace {

// A piece as "shape rx ry rz x y z" in the front-corner library's x, y, z: its box reaches from
// (x, y, z + 1 - rz) to (x + rx, y + ry, z + 1). "hranol" is the prism.
PieceRow piece(const QString& description, std::array<double, 3> offset = {}) {
    QStringList f = description.split(QLatin1Char(' '));
    if (f[0] == QLatin1String("hranol"))
        f[0] = QStringLiteral("trojboký hranol");
    PieceRow row;
    for (int i = 0; i < 4; ++i)
        row[PieceRow::ShapeColumn + i] = f[i];
    for (int axis = 0; axis < 3; ++axis)
        row[PieceRow::XColumn + axis] =
            QString::number(f[4 + axis].toDouble() + offset[std::size_t(axis)], 'f', 2);
    return row;
}

QString sideName(Side side) {
    static const char* const names[] = {"-x", "+x", "-y", "+y", "-z", "+z"};
    return QLatin1String(names[int(side)]);
}

// Each piece that moves as "row why [way] [other]", other a row or "floor".
QString judged(const QList<PieceRow>& rows, double friction) {
    const TextTables texts = TextTables::builtIn();
    const StandingJudge judge(blocksOf(rows, 0, false, texts));
    QStringList out;
    for (const Movement& m : judge.judgeAll(friction)) {
        static const char* const whys[] = {"nothing", "point",  "edge", "carried",
                                           "tips",    "slides", "slips"};
        QStringList words{QString::number(judge.blocks()[std::size_t(m.block)].row),
                          QLatin1String(whys[int(m.why)])};
        if (m.why == Why::TipsOver || m.why == Why::Slides)
            words << sideName(levelSide(m.way));
        if (m.why != Why::NothingUnder && m.why != Why::Slides && m.why != Why::SlipsDown)
            words << (m.other == Contact::Floor
                          ? QStringLiteral("floor")
                          : QString::number(judge.blocks()[std::size_t(m.other)].row));
        out << words.join(QLatin1Char(' '));
    }
    return out.isEmpty() ? QStringLiteral("stands") : out.join(QStringLiteral("; "));
}

} // namespace

class TestStanding : public QObject {
    Q_OBJECT
private slots:
    void standing_data();
    void standing();
    void stagesAndMemo();
    void checkInTheEditor();
    void regions_data();
    void regions();
};

// Weights are volumes (a unit cube weighs 1), μ the friction; "c.o.m." the centre of mass. A
// block's forces must pass at least 0.005 inside its contact.
void TestStanding::standing_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<double>("friction");
    QTest::addColumn<QString>("expected");
    const double mu = DefaultFriction;

    QTest::newRow("a cube on the floor") << QStringList{"krychle 1 1 1 0 0 0"} << mu << "stands";
    QTest::newRow("a cube in the air") << QStringList{"krychle 1 1 1 0 0.5 0"} << mu << "1 nothing";
    // Blocks 2 long, 0.5 high. Top c.o.m. at 0.9 + 1 = 1.9, 0.1 inside the lower top [0, 2].
    QTest::newRow("overhang within its limit")
        << QStringList{"kvádr 2 0.5 1 0 0 0", "kvádr 2 0.5 1 0.9 0.5 0"} << mu << "stands";
    // c.o.m. at 2.0, right over the edge: balance on a knife-edge falls.
    QTest::newRow("overhang at its limit")
        << QStringList{"kvádr 2 0.5 1 0 0 0", "kvádr 2 0.5 1 1 0.5 0"} << mu << "2 tips +x 1";
    QTest::newRow("overhang past its limit")
        << QStringList{"kvádr 2 0.5 1 0 0 0", "kvádr 2 0.5 1 1.2 0.5 0"} << mu << "2 tips +x 1";
    // Three blocks: the top's c.o.m. 2.3 on the middle's top [0.4, 2.4]; the top two's together
    // (1.4 + 2.3) / 2 = 1.85 on the bottom's [0, 2].
    QTest::newRow("three-block overhang within its limit")
        << QStringList{"kvádr 2 0.5 1 0 0 0", "kvádr 2 0.5 1 0.4 0.5 0", "kvádr 2 0.5 1 1.3 1 0"}
        << mu << "stands";
    // The top two's c.o.m. (1.6 + 2.5) / 2 = 2.05 past the bottom's edge 2, though the top alone
    // (2.5 on [0.6, 2.6]) holds on the middle: the middle tips and carries the top.
    QTest::newRow("three-block overhang past its limit")
        << QStringList{"kvádr 2 0.5 1 0 0 0", "kvádr 2 0.5 1 0.6 0.5 0", "kvádr 2 0.5 1 1.5 1 0"}
        << mu << "2 tips +x 1; 3 carried 2";
    // A beam 4 × 0.2 (weight 0.8, c.o.m. 1.5) on a pillar's top [0, 1] tips; a cube of weight 1
    // at x 0 on its far end brings the c.o.m. to (0.8 · 1.5 + 1 · 0) / 1.8 = 0.67.
    QTest::newRow("a beam without a counterweight")
        << QStringList{"krychle 1 1 1 0 0 0", "kvádr 4 0.2 1 -0.5 1 0"} << mu << "2 tips +x 1";
    QTest::newRow("a beam with a counterweight")
        << QStringList{"krychle 1 1 1 0 0 0", "kvádr 4 0.2 1 -0.5 1 0", "krychle 1 1 1 -0.5 1.2 0"}
        << mu << "stands";
    // c.o.m. 2 lies beyond either pillar's top ([0, 1], [3, 4]) but between them.
    QTest::newRow("a beam on two supports")
        << QStringList{"krychle 1 1 1 0 0 0", "krychle 1 1 1 3 0 0", "kvádr 5 0.2 1 -0.5 1 0"} << mu
        << "stands";
    // A ball's, a cone's and a pyramid's top is a point, a prism's a ridge along z.
    QTest::newRow("a cube on a ball")
        << QStringList{"koule 1 1 1 0 0 0", "krychle 1 1 1 0 1 0"} << mu << "2 point 1";
    QTest::newRow("a cube on a cone's tip")
        << QStringList{"kužel 1 1 1 0 0 0", "krychle 1 1 1 0 1 0"} << mu << "2 point 1";
    QTest::newRow("a cube on a pyramid's apex")
        << QStringList{"jehlan 1 1 1 0 0 0", "krychle 1 1 1 0 1 0"} << mu << "2 point 1";
    QTest::newRow("a cube on a ridge")
        << QStringList{"hranol 1 1 1 0 0 0", "krychle 1 1 1 0 1 0"} << mu << "2 edge 1";
    // A tip carries a flat bottom that rests on more off its line. A beam 4 × 0.2 (weight 0.8,
    // c.o.m. x 2) on a cube's top [0, 1] and a tip at x 3.5: 0.32 at the tip, 0.48 at x 1. A beam
    // 5 long (c.o.m. 2.5) past a tip at x 2 turns over it. A plate 4 × 3 (c.o.m. 2, 0.5) on three
    // tips (0.5, -0.5), (3.5, -0.5), (2, 1.5) stands within their triangle, falls with the third
    // at (3.5, 1.5) (the weight on the edge from the first) and on the first two only.
    const QStringList tips{"kužel 1 1 1 0 0 -1", "kužel 1 1 1 3 0 -1", "kužel 1 1 1 1.5 0 1"};
    QTest::newRow("a beam on a cube and a tip")
        << QStringList{"krychle 1 1 1 0 0 0", "kužel 1 1 1 3 0 0", "kvádr 4 0.2 1 0 1 0"} << mu
        << "stands";
    QTest::newRow("a beam past a tip")
        << QStringList{"krychle 1 1 1 0 0 0", "kužel 1 1 1 1.5 0 0", "kvádr 5 0.2 1 0 1 0"} << mu
        << "3 tips +x 2";
    QTest::newRow("a plate on three tips")
        << tips + QStringList{"kvádr 4 0.2 3 0 1 1"} << mu << "stands";
    QTest::newRow("a plate on three tips, its weight over an edge")
        << QStringList{tips[0], tips[1], "kužel 1 1 1 3 0 1", "kvádr 4 0.2 3 0 1 1"} << mu
        << "4 tips +z 3";
    QTest::newRow("a plate on three balls")
        << QStringList{"koule 1 1 1 0 0 -1", "koule 1 1 1 3 0 -1", "koule 1 1 1 1.5 0 1",
                       "kvádr 4 0.2 3 0 1 1"}
        << mu << "stands";
    QTest::newRow("a plate on two tips")
        << tips.mid(0, 2) + QStringList{"kvádr 4 0.2 3 0 1 1"} << mu << "3 point 2";
    // A ball rolls back when tipped (its centre no higher than its rim's curvature); an egg
    // (twice as tall as wide) on its end does not.
    QTest::newRow("a ball on the floor") << QStringList{"koule 1 1 1 0 0 0"} << mu << "stands";
    QTest::newRow("a ball on a cube")
        << QStringList{"krychle 1 1 1 0 0 0", "koule 1 1 1 0 1 0"} << mu << "stands";
    QTest::newRow("an egg on its end") << QStringList{"koule 1 2 1 0 0 0"} << mu << "1 point floor";
    QTest::newRow("a ball on a ball")
        << QStringList{"koule 1 1 1 0 0 0", "koule 1 1 1 0 1 0"} << mu << "2 point 1";
    // Drawn upside down: a cone on its tip, a prism on its ridge.
    QTest::newRow("a cone on its tip")
        << QStringList{"kužel 1 -1 1 0 1 0"} << mu << "1 point floor";
    QTest::newRow("a prism on its ridge")
        << QStringList{"hranol 1 -1 1 0 1 0"} << mu << "1 edge floor";
    // A cylinder's disc (centre 0.5, 0.5, radius 0.5) carries a cube centred on it; a cube whose
    // c.o.m. (0.8, 0.95) lies within the cylinder's box top but 0.54 from the disc's centre tips
    // over the rim.
    QTest::newRow("a cube on a cylinder")
        << QStringList{"válec 1 1 1 0 0 0", "krychle 1 1 1 0 1 0"} << mu << "stands";
    QTest::newRow("a cube off a cylinder's rim")
        << QStringList{"válec 1 1 1 0 0 0", "krychle 1 1 1 0.3 1 0.45"} << mu << "2 tips +z 1";
    // A cone's c.o.m. a quarter up, a prism's a third: both stand on their bases.
    QTest::newRow("a cone and a prism on their bases")
        << QStringList{"kužel 1 2 1 0 0 0", "hranol 1 2 1 2 0 0"} << mu << "stands";
    // A lintel 2.5 long (c.o.m. 1.25) on pillars 0.5 wide at x [0, 0.5] and [2, 2.5].
    QTest::newRow("a lintel on two pillars")
        << QStringList{"kvádr 0.5 2 1 0 0 0", "kvádr 0.5 2 1 2 0 0", "kvádr 2.5 0.5 1 0 2 0"} << mu
        << "stands";
    QTest::newRow("a lintel on one pillar")
        << QStringList{"kvádr 0.5 2 1 0 0 0", "kvádr 2.5 0.5 1 0 2 0"} << mu << "2 tips +x 1";
    QTest::newRow("a cube on a tipping lintel")
        << QStringList{"kvádr 0.5 2 1 0 0 0", "kvádr 2.5 0.5 1 0 2 0", "krychle 0.5 0.5 1 2 2.5 0"}
        << mu << "2 tips +x 1; 3 carried 2";
    // Two blocks 1.5 × 1 (weight 1.5, c.o.m. 0.25 past their pillars' edges) meet over the gap.
    // About the pillar's edge the weight turns 1.5 · 0.255 = 0.38; the other's push at the top,
    // 0.995 above the edge, holds that with 0.39, which friction on the pillar (0.4 · 1.5 = 0.6)
    // takes: they lean on each other and stand. Either alone tips.
    QTest::newRow("blocks leaning on each other")
        << QStringList{"krychle 1 1 1 0 0 0", "krychle 1 1 1 3 0 0", "kvádr 1.5 1 1 0.5 1 0",
                       "kvádr 1.5 1 1 2 1 0"}
        << mu << "stands";
    QTest::newRow("a block leaning on nothing")
        << QStringList{"krychle 1 1 1 0 0 0", "kvádr 1.5 1 1 0.5 1 0"} << mu << "2 tips +x 1";
    // A cube (weight 1) clamped between two columns by friction alone needs a push of
    // 1 / (2 · 0.4) = 1.25 from each; a column takes that from the floor's friction only up to
    // 0.4 · (its weight + the 0.5 the cube hangs on it): 0.4 · 2 = 0.8 for columns of 1.5, 1.8
    // for columns of 4 (2 wide).
    QTest::newRow("friction cannot hold a cube between light columns")
        << QStringList{"kvádr 1 1.5 1 0 0 0", "krychle 1 1 1 1 0.5 0", "kvádr 1 1.5 1 2 0 0"} << mu
        << "2 slips";
    QTest::newRow("friction holds a cube between heavy columns")
        << QStringList{"kvádr 2 2 1 -1 0 0", "krychle 1 1 1 1 0.5 0", "kvádr 2 2 1 2 0 0"} << mu
        << "stands";
    // Without friction nothing holds it, however heavy the columns.
    QTest::newRow("no friction between heavy columns")
        << QStringList{"kvádr 2 2 1 -1 0 0", "krychle 1 1 1 1 0.5 0", "kvádr 2 2 1 2 0 0"} << 0.0
        << "2 slips";
    // A post sunk into the floor is held as the ground is, though nothing is under it.
    QTest::newRow("a beam on a post in the ground")
        << QStringList{"kvádr 1 2 1 0 -1 0", "kvádr 2 0.5 1 -0.5 1 0"} << mu << "stands";
    // Separate structures are judged each on its own; row order does not matter.
    QTest::newRow("one falls, one stands")
        << QStringList{"kvádr 2 0.5 1 6.2 0.5 0", "krychle 1 1 1 0 0 0", "kvádr 2 0.5 1 5 0 0",
                       "kvádr 2 0.5 1 -1.5 1 0"}
        << mu << "1 tips +x 3; 4 tips -x 2";
}

// Every row also judged as the whole scene moved along the floor: the same answer.
void TestStanding::standing() {
    QFETCH(QStringList, pieces);
    QFETCH(double, friction);
    QFETCH(QString, expected);
    for (const std::array<double, 3> offset :
         {std::array<double, 3>{}, std::array<double, 3>{3.7, 0, -2.3}}) {
        QList<PieceRow> rows;
        for (const QString& p : pieces)
            rows << piece(p, offset);
        QCOMPARE(judged(rows, friction), expected);
    }
}

// A stage is judged as if only its pieces were built; a memo solves only structures not met
// before, wherever they stand in the table.
void TestStanding::stagesAndMemo() {
    const TextTables texts = TextTables::builtIn();
    const QList<PieceRow> beam{piece("krychle 1 1 1 0 0 0"), piece("kvádr 4 0.2 1 -0.5 1 0"),
                               piece("krychle 1 1 1 -0.5 1.2 0")};
    const StandingJudge judge(blocksOf(beam, 0, false, texts));
    const auto moving = [&](std::vector<int> stage) {
        QList<int> rows;
        for (const Movement& m : judge.judge(stage))
            rows << judge.blocks()[std::size_t(m.block)].row;
        return rows;
    };
    QCOMPARE(moving({0}), QList<int>{});
    QCOMPARE(moving({0, 1}), QList<int>{2});
    QCOMPARE(moving({0, 1, 2}), QList<int>{});
    QCOMPARE(moving({0, 2}), QList<int>{3}); // the counterweight alone, in the air

    StandingMemo memo;
    QCOMPARE(judge.judgeAll(DefaultFriction, &memo).size(), 0u);
    QCOMPARE(memo.size(), 1);
    // The same structure after a falling piece put before it: only the new one is solved.
    QList<PieceRow> more = beam;
    more.prepend(piece("krychle 1 1 1 9 3 0"));
    const StandingJudge second(blocksOf(more, 0, false, texts));
    const std::vector<Movement> found = second.judgeAll(DefaultFriction, &memo);
    QCOMPARE(found.size(), 1u);
    QCOMPARE(second.blocks()[std::size_t(found[0].block)].row, 1);
    QCOMPARE(memo.size(), 2);
    memo.forgetUnused();
    second.judgeAll(DefaultFriction, &memo);
    memo.forgetUnused();
    QCOMPARE(memo.size(), 2);
    memo.forgetUnused();
    QCOMPARE(memo.size(), 0);
}

// "Stojí to?" marks and says what would fall; the setting keeps the marks current after each
// edit, and without it an edit takes them away.
void TestStanding::checkInTheEditor() {
    TestEditor t;
    PieceTable& table = t.editor.state.SGDilky;
    for (const char* p : {"krychle 1 1 1 0 0 0", "kvádr 3 0.2 1 0 1 0", "krychle 1 1 1 2 1.2 0"}) {
        table.appendRows({piece(QString::fromUtf8(p))});
    }
    StandingCheck& check = t.editor.standing;
    QCOMPARE(check.StojiToClick(),
             QStringLiteral("Dílky 2 a 3 by spadly: dílek 2 se překlopí přes hranu dílku 1"));
    QVERIFY(!check.isMarked(1) && check.isMarked(2) && check.isMarked(3));
    QCOMPARE(check.toView(), (link::Falling{{2, 3}, {"+x", "-y"}}));
    const int version = check.marksVersion();

    table.setCell(PieceRow::XColumn, 3, QStringLiteral("0")); // the cube a counterweight
    check.afterHandler();
    QVERIFY(!check.isMarked(2)); // off: an edit takes the marks away
    QVERIFY(check.marksVersion() > version);

    check.HlidatClick(true);
    QVERIFY(check.marks().empty());
    table.setCell(PieceRow::XColumn, 3, QStringLiteral("1.5"));
    check.afterHandler();
    QCOMPARE(standingInWords(t.editor.state.texts, check.marks()),
             QStringLiteral("Dílky 2 a 3 by spadly: dílek 2 se překlopí přes hranu dílku 1"));
    table.setCell(PieceRow::YColumn, 1, QStringLiteral("5"));
    check.afterHandler();
    QCOMPARE(standingInWords(t.editor.state.texts, check.marks()),
             QStringLiteral("Dílky 1, 2 a 3 by spadly: dílek 1 nemá nic pod sebou; dílek 2 "
                            "nemá nic pod sebou"));
}

namespace {

// A region as its corners "u,v u,v …", each to two decimals.
QString cornersOf(const Region& r) {
    QStringList out;
    for (const Point2& p : r.corners)
        out << QStringLiteral("%1,%2")
                   .arg(std::round(p.u * 100) / 100 + 0.0, 0, 'f', 2)
                   .arg(std::round(p.v * 100) / 100 + 0.0, 0, 'f', 2);
    return out.join(QLatin1Char(' '));
}

Region regionOf(const QString& text) {
    Region r;
    for (const QString& corner : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        r.corners.push_back(
            {corner.section(u',', 0, 0).toDouble(), corner.section(u',', 1, 1).toDouble()});
    return r;
}

} // namespace

// Where two sections meet, and what of that carries once shrunk by a margin of 0.1.
void TestStanding::regions_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("met");
    QTest::addColumn<QString>("carrying"); // the meeting shrunk, lines and points kept
    const QString square = QStringLiteral("0,0 2,0 2,2 0,2");
    QTest::newRow("squares overlapping") << square << "1,1 3,1 3,3 1,3"
                                         << "2.00,1.00 2.00,2.00 1.00,2.00 1.00,1.00"
                                         << "1.90,1.10 1.90,1.90 1.10,1.90 1.10,1.10";
    QTest::newRow("a sliver thinner than the margins") << square << "1.9,0 3,0 3,2 1.9,2"
                                                       << "1.90,0.00 2.00,0.00 2.00,2.00 1.90,2.00"
                                                       << "";
    QTest::newRow("a point inside") << square << "1,1"
                                    << "1.00,1.00"
                                    << "1.00,1.00";
    QTest::newRow("a point outside") << square << "3,1"
                                     << ""
                                     << "";
    // On the rim: within the face, but not within its margin.
    QTest::newRow("a point on the edge") << square << "2,1"
                                         << "2.00,1.00"
                                         << "";
    QTest::newRow("a ridge across") << square << "1,-1 1,3"
                                    << "1.00,0.00 1.00,2.00"
                                    << "1.00,0.10 1.00,1.90";
    QTest::newRow("ridges in line") << "0,0 0,2"
                                    << "0,1 0,3"
                                    << "0.00,1.00 0.00,2.00"
                                    << "0.00,1.10 0.00,1.90";
    QTest::newRow("ridges side by side") << "0,0 0,2"
                                         << "1,0 1,2"
                                         << ""
                                         << "";
    QTest::newRow("lines crossing") << "0,0 2,2"
                                    << "0,2 2,0"
                                    << "1.00,1.00"
                                    << "1.00,1.00";
}

void TestStanding::regions() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, met);
    QFETCH(QString, carrying);
    const Region ra = regionOf(a), rb = regionOf(b);
    QCOMPARE(cornersOf(intersection(ra, rb)), met);
    QCOMPARE(cornersOf(intersection(eroded(ra, 0.1, true), eroded(rb, 0.1, true))), carrying);
    QCOMPARE(cornersOf(intersection(rb, ra)).isEmpty(), met.isEmpty());
}

QTEST_GUILESS_MAIN(TestStanding)
#include "tst_standing.moc"
