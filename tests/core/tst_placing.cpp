/*
 * Tests piece placement. piecePlace must turn a row's size and position cells into a box in scene
 * axes under each axis order and corner mode. Each Placing command, run on pieces described as
 * text, must give the expected positions, message and a single undoable step. findOverlaps must
 * agree with a check of every pair. Helpers write scene-axis values into the table through
 * SwapAxesText and read them back the same way. addRows expands each case into one data row per
 * convention, and axisOrderOfRow recovers the convention from the data tag.
 */
#include "TestEditor.h"
#include "base/Hundredths.h"
#include "base/Numbers.h"
#include "commands/Placing.h"
#include "vrml/AxisOrder.h"

#include <QRandomGenerator>
#include <QTest>
#include <map>

using namespace modulino;

namespace {

// The index of each name is the AxisOrder value it stands for. The name ends each data tag, so
// axisOrderOfRow can find it again.
const QString Conventions[] = {"xyz", "xzy", "yzx"};

// Pieces as "rx ry rz x y z" in the scene's axes, separated by ", "; a leading '*' selects a
// piece, "**" makes it current too. Written into the convention's columns as the reader does.
void addPieces(TestEditor& t, const QString& pieces) {
    std::vector<int> selected;
    int current = 0;
    for (QString piece : pieces.split(QStringLiteral(", "))) {
        t.editor.editing.PridejClick();
        const int row = t.s.SGDilky.rowCount() - 1;
        // "**" also starts with '*', so a current piece is always selected as well.
        if (piece.startsWith(u'*'))
            selected.push_back(row);
        if (piece.startsWith(QStringLiteral("**")))
            current = row;
        QStringList v = piece.remove(u'*').split(u' ');
        // Sizes and positions are swapped separately, from scene axes into the convention's
        // columns. positions() undoes this by calling SwapAxesText with the two orders reversed.
        SwapAxesText(v[0], v[1], v[2], t.s.AxisOrder, 0);
        SwapAxesText(v[3], v[4], v[5], t.s.AxisOrder, 0);
        for (int i = 0; i < 6; ++i)
            t.s.SGDilky.setCell(PieceTable::RxColumn + i, row, v[i]);
    }
    // current stays 0 unless a "**" piece was given. Row 0 is the heading row, so without a "**"
    // piece no selection call is made.
    if (current > 0)
        t.editor.selection.selectRows(selected, current);
    // The history is cleared so that the setup's adds and cell writes are not undo steps.
    // commands() counts steps and undoes back to this state.
    t.s.history.clear();
}

// Each piece's position cells as "x y z" in the scene's axes.
QString positions(const TestEditor& t) {
    QStringList texts;
    // Row 0 holds the headings, so pieces are read from row 1.
    for (int row = 1; row < t.s.SGDilky.rowCount(); ++row) {
        QString x = t.cell(PieceTable::XColumn, row), y = t.cell(PieceTable::YColumn, row),
                z = t.cell(PieceTable::ZColumn, row);
        SwapAxesText(x, y, z, 0, t.s.AxisOrder);
        texts << x + u' ' + y + u' ' + z;
    }
    return texts.join(QStringLiteral(", "));
}

// "drop", "onto", "beside +x", "align y max", "spread z"…
QString run(Placing& placing, const QString& command) {
    const QStringList w = command.split(u' ');
    // The letters x, y and z map to SceneAxis 0, 1 and 2 by their offset from 'x'.
    const auto axis = [&](int i) {
        return SceneAxis(w[i][0].unicode() - u'x');
    };
    if (w[0] == u"drop")
        return placing.Polozit1Click();
    if (w[0] == u"onto")
        return placing.NahoruNaDilek1Click();
    // The Side index follows the list order +x, -x, +z, -z, and the Edge index below follows min,
    // centre, max.
    if (w[0] == u"beside")
        return placing.VedleDilku1Click(
            Placing::Side(QStringList{"+x", "-x", "+z", "-z"}.indexOf(w[1])));
    if (w[0] == u"align")
        return placing.Zarovnat1Click(
            axis(1), Placing::Edge(QStringList{"min", "centre", "max"}.indexOf(w[2])));
    if (w[0] == u"spread")
        return placing.Rozmistit1Click(axis(1));
    // Any other word, which in the tables is only "overlaps", runs the overlap selection.
    return placing.VybratPrekryvajici1Click();
}

// Adds the rows of a table of cases, one per line, fields separated by " | ", for each axis
// convention: the first field names the case, the rest fill `columns`.
void addRows(std::initializer_list<const char*> columns, const char* table) {
    for (const char* column : columns)
        QTest::addColumn<QString>(column);
    // SkipEmptyParts drops the blank lines at the start and end of the raw string literal.
    for (const QString& line : QString::fromUtf8(table).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QStringLiteral(" | "));
        // Each case becomes three data rows, tagged with its name and a convention, so the same
        // expectations must hold under xyz, xzy and yzx.
        for (int order = 0; order < 3; ++order) {
            QTestData& row =
                QTest::addRow("%s, %s", qPrintable(fields[0]), qPrintable(Conventions[order]));
            // "-" in a field stands for an empty value, which commands() reads as no message.
            for (int i = 1; i < fields.size(); ++i)
                row << (fields[i] == u"-" ? QString() : fields[i]);
        }
    }
}

// If no convention ends the tag, the result is the array length, 3.
int axisOrderOfRow() {
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    return int(
        std::ranges::find_if(Conventions, [&](const QString& c) { return tag.endsWith(c); }) -
        std::begin(Conventions));
}

} // namespace

class TestPlacing : public QObject {
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void commands_data();
    void commands();
    void overlapsAgreeWithAllPairs();
};

// What `modulino-view --probe` printed for these cells, written by the editor under each axis
// convention and library; the box in the scene's axes, min then max corner.
void TestPlacing::boxes_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<bool>("backCorner");
    QTest::addColumn<QString>("cells"); // rx ry rz x y z as the table holds them
    QTest::addColumn<QString>("box");
    // Each line holds the axis-order digit with front or back, then the six cells, then the box as
    // min x y z and max x y z. In the first row, x 7.35 with rx 1.2 spans 7.35 to 8.55.
    const char* const probed[] = {
        "0 front | 1.2 0.3 2 7.35 0.45 -1 | 7.35 0.45 -2 8.55 0.75 0",
        "0 front | 0.5 1.5 0.25 -2.05 3 4.1 | -2.05 3 4.85 -1.55 4.5 5.1",
        "0 back | 1.2 0.3 2 7.35 0.45 -1 | 7.35 0.45 -2 8.55 0.75 0",
        "0 back | 0.5 1.5 0.25 -2.05 3 4.1 | -2.05 3 3.1 -1.55 4.5 3.35",
        "1 front | 1.2 0.3 2 7.35 0.45 -1 | 7.35 -1 1.15 8.55 1 1.45",
        "1 front | 0.5 1.5 0.25 -2.05 3 4.1 | -2.05 4.1 2.5 -1.55 4.35 4",
        "1 back | 1.2 0.3 2 7.35 0.45 -1 | 7.35 -1 -0.55 8.55 1 -0.25",
        "1 back | 0.5 1.5 0.25 -2.05 3 4.1 | -2.05 4.1 2 -1.55 4.35 3.5",
        "2 front | 1.2 0.3 2 7.35 0.45 -1 | 0.45 -1 7.15 0.75 1 8.35",
        "2 front | 0.5 1.5 0.25 -2.05 3 4.1 | 3 4.1 -1.55 4.5 4.35 -1.05",
        "2 front | 2 1 3 0 -0.5 19.99 | -0.5 19.99 -1 0.5 22.99 1",
        "2 back | 1.2 0.3 2 7.35 0.45 -1 | 0.45 -1 6.35 0.75 1 7.55",
        "2 back | 0.5 1.5 0.25 -2.05 3 4.1 | 3 4.1 -3.05 4.5 4.35 -2.55",
        "2 back | 2 1 3 0 -0.5 19.99 | -0.5 19.99 -1 0.5 22.99 1",
        // Not probed: more decimals are rounded to hundredths, ties to even.
        "0 front | 1 1 1 0.125 1e1 -1.005 | 0.12 10 -1 1.12 11 0",
        "0 front | 1 1 1 0 0 x | -",
    };
    // A box of "-" means that piecePlace gives no place, as in the row whose z cell is x.
    for (const char* line : probed) {
        const QStringList f = QString::fromLatin1(line).split(QStringLiteral(" | "));
        QTest::addRow("%s", line) << f[0].left(1).toInt() << f[0].endsWith(u"back") << f[1]
                                  << (f[2] == u"-" ? QString() : f[2]);
    }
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
    QString found;
    // piecePlace returns nothing for cells it cannot read. found then stays empty and matches "-".
    if (const auto place = piecePlace(row, axisOrder, backCorner)) {
        QStringList numbers;
        // Box corners hold integer hundredths, and HundredthsText turns them back into decimal
        // text to compare with the probed values.
        for (const auto& corner : {place->box.min, place->box.max})
            for (int v : corner)
                numbers << HundredthsText(v);
        found = numbers.join(u' ');
    }
    QCOMPARE(found, box);
}

// Each command on pieces given in the scene's axes, under every convention: the positions after
// it (written with at most two decimals), what it says, and its undo.
void TestPlacing::commands_data() {
    // Fields: name | command | pieces | positions after, or for overlaps the selected rows |
    // message key, or for overlaps the pair count. In "spread by the centres' order" the ends at 0
    // and 9 stay, and the middle two, ordered by centre, get equal steps of 3: the piece at 1.5
    // goes to 3 and the piece at 2 goes to 6.
    addRows({"command", "pieces", "after", "said"}, R"(
drop onto the floor, a piece, a dropped piece; 0.01 is not over | drop | 4 0.2 4 0 0 0, **1 1 1 1 5 -1, *1 1 1 1 9 -1, *1 1 1 10 3 0, *1 1 1 3.99 5 -1 | 0 0 0, 1 0.2 -1, 1 1.2 -1, 10 0 0, 3.99 0 -1 | -
drop from under the floor | drop | **1 1 1 0 -3.5 0 | 0 0 0 | -
onto, centred, the next on the first | onto | **1.2 1.2 1.2 0 0 0, *0.3 2 0.3 5 5 5, *1 1 1 -3 0 0 | 0 0 0, 0.45 1.2 -0.45, 0.1 3.2 -0.1 | -
onto, back corner | onto back | **1.2 1.2 1.2 0 0 0, *0.3 2 0.3 5 5 5, *1 1 1 -3 0 0 | 0 0 0, 0.45 1.2 0.45, 0.1 3.2 0.1 | -
onto, held at the edge | onto | **1 1 1 0 19.5 0, *1 1 1 0 0 0 | 0 19.5 0, 0 20 0 | HeldAtEdge
onto, alone | onto | 1 1 1 0 0 0, **1 1 1 5 5 5 | 0 0 0, 5 5 5 | NeedsReference
onto, alone: a copy onto its original, not onto what both stand in | onto | 4 2 4 0 0 0, 1 3 1 1 1 -1, **1 3 1 1 1 -1 | 0 0 0, 1 1 -1, 1 4 -1 | -
onto, alone: a piece beside it or above it is no reference | onto | 1 1 1 1 0 0, 1 1 1 0 2 0, **1 1 1 0 0 0 | 1 0 0, 0 2 0, 0 0 0 | NeedsReference
onto, alone: back to the middle of what it rests on | onto | 0.3 2 0.3 0 0 0, **1.2 1.2 1.2 0.1 2 0.1 | 0 0 0, -0.45 2 0.45 | -
beside +x, a row outwards | beside +x | **2 1 2 0 1 0, *1 3 0.5 9 9 9, *1 1 1 -5 0 0 | 0 1 0, 2 1 -0.75, 3 1 -0.5 | -
beside -x | beside -x | **2 1 2 0 1 0, *1 3 0.5 9 9 9, *1 1 1 -5 0 0 | 0 1 0, -1 1 -0.75, -2 1 -0.5 | -
beside +z | beside +z | **2 1 2 0 1 0, *1 3 0.5 9 9 9, 1 1 1 -5 0 0 | 0 1 0, 0.5 1 0.5, -5 0 0 | -
beside -z, back corner | beside -z back | **2 1 2 0 1 0, *1 3 0.5 9 9 9 | 0 1 0, 0.5 1 -0.5 | -
a trunk centred under its crown | align x centre | **1.2 1.2 1.2 6.9 2 0, *0.3 2 0.3 0 0 3 | 6.9 2 0, 7.35 0 3 | -
align y max | align y max | **1.2 1.2 1.2 6.9 2 0, *0.3 2 0.3 0 0 3 | 6.9 2 0, 0 1.2 3 | -
align z min | align z min | **1.2 1.2 1.2 6.9 2 0, *0.3 2 0.3 0 0 3 | 6.9 2 0, 0 0 -0.9 | -
align z centre, the reference second | align z centre | *1.2 1.2 1.2 6.9 2 0, **0.3 2 0.3 0 0 3 | 6.9 2 3.45, 0 0 3 | -
align z max, back corner | align z max back | **1.2 1.2 1.2 6.9 2 0, *0.3 2 0.3 0 0 3 | 6.9 2 0, 0 0 0.9 | -
half a hundredth goes up | align x centre | **0.31 1 1 0 0 0, *0.1 1 1 5 0 0 | 0 0 0, 0.11 0 0 | -
spread by the centres' order | spread x | **1 1 1 9 0 0, *1 1 1 0 0 0, *1 1 1 2 0 0, *1 1 1 1.5 0 0 | 9 0 0, 0 0 0, 6 0 0, 3 0 0 | -
spread, a gap rounded | spread y | *1 1 1 0 0 0, *1 1 1 0 0.5 0, **1 1 1 0 2.01 0 | 0 0 0, 0 1.01 0, 0 2.01 0 | -
spread two | spread z | **1 1 1 0 0 0, *1 1 1 0 0 5 | 0 0 0, 0 0 5 | NeedsThree
a copy left in place | overlaps | **1 1 1 0 0 0, 2 1 1 5 0 0, 1 1 1 0 0 0 | 1, 3 | 1
touching faces | overlaps | **1 1 1 0 0 0, 1 1 1 1 0 0, 1 1 1 0 1 0, 1 1 1 0 0 1 | 1 | NoOverlaps
0.01 in is touching, 0.02 is not | overlaps | **1 1 1 0 0 0, 1 1 1 0.99 0 0, 1 1 1 -0.98 0 0 | 1, 3 | 1
three in one place | overlaps | **1 1 1 0 0 0, 3 3 3 -1 -1 1, 1 1 1 0.5 0.5 0.5, 1 1 1 9 9 9 | 1, 2, 3 | 3
front faces at z + 1 | overlaps | **1 1 0.5 0 0 -1, 1 1 2 0 0 0 | 1, 2 | 1
back faces at z - 1 | overlaps back | **1 1 0.5 0 0 -1, 1 1 2 0 0 0 | 1 | NoOverlaps
)");
}

void TestPlacing::commands() {
    QFETCH(QString, command);
    QFETCH(QString, pieces);
    QFETCH(QString, after);
    QFETCH(QString, said);
    TestEditor t;
    t.s.AxisOrder = axisOrderOfRow();
    // A trailing " back" switches on back-corner mode and is removed before run() reads the words.
    t.s.BackCornerMode = command.endsWith(u" back");
    addPieces(t, pieces);
    // The snapshot taken before the command must compare equal to the scene after undo.
    const SceneSnapshot before(t.s);
    const QString positionsBefore = positions(t);
    const PlacingTexts texts = TextTables::builtIn().placing;
    const std::map<QString, QString> messages{{"HeldAtEdge", texts.HeldAtEdge},
                                              {"NeedsReference", texts.NeedsReference},
                                              {"NeedsThree", texts.NeedsThree},
                                              {"NoOverlaps", texts.NoOverlaps}};

    const QString reply = run(t.editor.placing, command.remove(QStringLiteral(" back")));
    // For overlaps, `said` is either a message key or a pair count filled into OverlapPairs, and
    // `after` lists the selected rows.
    if (command == u"overlaps") {
        // The pieces in a pair are selected; "after" lists them.
        QCOMPARE(reply, messages.contains(said) ? messages.at(said) : texts.OverlapPairs.arg(said));
        QStringList rows;
        for (int row : t.s.SGDilky.selectedRows())
            rows << QString::number(row);
        QCOMPARE(rows.join(QStringLiteral(", ")), after);
        return;
    }
    QCOMPARE(reply, said.isEmpty() ? QString() : messages.at(said));
    QCOMPARE(positions(t), after);
    // A command that moves nothing must add no history step, and one that moves something must add
    // exactly one.
    QCOMPARE(t.s.history.stepCount(), after == positionsBefore ? 0 : 1);
    // The arrows of the current piece continue from its cells.
    QCOMPARE(t.s.upDown(UpDownId::UDy).position,
             tenthsOf(t.cell(PieceTable::YColumn, t.s.CurrentRow)).value());
    // Undo must restore the whole scene snapshot, and redo must restore the positions the command
    // produced.
    t.editor.undoRedo.ZpetClick();
    QVERIFY(SceneSnapshot(t.s) == before);
    t.editor.undoRedo.ZnovuClick();
    QCOMPARE(positions(t), after);
}

// The grid finds what comparing every pair finds, over boxes of very different sizes.
void TestPlacing::overlapsAgreeWithAllPairs() {
    // The fixed seed gives the same boxes on every run.
    QRandomGenerator random(29);
    std::vector<Box> boxes(1500);
    for (Box& box : boxes)
        for (std::size_t a = 0; a < 3; ++a) {
            box.min[a] = random.bounded(-2000, 2000);
            // About one box in ten gets an extent of up to 2000 and the rest stay under 60, so
            // small and very large boxes are mixed.
            box.max[a] =
                box.min[a] + (random.bounded(10) == 0 ? random.bounded(2000) : random.bounded(60));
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
    // This guards against a draw with too few overlaps to test anything.
    QVERIFY(pairs > 100);
    QCOMPARE(found.pairs, pairs);
    // Both the pair count and each box's overlapping flag must match the check of every pair.
    QVERIFY(found.overlapping == overlapping);
}

// This runs the tests without a GUI application. The moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_GUILESS_MAIN(TestPlacing)
#include "tst_placing.moc"
