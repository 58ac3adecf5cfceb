// The bot: drives the current car along the level's route through the same inputs a player
// has: it presses and releases the pedals through the in-game manager's handlers and feeds the
// input axis "Horizontal". Steering aims at a point ahead on the route (pure pursuit); the pedals
// keep the route's speed, the reverse pedal doing the braking as a player's thumb would.
#pragma once

#include "engine/core/Component.h"

namespace starlap {

struct BotTuning {
    static constexpr float kLookAheadMin = 5.0f;    // m
    static constexpr float kLookAheadPerMps = 0.55f;
    static constexpr float kLookAheadMax = 13.0f;
    static constexpr float kSpeedSlack = 0.6f;      // m/s under the target before the throttle goes on
    static constexpr float kBrakeSlack = 1.5f;      // m/s over it before the reverse pedal brakes
    static constexpr float kSpeedFactor = 1.0f;     // share of the route's speed the bot aims for
    static constexpr float kStuckSeconds = 2.5f;    // slower than kStuckSpeed this long: back off
    static constexpr float kStuckSpeed = 0.6f;
    static constexpr float kBackOffSeconds = 1.2f;
    static constexpr int kSearchAhead = 30;         // route points searched beyond the last nearest
};

class CarBot : public engine::Component {
public:
    static constexpr const char* kAxisSource = "bot";

    void FixedUpdate() override;
    void OnDisable() override;

    int routeIndex() const { return index_; }

private:
    enum class Pedal { None, Up, Down };
    void Press(Pedal p);
    void Steer(float axis);

    int index_ = 0;
    Pedal pedal_ = Pedal::None;
    float slowFor_ = 0.0f;
    float backOff_ = 0.0f;
};

}  // namespace starlap
