// A game pad's answer to a rough run: a rumble when the car blows up (a hazard, the sea) and when
// it lands hard after a jump or a drop, stronger the harder it lands, while the player's vibration
// setting (`isVibrate` in the record) is on. It asks engine::Gamepads, so without a pad that has
// motors (and always headless) it asks nothing of anyone. It sits on the in-game manager's object;
// the numbers are data (`padRumble` in assets/config/gameplay.json).
#pragma once

#include "engine/core/Component.h"

namespace starlap {

struct RumbleTuning {
    struct Pulse {
        float low = 0.0f, high = 0.0f;  // the heavy and the light motor, 0..1
        float seconds = 0.0f;
    };
    Pulse crash{1.0f, 0.8f, 0.6f};
    Pulse landing{0.8f, 0.5f, 0.3f};  // at `landingFull`; a softer hard landing scales it down
    float landingFrom = 3.5f;         // m/s downward at touchdown (a fall of 0.6 m): softer does not rumble
    float landingFull = 8.0f;         // m/s downward (a fall of 3.3 m) that gives the whole landing pulse
    float airborneFor = 0.25f;        // s with no wheel on the ground before a touchdown is a landing
                                      // (longer than the drop onto the road at the start of a level)
    float weakest = 0.35f;            // share of the landing pulse that the softest hard landing gets

    // What a landing at `speed` m/s downward asks of the motors (strengths 0: nothing).
    Pulse Landing(float speed) const;
};

class PadRumble : public engine::Component {
public:
    RumbleTuning tuning;

    void Awake() override;
    void FixedUpdate() override;

private:
    float airborne_ = 0.0f;   // seconds the car has had no wheel on the ground
    float fallSpeed_ = 0.0f;  // its downward speed on the last step in the air
};

}  // namespace starlap
