#include "TestEditor.h"
#include "commands/Instructions.h"
#include "commands/StageStanding.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <numeric>

using namespace modulino;

namespace {

// A red cube with its cells "x y z" (positions, in the table's columns 5 to 7) and sizes 1, or
// a box of the sizes that follow: "x y z rx ry rz".
PieceRow cubeAt(const QString& cells) {
    const QStringList f = cells.split(QLatin1Char(' '));
    PieceRow row;
    row[PieceTable::ShapeColumn] = QStringLiteral("krychle");
    for (int c : {PieceTable::RxColumn, PieceTable::RyColumn, PieceTable::RzColumn})
        row[c] = f.value(3 + c - PieceTable::RxColumn, QStringLiteral("1"));
    row[PieceTable::XColumn] = f[0];
    row[PieceTable::YColumn] = f[1];
    row[PieceTable::ZColumn] = f[2];
    row[PieceTable::ColourColumn] = colourText(rgb(255, 0, 0));
    row[PieceTable::RedColumn] = QStringLiteral("1.00");
    row[PieceTable::GreenColumn] = QStringLiteral("0.00");
    row[PieceTable::BlueColumn] = QStringLiteral("0.00");
    return row;
}

// The cubes or boxes of `pieces` (each as cubeAt takes it) added to the table.
void appendCubes(PieceTable& table, const QStringList& pieces) {
    for (const QString& cells : pieces)
        table.appendRow(cubeAt(cells));
}

// Steps as "1 2|3", rows in each step, steps parted by '|'.
QString written(const std::vector<Step>& steps) {
    QStringList out;
    for (const Step& step : steps) {
        QStringList rows;
        for (int row : step)
            rows << QString::number(row);
        out << rows.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('|'));
}

// Each step's marks, parted by " / ".
QStringList saidMarks(const std::vector<std::vector<StepMark>>& marks) {
    QStringList said;
    for (const std::vector<StepMark>& step : marks) {
        QStringList texts;
        for (const StepMark& mark : step)
            texts << mark.text;
        said << texts.join(QStringLiteral(" / "));
    }
    return said;
}

} // namespace

class TestInstructions : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void builtScene();
    void castle();
    void standingDecides_data();
    void standingDecides();
    void stagesStand_data();
    void stagesStand();
    void stepMarks_data();
    void stepMarks();
    void warnings_data();
    void warnings();
    void htmlPage();
    void editorCommand_data();
    void editorCommand();
    void editorTellsFirst_data();
    void editorTellsFirst();
};

void TestInstructions::steps_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<QString>("stepsOption");
    QTest::addColumn<QString>("perStepOption");
    QTest::addColumn<QString>("expected"); // "refused" for options the rule does not take
    const QStringList threeLayers{"0 2 0", "0 0 0", "1 1 0", "1 0 0", "0 1 0", "2 2.5 0"};
    QTest::newRow("stages bottom-up, alike pieces together, one in the air after what rests")
        << threeLayers << 0 << QString() << QString() << QStringLiteral("2 4|3 5|1|6");
    QTest::newRow("a stage of more pieces than a step takes is split by place")
        << QStringList{"0 0 0", "1 0 0", "2 0 0", "3 0 0", "4 0 0", "0 1 0"} << 0
        << QStringLiteral("layers") << QStringLiteral("2") << QStringLiteral("1 2|3 4|5|6");
    QTest::newRow("the default step takes eight, as even as may be")
        << QStringList(10, QStringLiteral("0 0 0")) << 0 << QString() << QString()
        << QStringLiteral("1 2 3 4 5|6 7 8 9 10");
    QTest::newRow("xzy: the third cell is the height")
        << QStringList{"0 0 3", "0 5 1", "0 0 2"} << 1 << QString() << QString()
        << QStringLiteral("2 3|1");
    QTest::newRow("heights written apart but equal are one stage")
        << QStringList{"0 1.00 0", "0 1 0", "0 0.99 0"} << 0 << QString() << QString()
        << QStringLiteral("1 2 3");
    // A cube between four walls two high that touch it: seen only before they close it in.
    const QStringList walledIn{"-1 0 1 3 2 1", "-1 0 -1 3 2 1", "-1 0 0 1 2 1", "1 0 0 1 2 1",
                               "0 0 0"};
    QTest::newRow("a piece the others of its stage wall in comes first, in a step of its own")
        << walledIn << 0 << QString() << QString() << QStringLiteral("5|1 2 3 4");
    QTest::newRow("a cube that shows over lower walls stays with them")
        << QStringList{"-1 0 1 3 0.5 1", "-1 0 -1 3 0.5 1", "-1 0 0 1 0.5 1", "1 0 0 1 0.5 1",
                       "0 0 0"}
        << 0 << QString() << QString() << QStringLiteral("1 2 3 4 5");
    QTest::newRow("what rests on a piece comes after it, however high")
        << QStringList{"0 0 0 1 3 1", "0 3 0", "2 0 0", "2 1 0"} << 0 << QString() << QString()
        << QStringLiteral("1 3|2 4");
    QTest::newRow("alike pieces far apart share a step; a piece alone joins the nearest step")
        << QStringList{"0 0 0",        "8 0 0",       "0 0 8",      "8 0 8",
                       "3 0 12 1 2 2", "3 0 4 1 1 2", "4 0 4 1 1 2"}
        << 0 << QString() << QString() << QStringLiteral("1 2 3 4|5 6 7");
    QTest::newRow("a piece whose place cannot be read comes last")
        << QStringList{"0 x 0", "0 1 0", "0 0 0"} << 0 << QString() << QString()
        << QStringLiteral("3|2|1");
    QTest::newRow("table order, so many a step")
        << threeLayers << 0 << QStringLiteral("4") << QStringLiteral("1")
        << QStringLiteral("1 2 3 4|5 6");
    QTest::newRow("no pieces, no steps")
        << QStringList{} << 0 << QString() << QString() << QString();
    for (const char* bad : {"0", "-3", "many", "100001"}) {
        QTest::addRow("--steps %s is refused", bad) << threeLayers << 0 << QString::fromLatin1(bad)
                                                    << QString() << QStringLiteral("refused");
        QTest::addRow("--per-step %s is refused", bad)
            << threeLayers << 0 << QString() << QString::fromLatin1(bad)
            << QStringLiteral("refused");
    }
}

void TestInstructions::steps() {
    QFETCH(QStringList, pieces);
    QFETCH(int, axisOrder);
    QFETCH(QString, stepsOption);
    QFETCH(QString, perStepOption);
    QFETCH(QString, expected);
    const auto rule = stepRuleOf(stepsOption, perStepOption);
    QCOMPARE(rule.has_value(), expected != QLatin1String("refused"));
    if (!rule)
        return;
    PieceTable table;
    appendCubes(table, pieces);
    QCOMPARE(written(planSteps(table, axisOrder, false, *rule)), expected);
}

// The scene of a step holds every piece in step order: the step's own as they are, the earlier ones
// paler, the later ones as they are after those built so far.
void TestInstructions::builtScene() {
    PieceTable table;
    for (const char* cells : {"0 1 0", "0 0 0", "1 0 0"})
        table.appendRow(cubeAt(QString::fromLatin1(cells)));
    const std::vector<Step> steps = planSteps(table, 0, false, {});
    PieceTable built;
    QCOMPARE(fillStepScene(built, table, steps, 0), 2);
    QCOMPARE(built.rowCount(), 4);
    QCOMPARE(built.row(1)[PieceTable::GreenColumn], QStringLiteral("0.00"));
    QCOMPARE(built.row(3)[PieceTable::YColumn], QStringLiteral("1"));
    QCOMPARE(fillStepScene(built, table, steps, 1), 3);
    QCOMPARE(built.rowCount(), 4);
    QCOMPARE(built.row(1)[PieceTable::GreenColumn], QStringLiteral("0.60"));
    QCOMPARE(built.row(1)[PieceTable::ColourColumn], colourText(rgb(255, 153, 153)));
    QCOMPARE(built.row(3)[PieceTable::YColumn], QStringLiteral("1"));
    QCOMPARE(built.row(3)[PieceTable::GreenColumn], QStringLiteral("0.00"));
    const auto around = boxAround(table, steps[0], 0, false);
    QVERIFY(around);
    QCOMPARE(around->min, (std::array<int, 3>{0, 0, 0}));
    QCOMPARE(around->max, (std::array<int, 3>{200, 100, 100}));
}

// The castle: each piece in one step, after what it rests on; the treasure seen before its walls
// close it in; the four tower bases in one step.
void TestInstructions::castle() {
    TestEditor t;
    QCOMPARE(t.editor.opening.openFile(QStringLiteral(MODULINO_TEST_DATA "/input/castle.wrl")),
             SceneOpening::OpenResult::Opened);
    const PieceTable& table = t.s.SGDilky;
    const std::vector<Step> steps = planSteps(table, 0, false, {});
    std::vector<int> rows;
    for (const Step& step : steps) {
        QVERIFY(!step.empty() && step.size() <= 8);
        rows.insert(rows.end(), step.begin(), step.end());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<int> every(std::size_t(table.rowCount() - 1));
    std::iota(every.begin(), every.end(), 1);
    QCOMPARE(rows, every);
    const QStringList said = written(steps).split(QLatin1Char('|'));
    constexpr int Treasure = 36;
    QVERIFY(said.indexOf(QString::number(Treasure)) >= 0);
    QVERIFY(said.indexOf(QString::number(Treasure)) < said.indexOf(QStringLiteral("37 38 39 40")));
    QVERIFY(said.contains(QStringLiteral("2 3 4 5")));
    const auto relations =
        sceneRelations(relatedPieces(table.pieceRows(), t.s.AxisOrder, t.s.BackCornerMode, 1));
    QVERIFY(earlyPieces(steps, relations).empty());
}

void TestInstructions::standingDecides_data() {
    QTest::addColumn<QString>("rule"); // "A after B": the model stands only with B before A
    QTest::addColumn<QString>("expected");
    QTest::newRow("no check: from the back to the front") << QString() << "1 2 3|4 5 6|7 8 9";
    QTest::newRow("a step the model would not stand without comes first") << "4 after 7"
                                                                          << "1 2 3|7 8 9|4 5 6";
    QTest::newRow("nothing stands: the planner's own order") << "never"
                                                             << "1 2 3|4 5 6|7 8 9";
}

// The planner takes, of a stage's steps in turn, the first with which the model stands.
void TestInstructions::standingDecides() {
    QFETCH(QString, rule);
    QFETCH(QString, expected);
    PieceTable table; // three walls of three cubes, far apart
    for (int x : {0, 1, 2, 10, 11, 12, 20, 21, 22})
        table.appendRow(cubeAt(QStringLiteral("%1 0 0").arg(x)));
    StageCheck stands;
    if (rule == QLatin1String("never"))
        stands = [](const std::vector<int>&) {
            return false;
        };
    else if (!rule.isEmpty()) {
        const int later = rule.section(QLatin1Char(' '), 0, 0).toInt();
        const int first = rule.section(QLatin1Char(' '), 2, 2).toInt();
        stands = [later, first](const std::vector<int>& built) {
            const auto has = [&](int row) {
                return std::find(built.begin(), built.end(), row) != built.end();
            };
            return !has(later) || has(first);
        };
    }
    QCOMPARE(written(planSteps(table, 0, false, {}, stands)), expected);
}

void TestInstructions::stagesStand_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("expected"); // each step's hold marks, parted by " / "
    QTest::addColumn<QStringList>("glue");     // the warnings page's line
    // Each step's picture's pieces to hold, numbered in the order of the steps, with their ways.
    QTest::addColumn<QStringList>("pictured");
    // A beam 3 long on a cube from its left end: its weight 0.6 acts 0.5 past the cube's edge.
    const QString cube = QStringLiteral("0 0 0"), beam = QStringLiteral("0 1 0 3 0.2 1");
    QTest::newRow("a cube on a cube stands at every stage")
        << QStringList{cube, "0 1 0"} << QStringList{QString(), QString()} << QStringList()
        << QStringList{QString(), QString()};
    // A cube on the beam's left end: 1 × 0.5 against 0.6 × 0.5 holds it, but only from step 3.
    QTest::newRow("an overhang held once its counterweight is on")
        << QStringList{cube, beam, "0 1.2 0"}
        << QStringList{QString(), "Přidržte dílek 2 až do kroku 3", QString()} << QStringList()
        << QStringList{QString(), "2 +x", QString()};
    // The same with the counterweight first in the table: the beam is the second piece built.
    QTest::newRow("the piece to hold pictured by its place in the steps")
        << QStringList{"0 1.2 0", cube, beam}
        << QStringList{QString(), "Přidržte dílek 3 až do kroku 3", QString()} << QStringList()
        << QStringList{QString(), "2 +x", QString()};
    QTest::newRow("an overhang alone stands never: glued")
        << QStringList{cube, beam}
        << QStringList{QString(), "Dílek 2 nestojí ani v hotové stavbě: přilepte jej"}
        << QStringList{"Dílky, které nestojí ani v hotové stavbě (přilepte je): 2"}
        << QStringList{QString(), "2 +x"};
    // A cube on the beam's far end tips it further, and falls with it.
    QTest::newRow("a piece carried by a falling one is glued too")
        << QStringList{cube, beam, "2 1.2 0"}
        << QStringList{QString(), "Dílek 2 nestojí ani v hotové stavbě: přilepte jej",
                       "Dílek 3 nestojí ani v hotové stavbě: přilepte jej"}
        << QStringList{"Dílky, které nestojí ani v hotové stavbě (přilepte je): 2, 3"}
        << QStringList{QString(), "2 +x", "2 +x, 3 -y"};
}

// Every stage of the building is judged as real blocks: a piece that falls in a stage is held
// until the step after which it stands, one that never stands is to be glued.
void TestInstructions::stagesStand() {
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, glue);
    QFETCH(QStringList, pictured);
    TestEditor t;
    appendCubes(t.s.SGDilky, pieces);
    const StageStanding standing(t.s.SGDilky, 0, false, t.s.texts);
    const auto steps = planSteps(t.s.SGDilky, 0, false, {}, standing.check());
    const StageMovements stages = stageMovements(standing, steps);
    const auto held = heldPieces(stages);
    std::vector<std::vector<StepMark>> marks(steps.size());
    addHoldMarks(marks, held, t.s.texts);
    QCOMPARE(saidMarks(marks), expected);
    QCOMPARE(glueWarnings(held, t.s.texts), glue);
    QStringList holds;
    for (const link::Falling& hold : pictureHolds(stages, steps)) {
        QStringList marked;
        for (qsizetype i = 0; i < hold.pieces.size(); ++i)
            marked << QStringLiteral("%1 %2").arg(hold.pieces[i]).arg(hold.ways[i]);
        holds << marked.join(QStringLiteral(", "));
    }
    QCOMPARE(holds, pictured);
}

void TestInstructions::stepMarks_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("stepsOption");
    QTest::addColumn<QStringList>("expected"); // each step's marks, parted by " / "
    const QString cube = QStringLiteral("Pozor – %1 × krychle 1 × 1 × 1, červená: ");
    QTest::newRow("a cube in the air, on its own step's page")
        << QStringList{"0 0 0", "0 3 0"} << QString()
        << QStringList{QString(),
                       cube.arg(1) + "visí ve vzduchu, nestojí na podlaze ani na jiném dílku."};
    QTest::newRow("alike pieces with one fault in one mark, counted")
        << QStringList{"0 0 0", "0 0 0", "0 0 0"} << QString()
        << QStringList{cube.arg(2) + "stojí na místě stejného dílku, postavte jen jeden."};
    QTest::newRow("a piece before what it rests on names that step")
        << QStringList{"0 1 0", "0 0 0"} << QStringLiteral("1")
        << QStringList{cube.arg(1) + "stojí na dílku, který přijde až v kroku 2.", QString()};
    QTest::newRow("below the floor") << QStringList{"0 -0.5 0"} << QString()
                                     << QStringList{cube.arg(1) + "je zčásti pod podlahou."};
}

// A step's page warns of its own new pieces in words, by their kind, never by their rows.
void TestInstructions::stepMarks() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, stepsOption);
    QFETCH(QStringList, expected);
    TestEditor t;
    appendCubes(t.s.SGDilky, pieces);
    const auto steps = planSteps(t.s.SGDilky, 0, false, *stepRuleOf(stepsOption, {}));
    const auto marks =
        stepWarnings(t.s.SGDilky, 0, false, steps, partsList(t.s.SGDilky, t.s.texts, 0),
                     instructionsTexts(t.s.texts));
    QCOMPARE(saidMarks(marks), expected);
}

void TestInstructions::warnings_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("stepsOption");
    QTest::addColumn<QStringList>("expected"); // after the title line; none when buildable
    QTest::newRow("a stack in layers is fine")
        << QStringList{"0 1 0", "0 0 0", "1 0 0"} << QString() << QStringList{};
    QTest::newRow("table order puts a piece before what it rests on")
        << QStringList{"0 1 0", "0 0 0", "0 2 0"} << QStringLiteral("1")
        << QStringList{"krok 1: dílek na řádku 1 stojí na dílku na řádku 2 až z kroku 2"};
    QTest::newRow("one step holds both: nothing to say")
        << QStringList{"0 1 0", "0 0 0"} << QStringLiteral("2") << QStringList{};
    QTest::newRow("every fault, with its rows, one row in the singular")
        << QStringList{"0 0 0", "0 0 0", "0.5 0 0", "5 2 0", "9 -1 0", "3 0 0"} << QString()
        << QStringList{"dílek ve vzduchu (nestojí na podlaze ani na jiném dílku), řádek 4",
                       "dílek zčásti pod podlahou, řádek 5",
                       "dílky, které se navzájem překrývají, řádky 1, 2, 3",
                       "dílek na místě jiného stejného dílku, řádek 2"};
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("%1 3 0").arg(2 * i);
    QTest::newRow("many rows are cut short")
        << many << QString()
        << QStringList{"dílky ve vzduchu (nestojí na podlaze ani na jiném dílku), řádky 1, 2, 3, "
                       "4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, …"};
}

void TestInstructions::warnings() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, stepsOption);
    QFETCH(QStringList, expected);
    TestEditor t;
    appendCubes(t.s.SGDilky, pieces);
    const auto steps = planSteps(t.s.SGDilky, 0, false, *stepRuleOf(stepsOption, {}));
    QStringList said = buildingWarnings(t.s.SGDilky, 0, false, steps, t.s.texts.building);
    if (!expected.isEmpty())
        QCOMPARE(said.takeFirst(), t.s.texts.building.FaultsTitle);
    QCOMPARE(said, expected);
}

// The page tells the faults first, names each colour in words and describes every picture.
void TestInstructions::htmlPage() {
    TestEditor t;
    t.s.SGDilky.appendRow(cubeAt(QStringLiteral("0 0 0")));
    t.s.SGDilky.appendRow(cubeAt(QStringLiteral("0 3 0")));
    const QByteArray png("\x89PNG picture");
    const InstructionsTexts texts = instructionsTexts(t.s.texts);
    Instructions made;
    made.sceneName = QStringLiteral("<dům>.wrl");
    made.cover = {png, {}, partsList(t.s.SGDilky, t.s.texts, 0), 2, 0, {}};
    const std::vector<Step> steps = planSteps(t.s.SGDilky, 0, false, {});
    QCOMPARE(written(steps), QStringLiteral("1|2"));
    const auto marks = stepWarnings(t.s.SGDilky, 0, false, steps, made.cover.parts, texts);
    for (std::size_t s = 0; s < steps.size(); ++s)
        made.steps.push_back({png, s ? png : QByteArray(), stepParts(made.cover.parts, steps[s]), 1,
                              int(s), marks[s]});
    made.kindPictures = {QByteArray("\xFF\xD8 kind")};
    made.kindSpans = {4};
    const QString html = QString::fromUtf8(instructionsHtml(made, texts));
    // The inventory first, each kind with its count, colour in words and a ruler of one unit.
    const qsizetype firstStep = html.indexOf(QStringLiteral("<section>"));
    QVERIFY(html.indexOf(QStringLiteral("<b class=\"count\">2×</b>")) < firstStep);
    QVERIFY(html.indexOf(QStringLiteral("class=\"ruler\" style=\"width:6.0mm\"")) < firstStep);
    QVERIFY(html.contains(QStringLiteral("&lt;dům&gt;.wrl")));
    QVERIFY(html.contains(QStringLiteral("</span> červená")));
    QVERIFY(!html.contains(QStringLiteral("alt=\"\"")));
    // Each step's callout box holds its kind, counted for the step.
    QCOMPARE(html.count(QStringLiteral("<img alt=\"1 × krychle 1 × 1 × 1, červená\" "
                                       "style=\"width:30mm\" src=\"data:image/jpeg;base64,")),
             2);
    // The cube in the air is told on its step's page in words, the model's turn too.
    const qsizetype secondStep = html.indexOf(QStringLiteral("<h2>Krok 2 z 2</h2>"));
    const qsizetype mark = html.indexOf(
        QStringLiteral("Pozor – 1 × krychle 1 × 1 × 1, červená: visí ve vzduchu, nestojí na "
                       "podlaze ani na jiném dílku."));
    QVERIFY(mark > secondStep && secondStep > firstStep);
    QVERIFY(html.indexOf(texts.building.TurnRight) > secondStep);
    QVERIFY(!html.contains(QStringLiteral("řádk")));
    QVERIFY(html.contains(QStringLiteral("<img alt=\"Nové dílky kroku 2 zblízka\" "
                                         "class=\"closeup\"")));
}

void TestInstructions::editorCommand_data() {
    QTest::addColumn<QString>("chosen"); // "-" for a cancelled dialog
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<QString>("arguments"); // as the viewer was given them, OUT and FILE named
    QTest::newRow("PDF, the extension added")
        << "house" << 0 << 0 << "--instructions house.pdf --axes xyz --per-step 8 scene.wrl";
    QTest::newRow("HTML by its filter, in the axis convention in force")
        << "house" << 1 << 2 << "--instructions house.html --axes yzx --per-step 8 scene.wrl";
    QTest::newRow("an extension of either kind is kept")
        << "house.HTML" << 0 << 1 << "--instructions house.HTML --axes xzy --per-step 8 scene.wrl";
    QTest::newRow("cancelled") << "-" << 0 << 0 << QString();
}

// "Návod ke stavbě…" hands the scene to the viewer's batch mode with the chosen file.
void TestInstructions::editorCommand() {
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(int, axisOrder);
    QFETCH(QString, arguments);
    TestEditor t;
    t.editor.editing.PridejClick();
    t.s.AxisOrder = axisOrder;
    const QString dir = t.folder.path() + QLatin1Char('/');
    t.editor.exporting.viewer = dir + QStringLiteral("modulino-view");
    QFile script(t.editor.exporting.viewer);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$@\" > \"" + dir.toUtf8() + "arguments\"\n");
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    script.close();
    if (chosen != QStringLiteral("-"))
        t.dialogs.exportAnswers << UserDialogs::FileChoice{dir + chosen, filter};
    else
        t.dialogs.exportAnswers << std::nullopt;

    t.editor.exporting.NavodKeStavbe1Click();

    QVERIFY(t.dialogs.allAnswered());
    QVERIFY(t.dialogs.messages.isEmpty());
    QFile given(dir + QStringLiteral("arguments"));
    QCOMPARE(given.exists(), !arguments.isEmpty());
    if (arguments.isEmpty())
        return;
    QVERIFY(given.open(QIODevice::ReadOnly));
    QString said = QString::fromUtf8(given.readAll()).trimmed();
    said.replace(dir, QString());
    said.remove(QRegularExpression(QStringLiteral("\\S*/(?=scene\\.wrl$)")));
    QCOMPARE(said, arguments);
}

void TestInstructions::editorTellsFirst_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("chosen"); // "-" when no file dialog comes
    QTest::addColumn<int>("goOn");       // the answer to the warnings; -1 when none are asked
    QTest::addColumn<QString>("told");   // the start of what the user was told or asked first
    QTest::addColumn<bool>("made");
    QTest::newRow("an empty scene is refused")
        << QStringList{} << "-" << -1 << "message: Scéna nemá žádné dílky" << false;
    QTest::newRow("a folder that is not there fails before any work")
        << QStringList{"0 0 0"} << "none/house" << -1 << "message: Do souboru " << false;
    QTest::newRow("a floating cube is told; No stops")
        << QStringList{"0 2 0"} << "house" << 0
        << "confirm: Scénu nelze postavit přesně tak, jak je:\r\ndílek ve vzduchu" << false;
    QTest::newRow("Yes goes on") << QStringList{"0 2 0"} << "house" << 1 << "confirm: " << true;
}

void TestInstructions::editorTellsFirst() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, chosen);
    QFETCH(int, goOn);
    QFETCH(QString, told);
    QFETCH(bool, made);
    TestEditor t;
    appendCubes(t.s.SGDilky, pieces);
    const QString dir = t.folder.path() + QLatin1Char('/');
    t.editor.exporting.viewer = QStringLiteral("/bin/true");
    if (chosen != QStringLiteral("-"))
        t.dialogs.exportAnswers << UserDialogs::FileChoice{dir + chosen, 0};
    if (goOn >= 0)
        t.dialogs.confirmAnswers << bool(goOn);

    t.editor.exporting.NavodKeStavbe1Click();

    QVERIFY(t.dialogs.allAnswered());
    const QStringList said =
        t.dialogs.log.filter(QRegularExpression(QStringLiteral("^(message|confirm)")));
    QVERIFY2(!said.isEmpty() && said.first().startsWith(told),
             qPrintable(said.join(QLatin1Char('\n'))));
    QCOMPARE(!t.dialogs.log.filter(QStringLiteral("progress: ")).isEmpty(), made);
}

QTEST_GUILESS_MAIN(TestInstructions)
#include "tst_instructions.moc"
