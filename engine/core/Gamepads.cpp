/*
 * Checks and limits rumble requests before passing them to the installed backend.
 */
#include "engine/core/Gamepads.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Gamepads::Backend*& Current() {
    static Gamepads::Backend* b = nullptr;
    return b;
}
}  // namespace

void Gamepads::SetBackend(Backend* backend) { Current() = backend; }
Gamepads::Backend* Gamepads::backend() { return Current(); }

int Gamepads::Rumble(float low, float high, float seconds) {
    Backend* b = Current();
    // Tested before the clamps, because std::clamp lets a NaN through and would turn infinity into
    // full strength. A request of (1.5, -0.2, 5) reaches the backend as (1, 0, 2).
    if (!b || !std::isfinite(low) || !std::isfinite(high) || !std::isfinite(seconds)) return 0;
    low = std::clamp(low, 0.0f, 1.0f);
    high = std::clamp(high, 0.0f, 1.0f);
    seconds = std::clamp(seconds, 0.0f, kLongestRumble);
    if ((low == 0.0f && high == 0.0f) || seconds == 0.0f) return 0;
    return b->Rumble(low, high, seconds);
}

bool Gamepads::hasMotionSensor() {
    const Backend* b = Current();
    return b && b->HasMotionSensor();
}

}  // namespace engine
