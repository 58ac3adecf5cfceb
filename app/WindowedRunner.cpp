#include "app/WindowedRunner.h"

#include "app/StopSignals.h"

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
    return o;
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
    if (StopRequested()) engine::Log::Info("{} received: quitting", StopSignalName());
    return code;
}

}  // namespace app
