#include "app/WindowedDriver.h"

#include "app/Driver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/WindowedSession.h"

namespace app {

int RunWindowedDriven(engine::Runtime& rt, const WindowedOptions& options, const std::function<void()>& start,
                      std::istream& in, std::ostream& out) {
    // The driver decides when frames run and when to take pictures.
    WindowedOptions driven = options;
    driven.screenshotPath.clear();
    driven.runFor = -1;
    engine::WindowedSession session(rt, SessionOptions(driven));
    if (!session.ok()) {
        engine::Log::Error("The game window could not start; try --headless, or --offscreen without a display");
        return 1;
    }
    engine::AudioSystem::Install(rt, engine::AudioOutput::Default);
    start();
    const float step = engine::WindowedSession::kFixedStep;
    Driver driver(rt, step, [&] {
        if (!session.Step(step)) rt.RequestQuit();
    });
    driver.Register("screenshot", [&session](const engine::Json& c) {
        const std::string path = Driver::Text(c, "path");
        if (!session.renderer()->SaveScreenshot(path)) throw DriverError("could not write the screenshot to \"" + path + "\"");
        engine::Json j = engine::Json::object();
        j["path"] = path;
        return j;
    });
    const int code = driver.Run(in, out);
    RememberWindow(session, options);
    return code;
}

}  // namespace app
