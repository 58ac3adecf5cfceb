// Driver commands that act as the platform: background and foreground, focus, network, wall clock.
#include "app/Driver.h"

#include "engine/core/WallClock.h"
#include "engine/platform/Platform.h"

namespace app {

using engine::Json;

// The first three handlers go through the driver's runtime; "network" and "clock" change
// engine-wide state and need no capture. Except for "clock", success is answered with an empty
// object.
void RegisterPlatformCommands(Driver& d) {
    d.Register("background", [&d](const Json&) {
        d.runtime().SendApplicationPause(true);
        return Json::object();
    });
    d.Register("foreground", [&d](const Json&) {
        d.runtime().SendApplicationPause(false);
        return Json::object();
    });
    d.Register("focus", [&d](const Json& c) {
        d.runtime().SendApplicationFocus(Driver::Bool(c, "has"));
        return Json::object();
    });
    d.Register("network", [](const Json& c) {
        const std::string state = Driver::Text(c, "state");
        engine::NetworkReachability r{};
        // The parser fills r and reports success separately. Throwing here keeps an unknown word
        // from overriding the current reachability.
        if (!engine::Platform::ParseReachability(state, r)) throw DriverError("\"state\" must be none, mobile or local");
        engine::Platform::OverrideReachability(r);
        return Json::object();
    });
    d.Register("clock", [](const Json& c) {
        const std::string text = Driver::Text(c, "set");
        std::string error;
        auto utc = engine::WallClock::ParseFakeTime(text, error);
        // The parser's own message completes the sentence begun with the field name.
        if (!utc) throw DriverError("\"set\" " + error);
        engine::WallClock::Fake(*utc);
        Json j = Json::object();
        // The time is read back from the clock after the change, so the reply shows what the game
        // will now see and not an echo of the request.
        j["local"] = engine::WallClock::FormatLocal(engine::WallClock::NowUtcSeconds());
        return j;
    });
}

}  // namespace app
