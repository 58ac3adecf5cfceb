// FrameLimiter: holds a real-time loop to the target frame rate (engine::Time::targetFrameRate,
// none when it is 0 or less) and measures the real time between frames for the next frame's
// length. Long stalls (a dragged window, a debugger) are cut to a quarter second so the game
// does not leap ahead.
//
// It sleeps the whole wait and never spins: a long sleep to about a millisecond before the frame
// is due, then a short sleep for the rest, so the thread wakes within the kernel's timer slack
// (tens of microseconds; bench/frame_limiter.cpp measures it) without burning a core.
#pragma once

#include <chrono>

namespace engine {

class FrameLimiter {
public:
    static constexpr float kLongestFrame = 0.25f;
    // The long sleep ends this far ahead of the due time; the short one covers the rest.
    static constexpr std::chrono::microseconds kFinalStretch{1000};

    // Sleeps until the next frame is due, then returns the seconds since the previous call.
    float Wait(int targetFrameRate);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_ = Clock::now();
    Clock::time_point next_ = Clock::now();
};

}  // namespace engine
