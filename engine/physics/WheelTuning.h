// Tuning of one physics wheel, in SI units: what a car asset sets and the wheel model reads.
// Kept apart from the component so the model can also run on a bare Bullet body (benchmarks).
#pragma once

namespace engine {

// Spring and damper of a wheel's suspension. The spring carries the body's share of weight by
// itself (the model adds that preload), so under a still car the wheel rests at `targetPosition`
// whatever the stiffness; the stiffness decides how far bumps and load transfer move it.
struct SuspensionSpring {
    float spring = 35000.0f;       // N/m
    float damper = 4500.0f;        // N·s/m, against the speed of compression
    float targetPosition = 0.5f;   // rest point along the travel: 0 fully extended, 1 fully compressed
};

// Grip of a tyre along one direction, as coefficients of the load on the wheel. A tyre that
// asks for more than `grip` × load starts to slide and keeps only `slideGrip` × load until the
// demand falls back under that; `stiffness` scales both (a surface or tuning factor).
struct WheelFriction {
    float grip = 1.0f;
    float slideGrip = 0.8f;
    float stiffness = 1.0f;
};

struct WheelTuning {
    float radius = 0.5f;                 // m
    float mass = 20.0f;                  // kg, for the spin of a wheel in the air
    float dampingRate = 0.25f;           // N·m·s/rad, slows a free wheel's spin
    float suspensionDistance = 0.3f;     // m of travel below the mount point
    float forceAppPointDistance = 0.0f;  // m above the contact patch where tyre forces act
    SuspensionSpring suspensionSpring;
    WheelFriction forwardFriction;
    WheelFriction sidewaysFriction;
    float motorTorque = 0.0f;  // N·m at the wheel, positive drives forward
    float brakeTorque = 0.0f;  // N·m, opposes the wheel's rolling either way
    float steerAngle = 0.0f;   // degrees about the wheel's up axis, positive turns right
};

}  // namespace engine
