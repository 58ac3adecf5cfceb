/*
 * Moves a steering axis by one frame's step at a constant rate, stopping exactly at its target.
 */
#include "game/ui/KeySteering.h"

#include <algorithm>

namespace starlap {

namespace {
float Toward(float from, float to, float step) { return from < to ? std::min(from + step, to) : std::max(from - step, to); }
}  // namespace

float StepKeySteer(const KeySteerTuning& t, float axis, int held, float dt) {
    const float lock = std::max(t.fullLock, 1e-3f);
    if (held == 0) return Toward(axis, 0.0f, dt * lock / std::max(t.secondsToCentre, 1e-3f));
    if (t.snapOnReverse && axis * static_cast<float>(held) < 0.0f) axis = 0.0f;
    // With the defaults and dt 0.025, a held key adds a tenth of full lock.
    return Toward(axis, static_cast<float>(held) * lock, dt * lock / std::max(t.secondsToFullLock, 1e-3f));
}

}  // namespace starlap
