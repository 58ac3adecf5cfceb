/*
 * Drives the runtime in a plain loop with a constant frame length and no waiting between frames.
 * The caller's start function prepares the game first; the loop then ends on a quit request, a
 * stop signal or the time limit, and all three lead to the same quit notice and exit code 0.
 */
#include "app/HeadlessRunner.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include "app/StopSignals.h"

#include <chrono>

namespace app {

// As the windowed session does: the wall clock at the end of the first frame, for start-up
// measurements (bench/startup_time.sh).
void LogFirstFrame() {
    const double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    engine::Log::Info("First frame finished at {:.6f} (Unix time)", epoch);
}

int RunHeadless(engine::Runtime& rt, const Options& options, const std::function<void()>& start) {
    // Set before start, since GameStart picks the null audio output by this flag.
    engine::Platform::SetHeadless(true);
    start();
    const double end = options.runFor;
    while (!rt.quitRequested() && !StopRequested()) {
        // The small tolerance absorbs rounding in the summed time: with frames of 0.25 and a limit
        // of 1, the loop stops after four frames. A negative limit turns the test off.
        if (end >= 0.0 && rt.time().unscaledTime + 1e-9 >= end) break;
        rt.Frame(options.fixedDt);
        if (rt.time().frameCount == 1) LogFirstFrame();
    }
    if (StopRequested()) engine::Log::Info("{} received: quitting", StopSignalName());
    engine::Log::Info("headless run ends after {:.3f} game seconds, {} frames", rt.time().unscaledTime,
                      rt.time().frameCount);
    rt.SendApplicationQuit();
    return 0;
}

}  // namespace app
