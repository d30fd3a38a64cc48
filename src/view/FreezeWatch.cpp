#include "FreezeWatch.h"

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <pthread.h>
#include <thread>

namespace modulino::view {

namespace {

constexpr int BeatMs = 250;
constexpr int LookMs = 500;
// A look this much later than planned: the watching thread did not run either (the process was
// stopped, the machine slept), so nobody's silence counts.
constexpr int LateMs = 3000;
// A thread that worked less than this through the limit was waiting all along.
constexpr long WorkNs = 50'000'000;

long nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1'000'000;
}

long cpuNs(clockid_t clock) {
    timespec used{};
    clock_gettime(clock, &used);
    return used.tv_sec * 1'000'000'000 + used.tv_nsec;
}

std::atomic<long> lastBeat{0};
std::atomic<int> limitMs{FreezeWatch::LimitMs};
std::function<void()> whenFrozen; // set once, before the watching thread starts

} // namespace

void FreezeWatch::start(std::function<void()> onFrozen) {
    static bool started = false;
    if (std::exchange(started, true))
        return;
    whenFrozen = onFrozen;
    clockid_t watched{};
    pthread_getcpuclockid(pthread_self(), &watched);
    lastBeat = nowMs();
    auto* beat = new QTimer;
    QObject::connect(beat, &QTimer::timeout, [] { lastBeat = nowMs(); });
    beat->start(BeatMs);
    std::thread([watched, onFrozen = std::move(onFrozen)] {
        long lastLook = nowMs(), seenBeat = lastBeat, silentSince = lastLook;
        long workAtSilence = cpuNs(watched);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(LookMs));
            const long now = nowMs(), beat = lastBeat, work = cpuNs(watched);
            const bool late = now - std::exchange(lastLook, now) > LookMs + LateMs;
            // It came back to its events, worked, or nobody ran: the silence starts again.
            if (late || std::exchange(seenBeat, beat) != beat || work - workAtSilence > WorkNs) {
                silentSince = now;
                workAtSilence = work;
            } else if (now - silentSince > limitMs) {
                onFrozen();
            }
        }
    }).detach();
}

bool FreezeWatch::endFrozenDrawing() {
    if (whenFrozen)
        whenFrozen();
    return false;
}

void FreezeWatch::allowFrames(int milliseconds) {
    limitMs = std::clamp(milliseconds, LimitMs, MostLimitMs);
}

} // namespace modulino::view
