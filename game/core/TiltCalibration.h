// Which attitude of the pad (or the device) reads as straight ahead for tilt steering. "Calibrate
// tilt" takes the attitude the player holds now, and from then on the tilt is read turned by the
// rotation that brings that attitude upright, so holding it so steers straight whatever the hold.
// Kept under its own prefs key ("TiltZero": the direction of gravity [x, y, z] in g when it was
// taken), never in the player record; without it the tilt reads as it comes.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace starlap {

class TiltCalibration {
public:
    static constexpr const char* kPrefsKey = "TiltZero";
    // A reading this far from 1 g is no still hold (no sensor yet, or a shake): it cannot be a zero.
    static constexpr float kLeastGravity = 0.5f;
    static constexpr float kMostGravity = 1.5f;

    // The acceleration as tilt steering reads it.
    static glm::vec3 Apply(const glm::vec3& acceleration);
    // Takes `now` as the new zero and stores it; false, changing nothing, when it cannot be one.
    static bool Calibrate(const glm::vec3& now);
    static bool calibrated();
    // Reads the stored zero (the boot does it); a damaged one is ignored with a warning.
    static void Reload();
    // Forgets the zero in force, for tests (the stored one stays).
    static void Reset();
};

}  // namespace starlap
