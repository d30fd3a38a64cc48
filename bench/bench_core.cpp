// Speed of the paths that grow with the scene: opening a file as Ctrl+O does, composing and
// writing it as Save does, and placing pieces by their boxes.
#include "SceneGenerator.h"
#include "base/StreamDialogs.h"

#include "Editor.h"
#include "base/Hundredths.h"
#include "base/SceneFile.h"
#include "commands/PartsList.h"
#include "commands/Placing.h"
#include "commands/SceneComposing.h"
#include "commands/StandingCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace modulino;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The generated scene file of `pieces` pieces, written once.
QString sceneFile(int pieces) {
    static std::map<int, QString> files;
    auto& path = files[pieces];
    if (path.isEmpty()) {
        path = folder().filePath(QStringLiteral("scene%1.wrl").arg(pieces));
        writeWholeFile(path, bench::generateScene(pieces));
    }
    return path;
}

struct BenchEditor {
    BenchEditor() { editor.FormCreate(folder().path()); }
    StreamDialogs dialogs; // a benchmark is asked nothing; anything shown goes to stderr
    Editor editor{dialogs};
};

// Opens into a freshly started editor each time; starting and closing it are not timed.
void BM_OpenScene(benchmark::State& state) {
    const int pieces = int(state.range(0));
    const QString path = sceneFile(pieces);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<BenchEditor>();
        state.ResumeTiming();
        e->editor.opening.openFile(path);
        rows = e->editor.state.SGDilky.rowCount();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    if (rows != pieces + 1)
        state.SkipWithError("the scene did not open whole");
    state.SetComplexityN(pieces);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_ComposeAndWrite(benchmark::State& state) {
    const int pieces = int(state.range(0));
    BenchEditor e;
    e.editor.opening.openFile(sceneFile(pieces));
    const QString out = folder().filePath(QStringLiteral("written.wrl"));
    for (auto _ : state) {
        ComposeScene(e.editor.state);
        if (!writeWholeFile(out, e.editor.state.Final).isEmpty())
            state.SkipWithError("the scene was not written");
    }
    state.SetComplexityN(pieces);
    state.SetBytesProcessed(state.iterations() * e.editor.state.Final.size());
}

void BM_PartsList(benchmark::State& state) {
    const int pieces = int(state.range(0));
    BenchEditor e;
    e.editor.opening.openFile(sceneFile(pieces));
    const EditorState& s = e.editor.state;
    std::size_t kinds = 0;
    for (auto _ : state)
        kinds = partsList(s.SGDilky, s.texts, s.AxisOrder).size();
    if (kinds == 0)
        state.SkipWithError("no kinds found");
    state.SetComplexityN(pieces);
}

// A scene built as people build: 100 x 100 piles of ten 0.3 cubes on a 0.4 grid, each on the one
// below; every hundredth piece is a copy left on the piece before it.
void buildScene(EditorState& s) {
    const History::Pause quiet(s.history);
    const PieceTable::Batch batch(s.SGDilky);
    PieceRow row;
    for (int c = 0; c < PieceTable::ColumnCount; ++c)
        row[c] = QStringLiteral("1");
    row[PieceTable::ShapeColumn] = s.texts.shapeName(0).toString();
    row[PieceTable::RxColumn] = row[PieceTable::RyColumn] = row[PieceTable::RzColumn] =
        QStringLiteral("0.3");
    for (int i = 0; i < 100'000; ++i) {
        const int at = i % 100 == 99 ? i - 1 : i;
        row[PieceTable::XColumn] = HundredthsText(-2000 + at / 1000 * 40);
        row[PieceTable::YColumn] = HundredthsText(at % 10 * 30);
        row[PieceTable::ZColumn] = HundredthsText(-2000 + at / 10 % 100 * 40);
        s.SGDilky.appendRow(row);
    }
}

// An editor holding 100,000 pieces, random ones (0) or a built scene (1), with every tenth
// selected.
struct PlacingEditor : BenchEditor {
    explicit PlacingEditor(bool built) {
        if (built)
            buildScene(editor.state);
        else
            editor.opening.openFile(sceneFile(100'000));
        std::vector<int> rows;
        for (int row = 1; row < editor.state.SGDilky.rowCount(); row += 10)
            rows.push_back(row);
        editor.selection.selectRows(rows, rows.front());
    }
    Placing placing{editor.state, editor.selection};
};

// One placing command on 10,000 selected of 100,000 pieces; each is undone, untimed.
void BM_Placing(benchmark::State& state) {
    PlacingEditor e(state.range(0) == 1);
    const auto command = int(state.range(1));
    for (auto _ : state) {
        if (command == 0)
            e.placing.Polozit1Click();
        else if (command == 1)
            e.placing.Zarovnat1Click(SceneX, Placing::Edge::Centre);
        else
            e.placing.VedleDilku1Click(Placing::Side::PlusX);
        state.PauseTiming();
        e.editor.undoRedo.ZpetClick();
        state.ResumeTiming();
    }
}

// "Vybrat překrývající se" over 100,000 pieces.
void BM_FindOverlaps(benchmark::State& state) {
    PlacingEditor e(state.range(0) == 1);
    QString said;
    for (auto _ : state)
        said = e.placing.VybratPrekryvajici1Click();
    state.counters["pairs"] = said.section(u' ', -1).toDouble();
}

// A scene file of a built kind: 0 the tower, 1 the wall in running bond, written once.
QString builtFile(int kind, int pieces) {
    static std::map<std::pair<int, int>, QString> files;
    auto& path = files[{kind, pieces}];
    if (path.isEmpty()) {
        path = folder().filePath(QStringLiteral("built%1-%2.wrl").arg(kind).arg(pieces));
        writeWholeFile(path,
                       kind == 0 ? bench::generateBuiltScene(pieces) : bench::generateWall(pieces));
    }
    return path;
}

// "Stojí to?" on a built scene: every structure judged afresh.
void BM_Standing(benchmark::State& state) {
    BenchEditor e;
    e.editor.opening.openFile(builtFile(int(state.range(0)), int(state.range(1))));
    std::size_t moving = 0;
    for (auto _ : state)
        moving = movementsOf(e.editor.state).size();
    state.counters["moving"] = double(moving);
}

// The setting on: one piece of the top course moved and back, each edit judged again with the
// structures met before remembered.
void BM_StandingAfterEdit(benchmark::State& state) {
    BenchEditor e;
    e.editor.opening.openFile(builtFile(int(state.range(0)), int(state.range(1))));
    EditorState& s = e.editor.state;
    e.editor.standing.HlidatClick(true);
    const int row = s.SGDilky.rowCount() - 1;
    const QString x = s.SGDilky.cell(PieceTable::XColumn, row);
    bool there = false;
    for (auto _ : state) {
        s.SGDilky.setCell(PieceTable::XColumn, row, there ? x : x + QStringLiteral("1"));
        there = !there;
        e.editor.standing.afterHandler();
    }
    state.counters["moving"] = double(e.editor.standing.marks().size());
}

} // namespace

BENCHMARK(BM_Standing)
    ->ArgNames({"wall", "pieces"})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Args({1, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandingAfterEdit)
    ->ArgNames({"wall", "pieces"})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartsList)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ComposeAndWrite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Scene 0 random, 1 built; command 0 drop, 1 align centres, 2 beside.
BENCHMARK(BM_Placing)
    ->ArgNames({"built", "command"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindOverlaps)->ArgName("built")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
