#include "engine/platform/sdl/FrameLimiter.h"

#include <algorithm>
#include <thread>

namespace engine {

float FrameLimiter::Wait(int targetFrameRate) {
    if (targetFrameRate > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        next_ += period;
        const auto now = Clock::now();
        // Behind by more than a frame: start counting afresh rather than rushing to catch up.
        if (next_ < now - period) next_ = now;
        // Sleep most of the wait, then spin the last stretch: sleeps overshoot by a millisecond or so.
        if (next_ - now > std::chrono::milliseconds(2)) std::this_thread::sleep_until(next_ - std::chrono::milliseconds(1));
        while (Clock::now() < next_) std::this_thread::yield();
    }
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::clamp(dt, 0.0f, kLongestFrame);
}

}  // namespace engine
