// Steering from keys as an analogue axis: holding a steer key ramps the axis toward full lock
// and letting go ramps it back to the centre, so a short tap turns a little and a long press
// turns all the way (a key is all or nothing; a thumb on a stick is not). Pressing the other way
// snaps to the centre first. The pad's stick, the tilt, the bot and replays set the axis
// directly and are not ramped.
#pragma once

namespace starlap {

struct KeySteerTuning {
    float secondsToFullLock = 0.25f;  // from the centre to full lock while a steer key is held
    float secondsToCentre = 0.12f;    // from full lock back to the centre once it is let go
    bool snapOnReverse = true;        // the other key held: jump to the centre, then ramp
    float fullLock = 1.0f / 3.0f;     // the axis value the car steers fully at (it triples the axis)
};

// The axis one frame of `dt` seconds later, with `held` -1 (left), 0 or 1 (right).
float StepKeySteer(const KeySteerTuning& t, float axis, int held, float dt);

}  // namespace starlap
