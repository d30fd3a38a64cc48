#include "vrml/SceneRelations.h"

#include <QTest>

using namespace modulino;

namespace {

// A piece as "shape rx ry rz x y z", in the front-corner library's x, y, z.
PieceRow piece(const QString& description) {
    const QStringList f = description.split(QLatin1Char(' '));
    PieceRow row;
    for (int i = 0; i < 7; ++i)
        row[PieceRow::ShapeColumn + i] = f[i];
    return row;
}

QString sideName(Side side) {
    static const char* const names[] = {"-x", "+x", "-y", "+y", "-z", "+z"};
    return QLatin1String(names[int(side)]);
}

// Each piece's relations in a few letters: "row:floor on[..] t[..] o[..] twin.. float below".
QString described(const std::vector<PieceRelations>& relations) {
    QStringList out;
    for (const PieceRelations& r : relations) {
        QStringList words{QString::number(r.row) + QLatin1Char(':')};
        const auto rows = [](const char* name, const std::vector<int>& list) {
            QStringList numbers;
            for (int n : list)
                numbers << QString::number(n);
            return QLatin1String(name) + QLatin1Char('[') + numbers.join(QLatin1Char(',')) +
                   QLatin1Char(']');
        };
        if (r.onFloor)
            words << QStringLiteral("floor");
        if (r.belowFloor)
            words << QStringLiteral("below");
        if (r.floating)
            words << QStringLiteral("float");
        if (!r.standsOn.empty())
            words << rows("on", r.standsOn);
        QStringList touches;
        for (const Touch& t : r.touches)
            touches << QString::number(t.row) + sideName(t.side);
        if (!touches.isEmpty())
            words << QStringLiteral("t[") + touches.join(QLatin1Char(',')) + QLatin1Char(']');
        if (!r.overlaps.empty())
            words << rows("o", r.overlaps);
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
    QTest::newRow("an edge holds nothing")
        << QStringList{cube + "0 0 0", cube + "1 1 0"} << "1: floor; 2: float";
    QTest::newRow("a hundredth apart still stands")
        << QStringList{cube + "0 0 0", cube + "0 1.01 0", cube + "0 3 0"}
        << "1: floor t[2+y]; 2: on[1] t[1-y]; 3: float";
    QTest::newRow("a beam on two posts")
        << QStringList{cube + "0 0 0", cube + "2 0 0", "kvádr 3 1 1 0 1 0"}
        << "1: floor t[3+y]; 2: floor t[3+y]; 3: on[1,2] t[1-y,2-y]";
    QTest::newRow("below the floor, overlapping")
        << QStringList{cube + "0 -0.5 0", cube + "0.5 0 0"} << "1: below o[2]; 2: floor o[1]";
    QTest::newRow("twins of one shape only")
        << QStringList{cube + "0 0 0", "koule 1 1 1 0 0 0", cube + "0 0 0"}
        << "1: floor o[2,3]; 2: floor o[1,3]; 3: floor o[1,2] twin1";
    QTest::newRow("unreadable left out")
        << QStringList{cube + "0 0 0", cube + "x 1 0", cube + "0 1 0"}
        << "1: floor t[3+y]; 3: on[1] t[1-y]";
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
    const SceneFaults f = sceneFaults(sceneRelations(relatedPieces(rows, 0, false)));
    QCOMPARE(f.floating, std::vector<int>{4});
    QCOMPARE(f.belowFloor, std::vector<int>{5});
    QCOMPARE(f.twins, (std::vector<int>{2, 7}));
    QCOMPARE(f.overlapping, (std::vector<int>{1, 2, 3}));
    QVERIFY(sceneFaults(sceneRelations(relatedPieces({rows[0]}, 0, false))).empty());
}

// A wall of 100,000 cubes in 40 layers: each above the first stands on the one below it.
void TestRelations::manyPieces() {
    QList<PieceRow> rows;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            for (int z = 0; z < 50; ++z)
                rows << piece(QStringLiteral("krychle 1 1 1 %1 %2 %3").arg(x).arg(y).arg(-z));
    const auto relations = sceneRelations(relatedPieces(rows, 0, false));
    QVERIFY(sceneFaults(relations).empty());
    for (const PieceRelations& r : relations)
        QCOMPARE(r.standsOn.size(), std::size_t(r.row > 2500 ? 1 : 0));
    QCOMPARE(relations[2500 + 51].standsOn.front(), 52);
}

QTEST_APPLESS_MAIN(TestRelations)
#include "tst_relations.moc"
