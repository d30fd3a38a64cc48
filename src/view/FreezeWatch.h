#pragma once

#include <functional>

namespace modulino::view {

// The window's thread, watched from a thread of its own. Chromium draws in this very process (its
// GPU thread; software GL where there is no graphics card), and the window's thread waits for the
// frames it draws: a draw that never ends (a fragment shader that loops) holds both, and no timer
// of the window's fires again. A window's thread that has neither come back to its events nor
// worked (its own processor time) for the limit is waiting for such a draw, which nothing in the
// process can end: onFrozen ends the process or starts it anew. A window's thread busy with long
// work of its own is not frozen, and a process that was stopped (SIGSTOP) or a machine that slept
// is judged afresh once it runs again.
class FreezeWatch {
public:
    static constexpr int LimitMs = 10000;
    static constexpr int MostLimitMs = 120000;

    // Starts watching the calling thread. onFrozen runs on the watching thread and must not return;
    // it may take no lock that the frozen thread could hold.
    static void start(std::function<void()> onFrozen);
    // A page that answers but has drawn nothing for long waits for this process's drawing as well:
    // ends it as a frozen window's thread would be (onFrozen) and does not return. False where no
    // watch was started: the caller ends the page alone.
    static bool endFrozenDrawing();
    // How long a page's frame may take now (a big scene without a graphics card takes long): the
    // window's thread may wait that long for it, from LimitMs up to MostLimitMs.
    static void allowFrames(int milliseconds);
};

} // namespace modulino::view
