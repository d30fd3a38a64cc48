/*
 * Checks what the geometry code works out about a scene: which pieces stand on the floor or on
 * others, touch, overlap, float, sink below the floor or repeat another, which faults follow from
 * that, which corner and see-through pieces each building step is shown with, and where the kind
 * grid places each kind. The relation cases are written as short piece texts that piece() turns
 * into table rows. relatedPieces and sceneRelations compute the relations, and described()
 * flattens them into one string that is compared with the expected one. Rows keep their 1-based
 * numbers throughout, so a row that is left out leaves a gap.
 */
#include "vrml/KindGrid.h"
#include "vrml/SceneRelations.h"
#include "vrml/StepViews.h"

#include <QTest>

using namespace modulino;

namespace {

// A piece as "shape rx ry rz x y z", in the front-corner library's x, y, z.
PieceRow piece(const QString& description) {
    // The description needs at least seven space-separated words; any words after the seventh are
    // ignored.
    const QStringList f = description.split(QLatin1Char(' '));
    PieceRow row;
    // The seven words fill consecutive columns starting at ShapeColumn, in the order shape, three
    // sizes, then three positions.
    for (int i = 0; i < 7; ++i)
        row[PieceRow::ShapeColumn + i] = f[i];
    return row;
}

QString sideName(Side side) {
    // Indexed by int(side), so this order must match Side's enumerators; a touch on side 2 prints
    // as "-y".
    static const char* const names[] = {"-x", "+x", "-y", "+y", "-z", "+z"};
    return QLatin1String(names[int(side)]);
}

// Each piece's relations in a few letters: "row:floor on[..] t[..] o[..] twin.. float below".
QString described(const std::vector<PieceRelations>& relations) {
    QStringList out;
    for (const PieceRelations& r : relations) {
        // Words are joined with single spaces, so the number and colon followed by "floor" read
        // "1: floor"; pieces are separated by "; ".
        QStringList words{QString::number(r.row) + QLatin1Char(':')};
        // Renders a list of rows as name[a,b], for example on[1,2] for a beam resting on rows 1
        // and 2.
        const auto rows = [](const char* name, const std::vector<int>& list) {
            QStringList numbers;
            for (int n : list)
                numbers << QString::number(n);
            return QLatin1String(name) + QLatin1Char('[') + numbers.join(QLatin1Char(',')) +
                   QLatin1Char(']');
        };
        // The flags come out in the order floor, below, float, and only the ones that are set.
        if (r.onFloor)
            words << QStringLiteral("floor");
        if (r.belowFloor)
            words << QStringLiteral("below");
        if (r.floating)
            words << QStringLiteral("float");
        if (!r.standsOn.empty())
            words << rows("on", r.standsOn);
        QStringList touches;
        // A touch is printed as the other piece's row followed by this piece's side; in the
        // stacked case row 1 reports 2+y because row 2 sits on its top.
        for (const Touch& t : r.touches)
            touches << QString::number(t.row) + sideName(t.side);
        if (!touches.isEmpty())
            words << QStringLiteral("t[") + touches.join(QLatin1Char(',')) + QLatin1Char(']');
        if (!r.overlaps.empty())
            words << rows("o", r.overlaps);
        // A twinOf of zero means no twin; otherwise it is the earlier row this piece repeats,
        // printed as twin1.
        if (r.twinOf)
            words << QStringLiteral("twin%1").arg(r.twinOf);
        out << words.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace

class TestRelations : public QObject {
    Q_OBJECT
private slots:
    void relations_data();
    void relations();
    void faults();
    void manyPieces();
    void stepViews_data();
    void stepViews();
    void kindGrid_data();
    void kindGrid();
};

void TestRelations::relations_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("expected");
    const QString cube = QStringLiteral("krychle 1 1 1 ");
    QTest::newRow("stacked") << QStringList{cube + "0 0 0", cube + "0 1 0"}
                             << "1: floor t[2+y]; 2: on[1] t[1-y]";
    QTest::newRow("side by side, front and back")
        << QStringList{cube + "0 0 0", cube + "1 0 0", cube + "0 0 -1"}
        << "1: floor t[2+x,3-z]; 2: floor t[1-x]; 3: floor t[1+z]";
    // Cubes at (0,0,0) and (1,1,0) share only an edge, so they do not touch and the upper one
    // floats.
    QTest::newRow("an edge holds nothing")
        << QStringList{cube + "0 0 0", cube + "1 1 0"} << "1: floor; 2: float";
    // Row 2 starts at 1.01, so a gap of one hundredth still counts as standing. Row 3 starts at 3,
    // about 0.99 above row 2's top at 2.01, so it floats.
    QTest::newRow("a hundredth apart still stands")
        << QStringList{cube + "0 0 0", cube + "0 1.01 0", cube + "0 3 0"}
        << "1: floor t[2+y]; 2: on[1] t[1-y]; 3: float";
    // The 3-wide beam at x 0 spans 0 to 3, covering the cube at 0..1 and the one at 2..3, so it
    // stands on both.
    QTest::newRow("a beam on two posts")
        << QStringList{cube + "0 0 0", cube + "2 0 0", "kvádr 3 1 1 0 1 0"}
        << "1: floor t[3+y]; 2: floor t[3+y]; 3: on[1,2] t[1-y,2-y]";
    QTest::newRow("below the floor, overlapping")
        << QStringList{cube + "0 -0.5 0", cube + "0.5 0 0"} << "1: below o[2]; 2: floor o[1]";
    // All three share one place, but only row 3 is a twin, of row 1, because row 2's shape
    // differs.
    QTest::newRow("twins of one shape only")
        << QStringList{cube + "0 0 0", "koule 1 1 1 0 0 0", cube + "0 0 0"}
        << "1: floor o[2,3]; 2: floor o[1,3]; 3: floor o[1,2] twin1";
    // Row 2's x is not a number, so it drops out entirely; row 3 keeps its number.
    QTest::newRow("unreadable left out")
        << QStringList{cube + "0 0 0", cube + "x 1 0", cube + "0 1 0"}
        << "1: floor t[3+y]; 3: on[1] t[1-y]";
    // Size -1 at x 1 spans 0 to 1, the same box as the cube at x 0, so the two overlap and row 2
    // is a twin.
    QTest::newRow("mirrored size, same box") << QStringList{cube + "0 0 0", "krychle -1 1 1 1 0 0"}
                                             << "1: floor o[2]; 2: floor o[1] twin1";
}

void TestRelations::relations() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, expected);
    QList<PieceRow> rows;
    for (const QString& p : pieces)
        rows << piece(p);
    QCOMPARE(described(sceneRelations(relatedPieces(rows, 0, false))), expected);
}

void TestRelations::faults() {
    const QList<PieceRow> rows{piece(QStringLiteral("krychle 1 1 1 0 0 0")),
                               piece(QStringLiteral("krychle 1 1 1 0 0 0")),
                               piece(QStringLiteral("krychle 1 1 1 0.5 0 0")),
                               piece(QStringLiteral("krychle 1 1 1 5 2 0")),
                               piece(QStringLiteral("krychle 1 1 1 9 -1 0")),
                               piece(QStringLiteral("krychle 1 1 1 7 0 0")),
                               piece(QStringLiteral("krychle 1 1 1 7 0 0"))};
    // Rows 1 and 2 coincide and row 3 at x 0.5 overlaps both, giving overlapping {1,2,3} and twin
    // 2. Row 4 at y 2 floats, and row 5 spans y -1 to 0, so it is below the floor. Rows 6 and 7
    // coincide only with each other, so they appear just as twin 7.
    const SceneFaults f = sceneFaults(sceneRelations(relatedPieces(rows, 0, false)));
    QCOMPARE(f.floating, std::vector<int>{4});
    QCOMPARE(f.belowFloor, std::vector<int>{5});
    QCOMPARE(f.twins, (std::vector<int>{2, 7}));
    QCOMPARE(f.overlapping, (std::vector<int>{1, 2, 3}));
    // A single piece has nothing to touch or overlap, so it yields no faults.
    QVERIFY(sceneFaults(sceneRelations(relatedPieces({rows[0]}, 0, false))).empty());
}

// A wall of 100,000 cubes in 40 layers: each above the first stands on the one below it.
void TestRelations::manyPieces() {
    // The loops run y, then x, then z, so each layer is 2500 consecutive rows (50 by 50) and 40
    // layers make 100,000. Only rows above 2500 have a piece below them.
    QList<PieceRow> rows;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            for (int z = 0; z < 50; ++z)
                rows << piece(QStringLiteral("krychle 1 1 1 %1 %2 %3").arg(x).arg(y).arg(-z));
    const auto relations = sceneRelations(relatedPieces(rows, 0, false));
    QVERIFY(sceneFaults(relations).empty());
    for (const PieceRelations& r : relations)
        QCOMPARE(r.standsOn.size(), std::size_t(r.row > 2500 ? 1 : 0));
    // With every row present, relations[i] is row i+1. Index 2551 is row 2552, at y 1, x 1, z 1
    // (51 = 1·50 + 1), and it stands on row 52, the same x and z in the first layer.
    QCOMPARE(relations[2500 + 51].standsOn.front(), 52);
}

void TestRelations::stepViews_data() {
    // The see-through numbers in the expected string are 0-based indexes into this box list, not
    // row numbers.
    QTest::addColumn<QStringList>("boxes"); // "minx miny minz maxx maxy maxz" in hundredths
    QTest::addColumn<std::vector<int>>("stepEnds");
    QTest::addColumn<QString>("expected"); // the last step's "corner: see-through; close-up"
    QTest::newRow("in sight from the home corner")
        << QStringList{"0 0 0 100 100 100", "200 0 0 300 100 100"} << std::vector<int>{1, 2}
        << "0: ; -";
    QTest::newRow("behind a wall: seen from the back right")
        << QStringList{"0 0 200 300 200 300", "100 0 0 200 100 100"} << std::vector<int>{1, 2}
        << "1: ; -";
    QTest::newRow("walled in and roofed: what hides it from the home corner is see-through")
        << QStringList{"0 0 200 300 200 300",       "0 0 -200 300 200 -100",
                       "-100 0 -100 0 200 200",     "300 0 -100 400 200 200",
                       "-100 200 -200 400 300 300", "100 0 0 200 100 100"}
        << std::vector<int>{5, 6} << "0: 0 3 4; -";
    QTest::newRow("a small piece on a wide floor comes close up too")
        << QStringList{"-1000 0 -1000 1000 100 1000", "0 100 0 100 200 100"}
        << std::vector<int>{1, 2} << "0: ; 0 100 0 100 200 100";
    QTest::newRow("what a new piece stands on or touches beside is never seen through")
        << QStringList{"0 0 0 500 200 100", "500 0 0 700 400 100", "400 200 0 500 250 100"}
        << std::vector<int>{2, 3} << "0: ; -";
    // Four walls four high a unit from a cube: from the home corner the front and the right wall
    // stand between it and the camera, the others behind it.
    QTest::newRow("only earlier pieces truly between the camera and the new one are seen through")
        << QStringList{"-300 0 200 400 400 250", "-300 0 -150 400 400 -100",
                       "-150 0 -100 -100 400 200", "200 0 -100 250 400 200", "0 0 0 100 100 100"}
        << std::vector<int>{4, 5} << "0: 0 3; -";
    QTest::newRow("a corner is kept while it sees the new pieces")
        << QStringList{"0 0 0 100 400 100", "-200 0 -200 -100 100 -100", "300 0 300 400 100 400"}
        << std::vector<int>{1, 2, 3} << "1: ; -";
}

void TestRelations::stepViews() {
    QFETCH(QStringList, boxes);
    QFETCH(std::vector<int>, stepEnds);
    QFETCH(QString, expected);
    std::vector<std::optional<Box>> pieces;
    std::optional<Box> frame;
    // The frame is the union of all boxes, seeded with the first one; "0 0 0 100 100 100" and "200
    // 0 0 300 100 100" give 0 0 0 300 100 100. Every data row has at least one box, so
    // dereferencing frame is valid.
    for (const QString& text : boxes) {
        const QStringList n = text.split(QLatin1Char(' '));
        Box box{{n[0].toInt(), n[1].toInt(), n[2].toInt()},
                {n[3].toInt(), n[4].toInt(), n[5].toInt()}};
        pieces.push_back(box);
        if (!frame)
            frame = box;
        for (std::size_t a = 0; a < 3; ++a) {
            frame->min[a] = std::min(frame->min[a], box.min[a]);
            frame->max[a] = std::max(frame->max[a], box.max[a]);
        }
    }
    // Only the view of the last step is compared.
    const StepView view = modulino::stepViews(pieces, stepEnds, *frame).back();
    QStringList hiders;
    for (int h : view.seeThrough)
        hiders << QString::number(h);
    // A dash stands for a view with no close-up box.
    QString closeUp = QStringLiteral("-");
    if (view.closeUp)
        closeUp = QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(view.closeUp->min[0])
                      .arg(view.closeUp->min[1])
                      .arg(view.closeUp->min[2])
                      .arg(view.closeUp->max[0])
                      .arg(view.closeUp->max[1])
                      .arg(view.closeUp->max[2]);
    QCOMPARE(
        QStringLiteral("%1: %2; %3").arg(view.corner).arg(hiders.join(QLatin1Char(' ')), closeUp),
        expected);
}

void TestRelations::kindGrid_data() {
    QTest::addColumn<QStringList>("pieces"); // as piece() reads them
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<bool>("backCorner");
    QTest::newRow("front corner, xyz")
        << QStringList{"krychle 1 1 1 0 0 0", "kvádr 6 0.2 5 -1 0 4", "koule 0.2 0.2 0.2 7 3 -2"}
        << 0 << false;
    // The second piece has a negative x size, so placement has to cope with a mirrored piece under
    // the back corner and the yzx order.
    QTest::newRow("back corner, yzx, a mirrored piece")
        << QStringList{"válec 2 3 1 1 2 3", "kvádr -2 1 1.5 9 1.7 6.5"} << 2 << true;
}

// Each kind's piece stands in the middle of its cell, in its own proportions, as large as a
// picture of it alone would show it: the same units across its cell as across that picture.
void TestRelations::kindGrid() {
    QFETCH(QStringList, pieces);
    QFETCH(int, axisOrder);
    QFETCH(bool, backCorner);
    std::vector<PieceRow> rows;
    for (const QString& p : pieces)
        rows.push_back(piece(p));
    const QList<PieceRow> placed = KindGrid::placed(rows, axisOrder, backCorner);
    QCOMPARE(placed.size(), qsizetype(rows.size()));
    for (int n = 0; n < int(rows.size()); ++n) {
        // Each piece must be placeable, since the result of piecePlace is dereferenced both before
        // and after placement.
        const Box before = piecePlace(rows[std::size_t(n)], axisOrder, backCorner)->box;
        const Box after = piecePlace(placed[n], axisOrder, backCorner)->box;
        const std::array<int, 3> middle = KindGrid::cellMiddle(n);
        // The scale is taken from the first axis alone; the other axes are then checked against
        // it, which is how the test shows proportions are kept.
        const double scale = double(after.extent(0)) / before.extent(0);
        for (std::size_t a = 0; a < 3; ++a) {
            // Twice the cell middle is compared with min plus max, so the box centre may be off by
            // at most one and a half hundredths.
            QVERIFY(std::abs(after.min[a] + after.max[a] - 2 * middle[a]) <= 3); // hundredths

            QVERIFY(std::abs(after.extent(int(a)) - scale * before.extent(int(a))) <= 2);
        }
        QVERIFY(std::abs(KindGrid::span(before) - framedSpan(before)) < 1e-6);
    }
}

QTEST_APPLESS_MAIN(TestRelations)
#include "tst_relations.moc"
