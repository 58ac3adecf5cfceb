// The bot: drives the current car along the level's route through the same inputs a player
// has: it presses and releases the pedals through the in-game manager's handlers and feeds the
// input axis "Horizontal". Steering aims at a point ahead on the route (pure pursuit); the pedals
// keep the route's speed, the reverse pedal doing the braking as a player's thumb would. The
// speeds are planned for the car it drives: bends as fast and braking as late as its tyres allow.
// At a restart of the level it starts over from the start line, with its thumbs off the pedals.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/Level.h"
#include "game/util/KdTree.h"

#include <memory>
#include <vector>

namespace starlap {

class CarController;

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
    static constexpr float kLostMetres = 12.0f;     // farther than this from the nearest point ahead: look everywhere
};

class CarBot : public engine::Component {
public:
    static constexpr const char* kAxisSource = "bot";
    static constexpr float kSteerGrid = 1024.0f;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    int routeIndex() const { return index_; }

private:
    struct RoutePointAt {
        glm::vec3 operator()(const RoutePoint* p) const { return p->position; }
    };
    using RouteTree = KdTree<const RoutePoint, RoutePointAt>;
    // The route point nearest `pos` anywhere on the route: where a bot switched on mid-run, or a
    // car moved by hand, finds its place.
    int NearestOnRoute(Level& level, const glm::vec3& pos);
    // The level's route with the speeds planned for `car`'s tyres.
    const std::vector<RoutePoint>& RouteFor(Level& level, CarController& car);

    enum class Pedal { None, Up, Down };
    void Press(Pedal p);
    void Steer(float axis);

    int index_ = 0;
    bool placed_ = false;
    std::unique_ptr<RouteTree> routeTree_;
    engine::Ref<Level> treeFor_;
    std::vector<RoutePoint> plan_;
    engine::Ref<Level> planFor_;
    engine::Ref<CarController> planCar_;
    Pedal pedal_ = Pedal::None;
    float slowFor_ = 0.0f;
    float backOff_ = 0.0f;
};

}  // namespace starlap
