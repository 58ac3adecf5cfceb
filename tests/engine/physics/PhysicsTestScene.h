// Shared pieces of the physics tests: a flat ground, a small four-wheeled test car, a driver
// component that feeds the wheels every fixed step (as the game's car controller does), and a
// recorder of contact callbacks.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/physics/WheelCollider.h"

#include <array>
#include <string>
#include <vector>

namespace physics_test {

constexpr float kDt = 0.02f;
constexpr float kCarMass = 1200.0f;
constexpr float kWheelRadius = 0.35f;
constexpr float kWheelBase = 2.5f;
constexpr float kRestHeight = 0.5f;  // root height of the car at rest on flat ground (y = 0)

// Top of the ground at y = 0, 400 m across.
inline engine::GameObject* MakeGround() {
    return engine::StaticGeometry::AddBox(nullptr, "Ground", {0, -0.5f, 0}, {0, 0, 0}, {400, 1, 400}, "Ground");
}

// Sets the inputs of all four wheels every fixed step; steering goes to the front pair.
class Driver : public engine::Component {
public:
    std::array<engine::WheelCollider*, 4> wheels{};  // front left, front right, back left, back right
    float motor = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    void FixedUpdate() override {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->motorTorque = motor;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
        }
    }
};

class Recorder : public engine::Component {
public:
    struct Entry {
        std::string tag;
        engine::Collider* other = nullptr;
        engine::Collision collision;
        std::int64_t step = 0;
    };
    std::vector<Entry> triggers;
    std::vector<Entry> collisions;
    void OnTriggerEnter(engine::Collider& other) override {
        triggers.push_back({other.gameObject().tag, &other, {}, engine::PhysicsSystem::Get().stepCount()});
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back({c.gameObject->tag, c.collider, c, engine::PhysicsSystem::Get().stepCount()});
    }
};

struct TestCar {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* hull = nullptr;
    Driver* driver = nullptr;
    Recorder* recorder = nullptr;
    std::array<engine::WheelCollider*, 4> wheels{};

    float forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
    glm::vec3 position() const { return root->transform().position(); }
};

// 1200 kg, hull 1.8 x 0.6 x 4 m, wheels of radius 0.35 m at x = ±0.8, z = ±1.25, springs of
// 35 kN/m with 4.5 kN·s/m damping, 0.3 m of travel, rest halfway. Facing -Z at `position`.
inline TestCar MakeCar(const glm::vec3& position = {0, kRestHeight, 0}, float yawDegrees = 0.0f) {
    TestCar car;
    car.root = engine::GameObject::Create("Car", nullptr, false);
    car.root->tag = "Player";
    car.root->transform().localPosition = position;
    car.root->transform().SetLocalEulerAngles({0, yawDegrees, 0});
    car.body = &car.root->AddComponent<engine::Rigidbody>();
    car.body->SetMass(kCarMass);
    engine::GameObject* hull = engine::GameObject::Create("Hull", &car.root->transform());
    hull->transform().localPosition = {0, 0.25f, 0};
    car.hull = &hull->AddComponent<engine::BoxCollider>();
    car.hull->SetSize({1.8f, 0.6f, 4.0f});
    const glm::vec3 mounts[4] = {{-0.8f, 0, -1.25f}, {0.8f, 0, -1.25f}, {-0.8f, 0, 1.25f}, {0.8f, 0, 1.25f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelBL", "WheelBR"};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* w = engine::GameObject::Create(names[i], &car.root->transform());
        w->transform().localPosition = mounts[i];
        auto& wheel = w->AddComponent<engine::WheelCollider>();
        wheel.radius = kWheelRadius;
        car.wheels[static_cast<std::size_t>(i)] = &wheel;
    }
    car.driver = &car.root->AddComponent<Driver>();
    car.driver->wheels = car.wheels;
    car.recorder = &car.root->AddComponent<Recorder>();
    car.root->SetActive(true);
    return car;
}

// Runs whole fixed steps (one per frame).
inline void Steps(engine::Runtime& rt, int count) { rt.RunFrames(count, kDt); }

// Runs until the car's forward speed reaches `speed` (m/s) under full throttle, then releases it.
inline void DriveUpTo(engine::Runtime& rt, TestCar& car, float speed) {
    car.driver->motor = 550.0f;
    for (int i = 0; i < 2000 && car.forwardSpeed() < speed; ++i) Steps(rt, 1);
    car.driver->motor = 0.0f;
}

}  // namespace physics_test
