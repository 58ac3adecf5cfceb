// The test car on flat ground: throttle, brakes, steering, suspension rest, and the wheel rays'
// blind spots (triggers) and off switch. Expected figures come from closed forms: drive force
// 4 × T / r on 1200 kg, brake deceleration min(4 × T / (r × m), grip × g).
#include "engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace physics_test;

namespace {

constexpr float kG = 9.81f;
constexpr float kSlideGrip = 0.8f;  // default WheelFriction::slideGrip

struct Settled {
    engine::Runtime rt;
    TestCar car;
    Settled() {
        MakeGround();
        car = MakeCar();
        Steps(rt, 50);  // 1 s to settle on the springs
    }
};

// Speed after `steps` of constant acceleration `a` with drag d applied before each push.
float ExpectedSpeed(float a, float drag, int steps) {
    const float q = 1.0f - drag * kDt;
    float v = 0.0f;
    for (int i = 0; i < steps; ++i) v = v * q + a * kDt;
    return v;
}

}  // namespace

TEST(CarDriving, SettlesAtTheSuspensionTargetAndWheelPosesSitOnTheGround) {
    Settled s;
    // Spring preload carries the weight: the wheels rest halfway along their 0.3 m of travel.
    EXPECT_NEAR(s.car.position().y, kRestHeight, 0.01f);
    for (auto* w : s.car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->sprungMass(), kCarMass / 4, 1e-3f);
        engine::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kCarMass / 4 * kG, kCarMass / 4 * kG * 0.05f);
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
        glm::vec3 pos;
        glm::quat rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, kWheelRadius, 0.01f);
    }
    EXPECT_LT(glm::length(s.car.body->velocity()), 0.05f);
}

// Throttle ±550 N·m on four wheels for 5 s with the coasting drag 0.05: ±23.2 m/s (83 km/h),
// about what a small car reaches from rest in 5 s.
TEST(CarDriving, MotorTorqueDrivesAlongForwardAndReverses) {
    const float a = 4 * 550.0f / (kWheelRadius * kCarMass);
    const float expected = ExpectedSpeed(a, 0.05f, 250);
    for (float torque : {550.0f, -550.0f}) {
        SCOPED_TRACE(torque);
        Settled s;
        const glm::vec3 start = s.car.position();
        s.car.body->SetDrag(0.05f);
        s.car.driver->motor = torque;
        Steps(s.rt, 250);
        const float sign = torque > 0 ? 1.0f : -1.0f;
        EXPECT_NEAR(s.car.forwardSpeed(), sign * expected, expected * 0.04f);
        // Straight along -Z (forward) or +Z, without drifting sideways or turning (the nose
        // may pitch as the load moves between the axles).
        const glm::vec3 moved = s.car.position() - start;
        EXPECT_LT(sign * moved.z, -40.0f);
        EXPECT_NEAR(moved.x, 0.0f, 0.05f);
        const glm::vec3 heading = s.car.root->transform().forward();
        EXPECT_NEAR(heading.x, 0.0f, 1e-3f);
        EXPECT_NEAR(s.car.position().y, kRestHeight, 0.03f);
        // The wheels roll with the ground.
        for (auto* w : s.car.wheels) EXPECT_NEAR(w->rpm(), s.car.forwardSpeed() / kWheelRadius * 60 / 6.2831853f, 1.0f);
    }
}

TEST(CarDriving, ReleasedThrottleCoastsUnderDragOnly) {
    Settled s;
    DriveUpTo(s.rt, s.car, 20.0f);
    const float v0 = s.car.forwardSpeed();
    s.car.body->SetDrag(0.05f);
    Steps(s.rt, 250);
    // Drag alone: v0 × (1 - 0.05 × 0.02)^250; the free wheels' damping takes a little more.
    const float dragOnly = v0 * std::pow(1.0f - 0.05f * kDt, 250.0f);
    EXPECT_LT(s.car.forwardSpeed(), dragOnly + 0.01f);
    EXPECT_GT(s.car.forwardSpeed(), dragOnly * 0.95f);
}

TEST(CarDriving, BrakeTorqueStopsWithinTorqueOrGripLimitedDistance) {
    struct Case {
        float first, then;  // brake torque for the first second, then for the rest
        float deceleration;
    };
    const float gripLimited = kSlideGrip * kG;  // locked-up tyres slide on their slide grip
    const Case cases[] = {
        {300, 300, 4 * 300 / (kWheelRadius * kCarMass)},  // weaker than the tyres: 2.86 m/s²
        {1500, 1500, gripLimited},
        {3000, 3000, gripLimited},
        {1500, 3000, gripLimited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Settled s;
        DriveUpTo(s.rt, s.car, 20.0f);
        const float v0 = s.car.forwardSpeed();
        const glm::vec3 start = s.car.position();
        s.car.driver->brake = c.first;
        int steps = 0;
        for (; steps < 1500 && s.car.forwardSpeed() > 0.05f; ++steps) {
            if (steps == 50) s.car.driver->brake = c.then;
            Steps(s.rt, 1);
        }
        const float distance = glm::length(s.car.position() - start);
        const float expected = v0 * v0 / (2 * c.deceleration);
        EXPECT_NEAR(distance, expected, expected * 0.1f);
        EXPECT_NEAR(steps * kDt, v0 / c.deceleration, v0 / c.deceleration * 0.1f);
        // Held on the brakes it stays put.
        const glm::vec3 stopped = s.car.position();
        Steps(s.rt, 100);
        EXPECT_LT(glm::length(s.car.position() - stopped), 0.05f);
    }
}

// Both front wheels at 30° (no Ackermann geometry, as the game's cars steer) fight each other a
// little, so the circle is somewhat wider than the bicycle figure wheelbase / tan 30° = 4.3 m.
TEST(CarDriving, SteeredFrontPairTurnsRightOnACircleAndTheWheelModelsTurnWithIt) {
    Settled s;
    DriveUpTo(s.rt, s.car, 4.0f);
    s.car.driver->motor = 100.0f;
    s.car.driver->steer = 30.0f;
    Steps(s.rt, 25);
    const float yawRate = s.car.body->angularVelocity().y;
    EXPECT_LT(yawRate, 0.0f);  // clockwise seen from above: a right turn
    const glm::vec3 v = s.car.body->velocity();
    const float radius = glm::length(v) / -yawRate;
    EXPECT_GT(radius, kWheelBase / std::tan(glm::radians(30.0f)));
    EXPECT_LT(radius, 6.0f);

    // The visible wheels, seen in the car's frame: the front axle is turned 30° so that the
    // wheel points right of the car (spin turns about the axle, so it leaves the axle alone).
    const glm::quat toCar = glm::inverse(s.car.root->transform().rotation());
    glm::vec3 pos;
    glm::quat rot;
    s.car.wheels[0]->GetWorldPose(pos, rot);
    const glm::vec3 frontAxle = toCar * (rot * glm::vec3(1, 0, 0));
    EXPECT_NEAR(frontAxle.x, std::cos(glm::radians(30.0f)), 0.01f);
    EXPECT_NEAR(frontAxle.z, 0.5f, 0.01f);
    s.car.wheels[2]->GetWorldPose(pos, rot);
    EXPECT_NEAR((toCar * (rot * glm::vec3(1, 0, 0))).x, 1.0f, 1e-3f);

    // One whole turn keeps to the circle around the centre on the car's right.
    const glm::vec3 toRight = glm::normalize(glm::cross(v, glm::vec3(0, 1, 0)));
    const glm::vec3 centre = s.car.body->worldCenterOfMass() + toRight * radius;
    float heading = 0.0f;
    float worst = 0.0f;
    while (heading < 6.2831853f) {
        Steps(s.rt, 1);
        heading -= s.car.body->angularVelocity().y * kDt;
        const glm::vec3 d = s.car.body->worldCenterOfMass() - centre;
        worst = std::max(worst, std::fabs(glm::length(glm::vec2(d.x, d.z)) - radius));
    }
    EXPECT_LT(worst, 0.3f);
}

TEST(CarDriving, ParkedCarNeverFallsAsleepAndAnswersTheThrottle) {
    Settled s;
    Steps(s.rt, 250);
    EXPECT_FALSE(s.car.body->IsSleeping());
    s.car.driver->motor = 550.0f;
    Steps(s.rt, 50);
    EXPECT_GT(s.car.forwardSpeed(), 4.0f);
}

TEST(CarDriving, WheelRaysLookThroughTriggers) {
    Settled s;
    // A trigger slab around the wheels' rays but below the hull.
    engine::StaticGeometry::AddBox(nullptr, "Zone", {0, 0.05f, 0}, {0, 0, 0}, {10, 0.3f, 10}, "Zone", true);
    Steps(s.rt, 50);
    EXPECT_NEAR(s.car.position().y, kRestHeight, 0.01f);
    for (auto* w : s.car.wheels) {
        engine::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    }
}

TEST(CarDriving, SwitchedOffWheelsDropTheBodyOntoItsHull) {
    Settled s;
    for (auto* w : s.car.wheels) w->SetEnabled(false);
    Steps(s.rt, 100);
    // The hull's bottom is 0.05 m below the car's origin.
    EXPECT_NEAR(s.car.position().y, 0.05f, 0.02f);
    glm::vec3 pos;
    glm::quat rot;
    s.car.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_FALSE(s.car.wheels[0]->isGrounded() && s.car.wheels[0]->inWorld());
    for (auto* w : s.car.wheels) w->SetEnabled(true);
    Steps(s.rt, 100);
    EXPECT_NEAR(s.car.position().y, kRestHeight, 0.02f);
}
