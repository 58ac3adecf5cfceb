// Driver commands that act as the player: keys, axes, tilt, the back key, and UI pointer events.
#include "app/Driver.h"

#include "engine/core/Input.h"

#include <cmath>

namespace app {

using engine::Json;

// "key", "axis" and "tilt" only set input state and run no frame themselves; "back" is the
// exception and advances the game.
void RegisterPlayerCommands(Driver& d) {
    d.Register("key", [](const Json& c) {
        engine::KeyCode key{};
        const std::string name = Driver::Text(c, "key");
        // The name is checked before "down" is read, so a bad name is reported first and no key
        // changes. Press and release are separate requests.
        if (!engine::Input::KeyFromName(name, key)) throw DriverError("unknown key \"" + name + "\"");
        engine::Input::SetKey(key, Driver::Bool(c, "down"));
        return Json::object();
    });
    d.Register("axis", [](const Json& c) {
        const std::string name = Driver::Text(c, "name");
        const double v = Driver::Number(c, "value");
        // Both ends are allowed. The value is then set under the source name "driver", and a later
        // request for the same axis uses that same name.
        if (v < -1.0 || v > 1.0) throw DriverError("\"value\" must be between -1 and 1");
        engine::Input::SetAxisSource(name, "driver", static_cast<float>(v));
        return Json::object();
    });
    d.Register("tilt", [](const Json& c) {
        const double x = Driver::Number(c, "x");
        if (std::abs(x) > Driver::kLargestTilt) {
            throw DriverError("\"x\" must be an acceleration from -" + std::to_string(Driver::kLargestTilt) + " to " +
                              std::to_string(Driver::kLargestTilt) + " g");
        }
        // The current acceleration is read first so that only x is replaced and the other
        // components keep their values.
        auto a = engine::Input::acceleration();
        a.x = static_cast<float>(x);
        engine::Input::SetAcceleration(a);
        return Json::object();
    });
    d.Register("back", [&d](const Json&) {
        engine::Input::SetKey(engine::KeyCode::Escape, true);
        // One frame must run between press and release; otherwise the key would be set and cleared
        // without any frame seeing it down.
        d.StepFrames(1);
        engine::Input::SetKey(engine::KeyCode::Escape, false);
        return Json::object();
    });
}

}  // namespace app
