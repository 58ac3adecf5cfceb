#include "engine/window/FrameLimiter.h"

#include <algorithm>
#include <thread>

namespace engine {

float FrameLimiter::Wait(int targetFrameRate) {
    if (targetFrameRate > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        next_ += period;
        auto now = Clock::now();
        // Behind by more than a frame: start counting afresh rather than rushing to catch up.
        if (next_ < now - period) next_ = now;
        // A long sleep can overshoot by a millisecond or so; stop it short of the due time...
        if (next_ - now > kFinalStretch) {
            std::this_thread::sleep_until(next_ - kFinalStretch);
            now = Clock::now();
        }
        // ...and sleep the short rest, which the kernel ends within its timer slack.
        while (now < next_) {
            std::this_thread::sleep_for(next_ - now);
            now = Clock::now();
        }
    }
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::clamp(dt, 0.0f, kLongestFrame);
}

}  // namespace engine
