// Parabol: throws an object from one point to another on a ballistic arc, again and again: the
// object waits 0.25 s at the launch point, is turned to face the landing point and flies there
// under `gravity` at `firingAngle`, moved along its own forward and up axes each frame in scaled
// time; then the next throw starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace starlap {

class Parabol : public engine::Component {
public:
    static constexpr float kWaitAtLaunch = 0.25f;  // seconds at the launch point before each throw
    static constexpr float kDegToRad = 0.017453292f;

    engine::Ref<engine::Transform> Begin;
    engine::Ref<engine::Transform> End;
    engine::Ref<engine::Transform> Tf;  // the thrown object
    float firingAngle = 45.0f;          // degrees
    float gravity = 20.0f;              // units per second squared

    // The throw over `distance` at the given angle and gravity.
    struct Launch {
        float speed = 0.0f;
        float vx = 0.0f;  // along the ground toward the landing point
        float vy = 0.0f;  // up
        float duration = 0.0f;
    };
    static Launch LaunchFor(float distance, float firingAngleDeg, float gravity);

    void Start() override;
    int throws() const { return throws_; }

private:
    engine::Routine SimulateProjectile();
    int throws_ = 0;
};

}  // namespace starlap
