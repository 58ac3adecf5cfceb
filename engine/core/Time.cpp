/*
 * Gives game code static access to the clock values of the current Runtime. Each call goes through
 * State(), so it throws when no runtime exists, and the setters reject bad values before touching
 * the state.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

#include <stdexcept>

namespace engine {

TimeState& Time::State() { return Runtime::Current().time(); }

float Time::deltaTime() {
    const auto& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // A zero step would keep the catch-up loop in Runtime::FixedSteps from ending. The negated
    // test also rejects NaN.
    if (!(seconds > 0.0f)) throw std::invalid_argument("fixed step must be positive");
    State().fixedDeltaTime = seconds;
}
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    // Zero is allowed and freezes scaled time while unscaled time runs on.
    if (!(scale >= 0.0f)) throw std::invalid_argument("time scale must be zero or positive");
    State().timeScale = scale;
}
float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::timeSinceLevelLoad() { return static_cast<float>(State().time - State().sceneLoadTime); }
std::int64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace engine
