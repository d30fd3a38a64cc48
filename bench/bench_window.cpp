// The window with 100,000 pieces: start-up, opening the file until the table shows, the editing
// operations and scrolling, each timed with the view's repaint included.
#include "SceneGenerator.h"
#include "base/StreamDialogs.h"

#include "TModulino.h"
#include "base/SceneFile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>

using namespace modulino;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits until the window has painted itself once.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

struct Timing {
    double median = 0;
    double worst = 0;
};

// Runs `prepare` untimed and `operation` timed, with the window's update and repaint that follow.
Timing measure(int repetitions, const std::function<void()>& prepare,
               const std::function<void()>& operation) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        QApplication::processEvents();
        const auto start = Clock::now();
        operation();
        QApplication::processEvents(); // the posted update requests paint here

        times.push_back(millisecondsSince(start));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void report(const char* what, Timing t, double target) {
    std::printf("%-34s median %8.3f ms   worst %8.3f ms   target <= %g ms\n", what, t.median,
                t.worst, target);
}

// Bytes the heap has handed out and not yet taken back.
double heapMegabytes() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The process's resident memory now and at its peak since the peak was last reset, in MB.
double residentMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The processor time this thread has used, in ms: a figure the load of a shared machine does not
// stretch.
double threadCpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Anything shown goes to stderr; a progress lets the window paint, as the window's own does, and
// notes the longest the window's thread went without one.
class TimedDialogs : public StreamDialogs {
public:
    void progress(const QString&, qint64 done, qint64 total) override {
        longestGap = std::max(longestGap, millisecondsSince(last));
        if (done < total)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
        last = Clock::now();
    }
    void restart() {
        longestGap = 0;
        last = Clock::now();
    }
    double longestGap = 0;
    Clock::time_point last = Clock::now();
};

// A paste of a million short lines into an empty scene, as Ctrl+V hands the clipboard's text to
// the core: how long the window's thread is held at a time, the whole paste until the table shows,
// and the memory it takes at its peak.
void pasteMillion(TModulino& window, TimedDialogs& dialogs, const QString& line, const char* what) {
    Editor& core = window.editor();
    QString text;
    constexpr int Lines = 1'000'000;
    text.reserve(qsizetype(Lines) * (line.size() + 2));
    for (int i = 0; i < Lines; ++i)
        text += line + QStringLiteral("\r\n");
    QApplication::processEvents();
    const double before = residentMegabytes("VmRSS:");
    resetPeakMemory();
    const int rowsBefore = core.state.SGDilky.rowCount();
    const auto start = Clock::now();
    const double cpuStart = threadCpuMilliseconds();
    dialogs.restart();
    core.transfer.Vlozit1Click(text);
    dialogs.progress({}, 1, 1); // the stretch since the last progress
    const auto shown = Clock::now();
    window.refresh();
    QApplication::processEvents();
    const double longest = std::max(dialogs.longestGap, millisecondsSince(shown));
    const double cpu = threadCpuMilliseconds() - cpuStart;
    std::printf("paste of %d %s: %d pieces in %.0f ms (%.0f ms processor time); longest stretch of "
                "the window's thread without painting %.1f ms (target <= 50 ms, or a progress); "
                "resident memory %.0f MB before, peak %.0f MB\n",
                Lines, what, core.state.SGDilky.rowCount() - rowsBefore, millisecondsSince(start),
                cpu, longest, before, residentMegabytes("VmHWM:"));
}

} // namespace

int main(int argc, char* argv[]) {
    const auto processStart = Clock::now();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    qputenv("XDG_STATE_HOME", folder.path().toUtf8()); // the recovery copies stay in here
    TimedDialogs dialogs;                              // a benchmark is asked nothing

    TModulino window(&dialogs);
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    while (!firstPaint.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("start-up to the first painted window: %.1f ms (target < 300 ms)\n",
                millisecondsSince(processStart));
    if (QApplication::arguments().contains(QStringLiteral("--paste"))) {
        pasteMillion(window, dialogs,
                     QStringLiteral("Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"krychle\" povrch 1 "
                                    "1 1 ovltransp 0 }"),
                     "piece lines");
        pasteMillion(window, dialogs, QStringLiteral("Dilek"), "lines \"Dilek\" (refused)");
        return 0;
    }

    constexpr int Pieces = 100000;
    const QString path = folder.filePath(QStringLiteral("scene.wrl"));
    writeWholeFile(path, bench::generateScene(Pieces));
    auto* table = window.findChild<QAbstractItemView*>(QStringLiteral("SGDilky"));
    Editor& core = window.editor();

    const auto openStart = Clock::now();
    core.opening.openFile(path);
    window.refresh();
    QApplication::processEvents();
    table->viewport()->repaint();
    std::printf("open %d pieces until the table shows: %.1f ms (target <= 1000 ms)\n",
                core.state.SGDilky.rowCount() - 1, millisecondsSince(openStart));

    // Without a window manager (xvfb-run) the window is made active by hand.
    QApplication::setActiveWindow(&window);
    table->setFocus();
    if (!table->hasFocus())
        std::printf("note: the table has no keyboard focus; the wheel will do nothing\n");
    auto* add = window.findChild<QAction*>(QStringLiteral("Pidat1"));
    auto* remove = window.findChild<QAction*>(QStringLiteral("Smazat1"));
    const auto nothing = [] {
    };
    QWidget* viewport = table->viewport();
    constexpr int Repetitions = 41;

    report("add a piece", measure(Repetitions, nothing, [&] { add->trigger(); }), 5);
    report("delete the first row",
           measure(
               Repetitions,
               [&] {
                   core.editing.selectRow(1);
                   window.refresh();
               },
               [&] { remove->trigger(); }),
           5);
    int clicks = 0; // alternates between two rows, so every click changes the selection
    const auto rowCentre = [&clicks] {
        return QPoint(100, (3 + clicks++ % 2) * 21 + 10);
    };
    report("select a row (click)",
           measure(Repetitions, nothing,
                   [&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre()); }),
           5);
    QMouseEvent move(QEvent::MouseMove, QPointF(280, 30), viewport->mapToGlobal(QPointF(280, 30)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move); // the pointer over the x column
    const QString xBefore = core.state.SGDilky.cell(PieceTable::XColumn, core.state.CurrentRow);
    report("one wheel notch",
           measure(Repetitions, nothing,
                   [&] {
                       QWheelEvent wheel(QPointF(280, 30), viewport->mapToGlobal(QPointF(280, 30)),
                                         QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                         Qt::NoScrollPhase, false);
                       QApplication::sendEvent(viewport, &wheel);
                   }),
           5);
    if (core.state.SGDilky.cell(PieceTable::XColumn, core.state.CurrentRow) == xBefore)
        std::printf("note: the wheel notches did not reach the table\n");
    auto* upDown = window.findChild<QWidget*>(QStringLiteral("UDy"));
    auto* upArrow = upDown->findChildren<QToolButton*>().value(0);
    report("one up-down click",
           measure(Repetitions, nothing, [&] { QTest::mouseClick(upArrow, Qt::LeftButton); }), 5);

    // A value typed into a position cell of a middle piece and committed with Enter; the editor
    // opens untimed. Then a duplicate of the current piece.
    const QModelIndex middle = table->model()->index(Pieces / 2 - 1, PieceTable::XColumn);
    table->scrollTo(middle);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table->visualRect(middle).center());
    int typed = 0;
    report("commit a typed value",
           measure(
               Repetitions,
               [&] {
                   QTest::keyClick(table, Qt::Key_F2);
                   if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                       editor->setText(typed++ % 2 ? QStringLiteral("4.4")
                                                   : QStringLiteral("-5,5"));
               },
               [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }),
           5);
    if (typed == 0 || core.state.SGDilky.cell(PieceTable::XColumn, core.state.CurrentRow) !=
                          QStringLiteral("-5.5"))
        std::printf("note: the typed values did not reach the table\n");
    auto* duplicate = window.findChild<QAction*>(QStringLiteral("Duplikovat1"));
    report("duplicate a piece", measure(Repetitions, nothing, [&] { duplicate->trigger(); }), 5);

    // Undo and redo of each kind of step, with the view's update and repaint, at 100,000 pieces.
    auto* undo = window.findChild<QAction*>(QStringLiteral("Zpet1"));
    auto* redo = window.findChild<QAction*>(QStringLiteral("Znovu1"));
    const auto stepKind = [&](const char* what, const std::function<void()>& step) {
        core.editing.selectRow(Pieces / 2);
        step();
        window.refresh();
        char undoName[64], redoName[64];
        std::snprintf(undoName, sizeof undoName, "undo %s", what);
        std::snprintf(redoName, sizeof redoName, "redo %s", what);
        // Redo first: from the step done, each round undoes it untimed and redoes it timed;
        // undo then alternates the other way and ends with the step undone.
        report(redoName,
               measure(
                   Repetitions, [&] { undo->trigger(); }, [&] { redo->trigger(); }),
               5);
        report(undoName,
               measure(
                   Repetitions, [&] { redo->trigger(); }, [&] { undo->trigger(); }),
               5);
    };
    stepKind("add", [&] { core.editing.PridejClick(); });
    stepKind("delete (middle row)", [&] { core.editing.DelClick(); });
    stepKind("arrow click", [&] { core.editing.pressUpDown(UpDownId::UDx, +1); });
    stepKind("shape", [&] { core.editing.TvarChange(4); });
    stepKind("typed value", [&] {
        core.editing.SGDilkySetEditText(PieceTable::XColumn, Pieces / 2, QStringLiteral("4.4"));
    });
    stepKind("duplicate", [&] { core.editing.Duplikovat1Click(); });
    stepKind("hide controls", [&] { core.editing.CBSkrytClick(!core.state.CBSkryt); });
    stepKind("corner picture", [&] { core.panels.Image1Click(); });
    stepKind("axis convention", [&] { core.panels.ImXYZClick(2); });

    // The recovery copy after a change to the first row: every piece line is composed again, a
    // slice at a time between events, and a worker thread writes the file.
    window.refresh();
    QApplication::processEvents();
    while (core.recovery.busy())
        QApplication::processEvents();
    core.editing.selectRow(1);
    core.editing.pressUpDown(UpDownId::UDx, +1);
    core.recovery.update();
    const auto copyStart = Clock::now();
    double longest = 0;
    while (core.recovery.busy()) {
        const auto start = Clock::now();
        QApplication::processEvents();
        longest = std::max(longest, millisecondsSince(start));
    }
    std::printf(
        "recovery copy after a change to the first row: on disk %.0f ms after the change "
        "(begun at most 0.5 s after it)\n  longest stretch of its own on the window's thread %.3f ms "
        "CPU (target <= 5 ms; any copy of this run); longest event-loop pass meanwhile %.3f ms\n",
        millisecondsSince(copyStart), double(core.recovery.longestStretchNs()) / 1e6, longest);

    // Group steps with every tenth piece selected (10,000 of 100,000): each step and its undo,
    // with the view's update and repaint. The selection is made again, untimed, before each.
    const auto selectGroup = [&] {
        core.editing.selectRow(Pieces / 2);
        RowRanges every10th;
        for (int row = 1; row < core.state.SGDilky.rowCount(); row += 10)
            every10th.emplace_back(row, row);
        core.state.SGDilky.setSelectionRanges(every10th);
        window.refresh();
        table->setFocus(); // for the wheel
    };
    const auto groupStep = [&](const char* what, const std::function<void()>& step) {
        std::vector<double> steps, undos;
        for (int i = 0; i < 11; ++i) {
            selectGroup();
            QApplication::processEvents();
            auto start = Clock::now();
            step();
            window.refresh();
            QApplication::processEvents();
            steps.push_back(millisecondsSince(start));
            start = Clock::now();
            undo->trigger();
            QApplication::processEvents();
            undos.push_back(millisecondsSince(start));
        }
        std::ranges::sort(steps);
        std::ranges::sort(undos);
        char name[64];
        std::snprintf(name, sizeof name, "group of %d: %s", core.state.SGDilky.selectedCount(),
                      what);
        report(name, {steps[5], steps.back()}, 50);
        std::snprintf(name, sizeof name, "... and its undo");
        report(name, {undos[5], undos.back()}, 50);
    };
    groupStep("arrow click", [&] { QTest::mouseClick(upArrow, Qt::LeftButton); });
    groupStep("wheel notch", [&] {
        QWheelEvent wheel(QPointF(280, 30), viewport->mapToGlobal(QPointF(280, 30)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    });
    groupStep("typed value", [&] {
        core.group.SGDilkySetEditText(PieceTable::XColumn, core.state.CurrentRow,
                                      QStringLiteral("4.4"));
    });
    groupStep("shape", [&] { core.group.TvarChange(1); });
    groupStep("delete", [&] { remove->trigger(); });
    groupStep("duplicate", [&] { duplicate->trigger(); });

    // A history of 1,000 steps: arrow clicks and wheel notches on rows of their own, deletes.
    const double heapBefore = heapMegabytes();
    const int stepsBefore = core.state.history.stepCount();
    for (int i = 0; i < 1000; ++i) {
        core.editing.selectRow(1 + i * 97);
        if (i % 3 == 0)
            core.editing.pressUpDown(UpDownId::UDz, +1);
        else if (i % 3 == 1)
            core.wheel.SGDilkyMouseWheelUp({});
        else
            core.editing.DelClick();
    }
    std::printf("history of %d steps adds %.1f MB (target <= 20 MB)\n",
                core.state.history.stepCount() - stepsBefore, heapMegabytes() - heapBefore);
    window.refresh();

    QScrollBar* scroll = table->verticalScrollBar();
    scroll->setValue(0);
    report(
        "scroll one page",
        measure(200, nothing, [&] { scroll->triggerAction(QAbstractSlider::SliderPageStepAdd); }),
        16);
    report("scroll to the end and back",
           measure(20, nothing,
                   [&] { scroll->setValue(scroll->value() == 0 ? scroll->maximum() : 0); }),
           16);

    // Once F3 has written the preview every change is written again: arrow clicks every 20 ms for
    // three seconds, each timed with what runs after it, the longest the window's thread is busy
    // between them (composing in slices), and how often the file was written.
    auto* downArrow = upDown->findChildren<QToolButton*>().value(1);
    window.findChild<QAction*>(QStringLiteral("Preview1"))->trigger();
    const int writesBefore = core.preview.writeCount();
    std::vector<double> clicksTimed;
    double busiest = 0;
    const auto followStart = Clock::now();
    for (int i = 0; millisecondsSince(followStart) < 3000; ++i) {
        const auto start = Clock::now();
        QTest::mouseClick(i % 2 ? downArrow : upArrow, Qt::LeftButton);
        QApplication::processEvents();
        clicksTimed.push_back(millisecondsSince(start));
        const auto pause = Clock::now();
        while (millisecondsSince(pause) < 20) {
            const auto busy = Clock::now();
            QApplication::processEvents();
            busiest = std::max(busiest, millisecondsSince(busy));
        }
    }
    core.preview.finish();
    std::sort(clicksTimed.begin(), clicksTimed.end());
    std::printf("%-34s median %8.3f ms   worst %8.3f ms   target <= 5 ms\n",
                "up-down click, preview following", clicksTimed[clicksTimed.size() / 2],
                clicksTimed.back());
    std::printf("longest stretch the window's thread composed between clicks: %.3f ms; the preview "
                "was written %d times in %.1f s (at most every 150 ms)\n",
                busiest, core.preview.writeCount() - writesBefore,
                millisecondsSince(followStart) / 1000);
    core.preview.stop();
    return 0;
}
