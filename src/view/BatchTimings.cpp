/*
 * Splits a batch's time with two timers: run counts from construction to the end, and stage is
 * restarted at each milestone so that every call takes the time since the one before. planned and
 * written keep one span each, requestSent and pictureCame add up over all pictures, and tell
 * prints the sums only when MODULINO_VIEW_TIMINGS is a nonzero number.
 */
#include "BatchTimings.h"

#include <cstdio>

namespace modulino::view {

BatchTimings::BatchTimings()
    : on(qEnvironmentVariableIntValue("MODULINO_VIEW_TIMINGS") != 0) {
    run.start();
    stage.start();
}

void BatchTimings::planned() {
    planMs = stage.restart();
}

void BatchTimings::firstShown() {
    // Only the first call sets startMs, but every call restarts the stage, so the next picture's
    // host time is counted from this moment.
    if (startMs == 0)
        startMs = run.elapsed();
    stage.restart();
}

void BatchTimings::requestSent() {
    hostMs += stage.restart();
}

void BatchTimings::pictureCame(const QList<int>& pageMilliseconds, int framesDrawn) {
    frames = framesDrawn;
    // The page's own stage times are taken out of the wait, so only the rest counts as round trip:
    // a wait of 120 ms with page stages summing to 90 adds 30 to roundTripMs. Extra page entries
    // beyond the six slots are ignored, and a missing one just stays in the wait.
    qint64 waited = stage.restart();
    for (std::size_t i = 0; i < pageMs.size() && qsizetype(i) < pageMilliseconds.size(); ++i) {
        pageMs[i] += pageMilliseconds[qsizetype(i)];
        waited -= pageMilliseconds[qsizetype(i)];
    }
    roundTripMs += waited;
    ++pictures;
}

void BatchTimings::written() {
    writeMs = stage.restart();
}

void BatchTimings::tell() const {
    if (!on)
        return;
    std::fprintf(
        stderr,
        "timings: whole %lld ms; start to the first scene shown %lld (planning %lld); "
        "%d pictures in %d frames: host %lld, page update %lld, scripts %lld, preparing %lld, "
        "frame %lld, read-back and encoding %lld, fetching %lld, round trips %lld; "
        "writing %lld\n",
        run.elapsed(), startMs, planMs, pictures, frames, hostMs, pageMs[0], pageMs[1], pageMs[2],
        pageMs[3], pageMs[4], pageMs[5], roundTripMs, writeMs);
}

} // namespace modulino::view
