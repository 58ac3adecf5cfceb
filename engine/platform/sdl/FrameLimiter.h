// FrameLimiter: holds a real-time loop to the target frame rate (engine::Time::targetFrameRate,
// none when it is 0 or less) and measures the real time between frames for the next frame's
// length. Long stalls (a dragged window, a debugger) are cut to a quarter second so the game
// does not leap ahead.
#pragma once

#include <chrono>

namespace engine {

class FrameLimiter {
public:
    static constexpr float kLongestFrame = 0.25f;

    // Sleeps until the next frame is due, then returns the seconds since the previous call.
    float Wait(int targetFrameRate);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_ = Clock::now();
    Clock::time_point next_ = Clock::now();
};

}  // namespace engine
