// The drivable car: a rigid body on four physics wheels. Every physics step it reads the
// steering input, applies motor and brake torque and steering, adapts the body's drag to the
// speed, sets the engine sound's pitch from the speed and puts the visible wheels on the wheels'
// poses. Its trigger contacts drive the level through the in-game manager: "Start" starts the
// run clock, "coin" collects a coin, "Finish" brakes the car and ends the run, "die" blows the
// car up and ends it (the screens hear of both as run events). The throttle `v` is set from
// outside by the pedals.
//
// The showroom's cars carry this component for their paint renderer only: without an in-game
// manager the physics step does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/gameplay/Replay.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
class WheelCollider;
struct Collision;
}  // namespace engine

namespace starlap {

// What the car does at the end of a level; the designer's numbers in one place.
struct CarEndTuning {
    static constexpr float kEndBrakeTorque = 3000.0f;    // currentBreakingForce once the level ends
    static constexpr float kFinishBrakeTorque = 1500.0f;  // applied once on the finish line
    static constexpr float kFinishDrag = 1.0f;
    static constexpr float kCrashDrag = 5.0f;
    static constexpr float kCoastDrag = 0.05f;
    static constexpr float kThrottleForDrag = 0.5f;       // above this throttle, drag grows with speed
    static constexpr float kKphPerDrag = 60.0f;           // drag = dragAmount + KPH / 60
    static constexpr float kSteerInputGain = 3.0f;        // axis or tilt × 3
    static constexpr int kTiltSchemeFrom = 20;            // steeringControll 20+ steers by tilt
    static constexpr float kPitchKph = 40.0f;             // engine pitch + 1 per 40 km/h
    static constexpr float kFallenBelowY = -10.0f;        // below this height the pitch winds down
    static constexpr float kTyrePush = 500.0f;            // loose tyre push, per axis, 0 or -500
    static constexpr float kHazardSoundDelay = 1.0f;
};

class CarController : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::AudioSource> audio_engine;
    engine::Ref<engine::AudioSource> hazard_sound;
    engine::Ref<engine::GameObject> obj_denPhanh;
    engine::Ref<engine::MeshRenderer> _render;
    int indexMatCar = 0;
    engine::Ref<engine::WheelCollider> front_leftCol, front_rightCol, back_leftCol, back_rightCol;
    engine::Ref<engine::Transform> frontLeft, frontRight, backLeft, backRight;
    float maxSpeed = 5.0f;
    float breakingForce = 600.0f;
    float currentBreakingForce = 0.0f;
    float _steerAngle = 30.0f;
    float _motorForce = 500.0f;
    std::vector<engine::Ref<engine::Collider>> tireColliders;
    std::vector<engine::Ref<engine::Rigidbody>> tirerbs;
    float steerAngle = 0.0f;
    float h = 0.0f;
    float v = 0.0f;
    float dragAmount = 0.1f;

    // The car's own setup: its centre of mass in the body's frame, from the car's data.
    glm::vec3 centerOfMass{0.0f};
    int carType = 0;

    // Sees, and may replace, the inputs of each physics step before the car uses them: the
    // replay tape records or plays back through it. Also called once the level has ended.
    std::function<void(StepInput&)> stepTap;

    float KPH() const { return KPH_; }
    // True once the car hit a hazard (the level ended in a crash).
    bool crashed() const { return crashed_; }

    // The run was left (replay or home from a menu): the car stops where it stands, silent, and
    // meets no trigger any more.
    void Freeze();
    bool frozen() const { return frozen_; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ReadSteering(const StepInput& in);
    void SetBrakes(float torque);
    void SetMotor(float torque);
    void UpdateDragAndSpeed();
    void UpdateEnginePitch(float dt);
    void Steer();
    void PlaceWheelModels();
    void FadeEngine(float dt);

    void ReachFinish();
    void HitHazard();
    void CollectCoin(engine::Collider& coin);
    void ReleaseTyres();

    float KPH_ = 0.0f;
    float currentForce_ = 0.0f;
    bool crashed_ = false;
    bool frozen_ = false;
};

}  // namespace starlap
