#include "app/WindowedDriver.h"

#include "app/Driver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/VirtualPad.h"
#include "engine/window/WindowedSession.h"

#include <memory>

namespace app {

namespace {

// {"cmd":"pad","button":"a","down":true}, {"cmd":"pad","axis":"leftx","value":-0.4},
// {"cmd":"pad","unplug":true}: one virtual pad of SDL's, plugged in by the first command. What it
// sets reaches the game through SDL's controller events, handed on at once (no frame runs).
engine::Json PadCommand(engine::WindowedSession& session, std::unique_ptr<engine::VirtualPad>& pad, const engine::Json& c) {
    const bool hasButton = c.contains("button"), hasAxis = c.contains("axis");
    if (hasButton && hasAxis) throw DriverError("one of \"button\" or \"axis\" per command");
    engine::Json j = engine::Json::object();
    if (Driver::BoolOr(c, "unplug", false)) {
        if (hasButton || hasAxis) throw DriverError("\"unplug\" goes alone");
        pad.reset();
        session.events()->Poll();
        j["attached"] = false;
        return j;
    }
    // Checked before the pad is plugged in: a refused command changes nothing.
    const std::string button = hasButton ? Driver::Text(c, "button") : "";
    const bool down = hasButton && Driver::Bool(c, "down");
    const std::string axis = hasAxis ? Driver::Text(c, "axis") : "";
    const double value = hasAxis ? Driver::Number(c, "value") : 0.0;
    if (!pad) {
        std::string error;
        session.events()->OpenGamepads();
        pad = engine::VirtualPad::Attach(&error);
        if (!pad) throw DriverError(error);
        session.events()->Poll();  // the pad device opens it
    }
    std::string error;
    if (hasButton && !pad->SetButton(button, down, &error)) throw DriverError(error);
    if (hasAxis && !pad->SetAxis(axis, static_cast<float>(value), &error)) throw DriverError(error);
    session.events()->Poll();
    const auto& r = pad->rumble();
    engine::Json rumble = engine::Json::object();
    rumble["count"] = r.count;
    rumble["low"] = r.low;
    rumble["high"] = r.high;
    rumble["running"] = r.running;
    j["attached"] = true;
    j["rumble"] = rumble;
    return j;
}

}  // namespace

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
    std::unique_ptr<engine::VirtualPad> pad;
    driver.Register("pad", [&session, &pad](const engine::Json& c) { return PadCommand(session, pad, c); });
    const int code = driver.Run(in, out);
    RememberWindow(session, options);
    pad.reset();  // unplugged while SDL's controllers are still up
    return code;
}

}  // namespace app
