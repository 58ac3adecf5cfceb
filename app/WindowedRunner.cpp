/*
 * Connects the player's window options, the remembered window shape and the session that runs the
 * frames. SessionOptions is applied before the window opens, and RememberWindow reads the window
 * back after the frame loop, while the session still owns it.
 */
#include "app/WindowedRunner.h"

#include "app/StopSignals.h"
#include "app/OptionsCheck.h"
#include "app/WindowMemory.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/window/WindowedSession.h"

namespace app {

engine::WindowedSessionOptions SessionOptions(const WindowedOptions& options) {
    engine::WindowedSessionOptions o;
    o.window.offscreen = options.offscreen;
    o.window.width = options.width;
    o.window.height = options.height;
    o.screenshotPath = options.screenshotPath;
    o.screenshotAt = options.screenshotAt;
    o.runFor = options.runFor;
    o.stopRequested = StopRequested;
    // Returning here keeps the remembered shape out of offscreen runs, which draw at the size in
    // their options.
    if (options.offscreen) return o;
    if (auto last = LoadWindowState()) {
        o.window.fullscreen = last->fullscreen;
        // A given size replaces only the remembered size; the remembered fullscreen state still
        // applies.
        if (!options.sizeGiven) {
            o.window.width = last->width;
            o.window.height = last->height;
            o.window.fitDisplay = true;  // the display may be smaller than the last run's
        }
    }
    return o;
}

void RememberWindow(engine::WindowedSession& session, const WindowedOptions& options) {
    const engine::SdlWindow* window = session.window();
    if (options.offscreen || !window) return;
    // Clamping keeps the saved text within what ParseWindowState accepts: a 5000x50 window is
    // stored as 4096x64, where the raw size would be refused on the next start.
    const glm::ivec2 size = glm::clamp(window->windowedSize(), glm::ivec2(OptionLimits::kSmallestSide), glm::ivec2(OptionLimits::kLargestSide));
    SaveWindowState({size.x, size.y, window->fullscreen()});
}

int RunWindowed(engine::Runtime& rt, const WindowedOptions& options, const std::function<void()>& start) {
    engine::WindowedSession session(rt, SessionOptions(options));
    if (!session.ok()) {
        engine::Log::Error("The game window could not start; try --headless, or --offscreen without a display");
        return 1;
    }
    // Probing the sound hardware waits until the first picture is up.
    engine::AudioSystem::InstallOpeningAfterFirstFrame(rt);
    start();
    const int code = session.Run();
    RememberWindow(session, options);
    if (StopRequested()) engine::Log::Info("{} received: quitting", StopSignalName());
    return code;
}

}  // namespace app
