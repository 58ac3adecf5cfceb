/*
 * Drives the current car along the level's route through a steering axis source and the manager's
 * pedal calls. Each physics step finds the nearest route point, steers toward one farther ahead,
 * and picks a pedal by comparing forward speed with the planned speed. A car that stays slow under
 * power backs off for a while. The route index, pedal and timers carry over between steps, and a
 * restart event clears them.
 */
#include "game/gameplay/CarBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelRoute.h"
#include "game/gameplay/RunEvents.h"

#include <algorithm>
#include <cmath>

namespace starlap {

namespace {

using B = BotTuning;

float DistanceSq(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    // Height counts half: a point 4 m above is as far as one 2 m to the side.
    return d.x * d.x + d.z * d.z + d.y * d.y * 0.25f;
}

}  // namespace

void CarBot::Press(Pedal p) {
    if (p == pedal_) return;
    // The manager is dereferenced without a test, so it must exist whenever the pedal changes;
    // FixedUpdate checks that first. The held pedal is ended before the next one starts.
    auto& gm = *IngameManager::ins;
    if (pedal_ == Pedal::Up) gm.EndDragCarAccelerator_up();
    if (pedal_ == Pedal::Down) gm.EndDragCarAccelerator_down();
    if (p == Pedal::Up) gm.StartDragCarAccelerator_up();
    if (p == Pedal::Down) gm.StartDragCarAccelerator_down();
    pedal_ = p;
}

// On a grid of 1/1024 of full lock (a thirtieth of a degree of the wheels): no driver feels the
// difference, and a run's tape, which keeps every value the car reads, packs to a third of the
// size it has with the planner's raw floats.
void CarBot::Steer(float axis) {
    const float snapped = std::round(std::clamp(axis, -1.0f, 1.0f) * kSteerGrid) / kSteerGrid;
    engine::Input::SetAxisSource("Horizontal", kAxisSource, snapped);
}

void CarBot::Awake() {
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager&) {
        if (e != RunEvent::Restarted) return;
        pedal_ = Pedal::None;  // the restart's car has no pedal pressed
        // Makes the next step search the whole route instead of only ahead of the old index.
        placed_ = false;
        index_ = 0;
        slowFor_ = backOff_ = 0.0f;
    });
}

void CarBot::OnDisable() {
    Steer(0.0f);
    placed_ = false;
}

int CarBot::NearestOnRoute(Level& level, const glm::vec3& pos) {
    // The tree is built once per level and rebuilt when the level changes.
    if (!routeTree_ || treeFor_.Get() != &level) {
        routeTree_ = std::make_unique<RouteTree>(false);
        for (const RoutePoint& p : level.route) routeTree_->Add(&p);
        treeFor_ = &level;
    }
    const RoutePoint* nearest = routeTree_->FindClosest(pos);
    // The tree was given addresses inside level.route, so subtracting the start of that array
    // yields the index. Entries from the copied plan would break this.
    return nearest ? static_cast<int>(nearest - level.route.data()) : 0;
}

const std::vector<RoutePoint>& CarBot::RouteFor(Level& level, CarController& car) {
    // The plan depends on both the route and the car's tyres, so a change of either makes a new
    // one.
    if (planFor_.Get() == &level && planCar_.Get() == &car) return plan_;
    plan_ = level.route;
    const engine::WheelCollider* wheel = car.front_leftCol.Get();
    // The front left wheel's grip stands for the whole car; without that wheel the default grip is
    // used.
    PlanSpeeds(plan_, wheel ? RouteGrip::OfTyres(wheel->sidewaysFriction.grip, wheel->forwardFriction.grip) : RouteGrip{});
    planFor_ = &level;
    planCar_ = &car;
    return plan_;
}

void CarBot::FixedUpdate() {
    if (!IngameManager::ins) return;
    auto& gm = *IngameManager::ins;
    if (gm.finish || !gm.currentCar || !gm.currentLevel || gm.currentLevel->route.empty()) {
        Steer(0.0f);
        return;
    }
    CarController& car = *gm.currentCar;
    if (!car.rb) return;
    const auto& route = RouteFor(*gm.currentLevel, car);
    const auto& t = car.transform();
    const glm::vec3 pos = t.position();

    // Nearest route point, searching forward from the last one (the route never turns back).
    const int last = static_cast<int>(route.size()) - 1;
    int best = index_;
    float bestD = DistanceSq(route[static_cast<std::size_t>(index_)].position, pos);
    for (int i = index_ + 1; i <= std::min(last, index_ + B::kSearchAhead); ++i) {
        const float d = DistanceSq(route[static_cast<std::size_t>(i)].position, pos);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // bestD is a squared distance, so the limit is squared too. This whole-route search is also
    // the one way the index can move backward, apart from a restart.
    if (!placed_ || bestD > B::kLostMetres * B::kLostMetres) {
        best = NearestOnRoute(*gm.currentLevel, pos);
        placed_ = true;
    }
    index_ = best;

    const glm::vec3 velocity = car.rb->velocity();
    const float forwardSpeed = glm::dot(velocity, t.forward());
    // The faster the car goes, the farther ahead it aims, within fixed limits.
    const float look = std::clamp(B::kLookAheadMin + B::kLookAheadPerMps * std::abs(forwardSpeed), B::kLookAheadMin, B::kLookAheadMax);
    int aim = index_;
    while (aim < last && glm::length(route[static_cast<std::size_t>(aim)].position - pos) < look) ++aim;
    const glm::vec3 to = route[static_cast<std::size_t>(aim)].position - pos;
    const float x = glm::dot(to, t.right());
    const float z = glm::dot(to, t.forward());
    // The lower bound of 1 avoids dividing by zero when the car stands on the aim point.
    const float l2 = std::max(x * x + z * z, 1.0f);
    // Pure pursuit: the arc through the aim point, turned into the front wheels' angle.
    const float wheelBase = car.front_leftCol && car.back_leftCol
                                ? std::abs(car.front_leftCol->transform().localPosition.z - car.back_leftCol->transform().localPosition.z)
                                : 2.6f;
    // An aim point 2 to the right and 10 ahead with a wheelbase of 2.6 gives atan(10.4 / 104),
    // about 5.7 degrees.
    const float steerDeg = glm::degrees(std::atan(2.0f * x * wheelBase / l2));
    const float h = car._steerAngle > 0 ? steerDeg / car._steerAngle : 0.0f;
    // The car turns axis × 3 into its steering input.
    Steer(z < 0 && backOff_ <= 0 ? (x > 0 ? 1.0f : -1.0f) / 3.0f : h / 3.0f);

    // The slowest point within the next stretch sets the speed.
    float target = route[static_cast<std::size_t>(index_)].speed;
    // Looking up to three points past the current one lets the car slow down before it reaches a
    // slower point.
    for (int i = index_; i <= std::min(last, index_ + 3); ++i) target = std::min(target, route[static_cast<std::size_t>(i)].speed);
    target *= B::kSpeedFactor;

    const float dt = engine::Time::deltaTime();
    if (backOff_ > 0.0f) {
        backOff_ -= dt;
        // Replaces the axis set earlier in this step with its mirror, and the return keeps the
        // speed control from changing the pedal.
        Steer(-h / 3.0f);
        Press(Pedal::Down);
        return;
    }
    // Time counts only while the car is slow with the up pedal held; anything else resets it, so
    // coasting or braking to a halt is not taken for being stuck.
    slowFor_ = std::abs(forwardSpeed) < B::kStuckSpeed && pedal_ == Pedal::Up ? slowFor_ + dt : 0.0f;
    if (slowFor_ > B::kStuckSeconds) {
        slowFor_ = 0.0f;
        backOff_ = B::kBackOffSeconds;
        return;
    }
    // Between the two slack limits no pedal is pressed, which keeps the car from flipping between
    // power and brake around the target speed.
    if (forwardSpeed < target - B::kSpeedSlack) {
        Press(Pedal::Up);
    } else if (forwardSpeed > target + B::kBrakeSlack) {
        Press(Pedal::Down);
    } else {
        Press(Pedal::None);
    }
}

}  // namespace starlap
