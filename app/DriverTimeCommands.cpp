// Driver commands that advance game time: frames, wait, until.
#include "app/Driver.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace app {

using engine::Json;

namespace {
// "time" here is the unscaled time, so a time scale of 0 does not hold it back.
Json Clock(const engine::Runtime& rt) {
    Json j = Json::object();
    j["frame"] = rt.time().frameCount;
    j["time"] = rt.time().unscaledTime;
    return j;
}
}  // namespace

void RegisterTimeCommands(Driver& d) {
    d.Register("frames", [&d](const Json& c) {
        double n = Driver::Number(c, "n");
        // Numbers arrive as doubles, so 2.5 is refused by comparing it with its floor; the upper
        // bound also keeps the cast within long.
        if (n < 0 || n > 10'000'000 || n != std::floor(n)) throw DriverError("\"n\" must be a whole number of frames, 0 or more");
        d.StepFrames(static_cast<long>(n));
        return Clock(d.runtime());
    });
    d.Register("wait", [&d](const Json& c) {
        double s = Driver::Number(c, "seconds");
        if (s < 0 || s > 86400) throw DriverError("\"seconds\" must be between 0 and 86400");
        // Rounds up to whole frames: at 0.25 s a frame, 1.1 s is 4.4 and gives 5. The tiny
        // subtraction keeps division noise from adding a frame, so 60.0000000001 gives 60, not 61.
        d.StepFrames(static_cast<long>(std::ceil(s / d.frameLength() - 1e-9)));
        return Clock(d.runtime());
    });
    d.Register("until", [&d](const Json& c) {
        const std::string path = Driver::Text(c, "path");
        const bool wantActive = Driver::BoolOr(c, "active", true);
        const double timeout = Driver::NumberOr(c, "timeout", 10.0);
        if (timeout < 0 || timeout > 86400) throw DriverError("\"timeout\" must be between 0 and 86400 seconds");
        const long maxFrames = static_cast<long>(std::ceil(timeout / d.frameLength()));
        auto met = [&] {
            // Looked up again on each test, since a frame may create or destroy the object.
            auto* go = d.TryResolve(path);
            return wantActive ? (go && go->activeInHierarchy()) : (!go || !go->activeInHierarchy());
        };
        // Tested before the first frame and again after the last, so a condition already met costs
        // no frames and a timeout of 0 tests once.
        for (long i = 0; !met(); ++i) {
            if (i >= maxFrames || d.runtime().quitRequested()) {
                throw DriverError("\"" + path + "\" was not " + (wantActive ? "active" : "gone or inactive") + " within " +
                                  std::to_string(timeout) + " s");
            }
            d.StepFrames(1);
        }
        return Clock(d.runtime());
    });
}

}  // namespace app
