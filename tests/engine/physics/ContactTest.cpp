// Contact callbacks: who hears of a new trigger or solid contact, how often, and with what; and
// what a collider switched off (or an object deactivated or destroyed) in a callback still hears.
#include "engine/physics/PhysicsTestScene.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace physics_test;

namespace {

// Runs `action` on every trigger it hears of.
class OnTrigger : public engine::Component {
public:
    std::function<void(engine::Collider&)> action;
    void OnTriggerEnter(engine::Collider& other) override { action(other); }
};

class Thrower : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("boom"); }
};

// A weightless dynamic body of two stacked boxes, gliding along -Z at `speed`.
struct Slider {
    engine::GameObject* go = nullptr;
    engine::Rigidbody* body = nullptr;
    Recorder* recorder = nullptr;
    Slider(float z, float speed) {
        go = engine::GameObject::Create("Slider", nullptr, false);
        go->tag = "Player";
        go->transform().localPosition = {0, 1, z};
        body = &go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        for (float y : {-0.3f, 0.3f}) {
            auto* part = engine::GameObject::Create("Part", &go->transform());
            part->transform().localPosition = {0, y, 0};
            part->AddComponent<engine::BoxCollider>().SetSize({1, 0.5f, 1});
        }
        recorder = &go->AddComponent<Recorder>();
        go->SetActive(true);
        body->SetVelocity({0, 0, -speed});
    }
};

}  // namespace

TEST(Contacts, CarDrivingThroughATriggerEntersItOnceOnBothSides) {
    engine::Runtime rt;
    MakeGround();
    TestCar car = MakeCar();
    auto* coin = engine::StaticGeometry::AddBox(nullptr, "Coin", {0, 1, -20}, {0, 0, 0}, {1, 1, 1}, "coin", true);
    auto& coinSide = coin->AddComponent<Recorder>();
    Steps(rt, 50);
    DriveUpTo(rt, car, 10.0f);
    car.driver->motor = 100.0f;
    Steps(rt, 150);
    ASSERT_LT(car.position().z, -30.0f);  // well past the coin
    ASSERT_EQ(car.recorder->triggers.size(), 1u);
    EXPECT_EQ(car.recorder->triggers[0].tag, "coin");
    ASSERT_EQ(coinSide.triggers.size(), 1u);
    EXPECT_EQ(coinSide.triggers[0].other, car.hull);
    EXPECT_EQ(coinSide.triggers[0].step, car.recorder->triggers[0].step);
    EXPECT_TRUE(car.recorder->collisions.empty());  // a trigger never counts as a collision
}

TEST(Contacts, SwitchedOffColliderRaisesNothing) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> off;
    };
    const Case cases[] = {
        {"collider off", [](engine::GameObject& g) { g.GetComponent<engine::Collider>()->SetEnabled(false); }},
        {"object inactive", [](engine::GameObject& g) { g.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime rt;
        auto* wall = engine::StaticGeometry::AddBox(nullptr, "Wall", {0, 1, -5}, {0, 0, 0}, {4, 4, 1}, "fence");
        auto* zone = engine::StaticGeometry::AddBox(nullptr, "Zone", {0, 1, -2}, {0, 0, 0}, {4, 4, 1}, "coin", true);
        c.off(*wall);
        c.off(*zone);
        Slider s(0, 5);
        Steps(rt, 100);
        EXPECT_LT(s.go->transform().position().z, -8.0f);  // went straight through the wall
        EXPECT_TRUE(s.recorder->triggers.empty());
        EXPECT_TRUE(s.recorder->collisions.empty());
    }
}

// The coin pickup: the first callback switches the coin off; the second part of the slider,
// entering in the same step, and the coin's own side hear nothing of it.
TEST(Contacts, ColliderSwitchedOffInACallbackGetsNoFurtherCallbacksThatStep) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> off;
    };
    const Case cases[] = {
        {"collider off", [](engine::GameObject& g) { g.GetComponent<engine::Collider>()->SetEnabled(false); }},
        {"object inactive", [](engine::GameObject& g) { g.SetActive(false); }},
        {"object destroyed", [](engine::GameObject& g) { engine::GameObject::Destroy(g); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime rt;
        Slider s(0, 5);
        auto* coin = engine::StaticGeometry::AddBox(nullptr, "Coin", {0, 1, -3}, {0, 0, 0}, {2, 3, 0.5f}, "coin", true);
        int coinHeard = 0;  // counted outside the coin, which may be destroyed
        coin->AddComponent<OnTrigger>().action = [&](engine::Collider&) { ++coinHeard; };
        int heard = 0;
        auto& pickup = s.go->AddComponent<OnTrigger>();
        pickup.action = [&](engine::Collider& other) {
            ++heard;
            c.off(other.gameObject());
        };
        Steps(rt, 100);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(s.recorder->triggers.size(), 1u);
        EXPECT_EQ(coinHeard, 0);
    }
}

TEST(Contacts, FenceCollisionIsReportedOncePerContactWithItsDetails) {
    engine::Runtime rt;
    MakeGround();
    TestCar car = MakeCar();
    auto* fence = engine::StaticGeometry::AddBox(nullptr, "Fence", {0, 1, -15}, {0, 0, 0}, {6, 2, 0.5f}, "fence");
    auto& fenceSide = fence->AddComponent<Recorder>();
    Steps(rt, 50);
    DriveUpTo(rt, car, 5.0f);
    float approach = 0.0f;
    for (int i = 0; i < 500 && car.recorder->collisions.empty(); ++i) {
        approach = car.forwardSpeed();
        Steps(rt, 1);
    }
    ASSERT_EQ(car.recorder->collisions.size(), 1u);
    const engine::Collision& hit = car.recorder->collisions[0].collision;
    EXPECT_EQ(car.recorder->collisions[0].tag, "fence");
    EXPECT_EQ(hit.gameObject, fence);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The car met the fence going along -Z: the fence, relative to the car, came at +Z.
    EXPECT_NEAR(hit.relativeVelocity.z, approach, 0.1f);
    EXPECT_NEAR(hit.point.z, -14.75f, 0.1f);  // on the fence's near face
    EXPECT_GT(hit.normal.z, 0.9f);            // from the fence toward the car
    ASSERT_EQ(fenceSide.collisions.size(), 1u);
    EXPECT_EQ(fenceSide.collisions[0].collision.rigidbody, car.body);
    EXPECT_NEAR(fenceSide.collisions[0].collision.relativeVelocity.z, -hit.relativeVelocity.z, 1e-4f);

    // Pressed against the fence for seconds: still the same contact. (The impact itself may
    // bounce the car off a few centimetres first; coming back is a new contact.)
    car.driver->motor = 300.0f;
    Steps(rt, 100);
    const std::size_t pressed = car.recorder->collisions.size();
    Steps(rt, 150);
    EXPECT_EQ(car.recorder->collisions.size(), pressed);
    EXPECT_EQ(fenceSide.collisions.size(), pressed);

    // Back off, then hit it again: a new contact.
    car.driver->motor = -550.0f;
    Steps(rt, 50);
    ASSERT_GT(car.position().z, -12.0f);
    car.driver->motor = 550.0f;
    Steps(rt, 200);
    EXPECT_GT(car.recorder->collisions.size(), pressed);
    EXPECT_EQ(fenceSide.collisions.size(), car.recorder->collisions.size());
}

TEST(Contacts, KinematicMoverTouchesTriggersAndABodyTriggerSeesStaticGeometry) {
    engine::Runtime rt;
    auto* zone = engine::StaticGeometry::AddBox(nullptr, "Zone", {0, 0, -5}, {0, 0, 0}, {2, 2, 2}, "Finish", true);
    auto& zoneSide = zone->AddComponent<Recorder>();
    engine::StaticGeometry::AddBox(nullptr, "Wall", {0, 0, -10}, {0, 0, 0}, {2, 2, 1}, "fence");

    auto* mover = engine::GameObject::Create("Mover", nullptr, false);
    auto& body = mover->AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    mover->AddComponent<engine::BoxCollider>();
    auto* sensor = engine::GameObject::Create("Sensor", &mover->transform());
    auto& sensorBox = sensor->AddComponent<engine::SphereCollider>();
    sensorBox.SetTrigger(true);
    sensorBox.SetRadius(0.5f);
    auto& moverSide = mover->AddComponent<Recorder>();
    mover->SetActive(true);
    for (int i = 0; i < 300; ++i) {
        mover->transform().localPosition.z -= 0.05f;  // moved by game code, 2.5 m/s
        Steps(rt, 1);
    }
    // The mover's box entered the finish zone; its sensor did not meet the zone (triggers do not
    // meet triggers) but did meet the wall, which the kinematic box itself passes through.
    ASSERT_EQ(zoneSide.triggers.size(), 1u);
    EXPECT_EQ(zoneSide.triggers[0].other, mover->GetComponent<engine::BoxCollider>());
    ASSERT_EQ(moverSide.triggers.size(), 2u);
    EXPECT_EQ(moverSide.triggers[0].tag, "Finish");
    EXPECT_EQ(moverSide.triggers[1].tag, "fence");
    EXPECT_TRUE(moverSide.collisions.empty());
    EXPECT_NEAR(body.velocity().z, -2.5f, 1e-3f);  // derived from the moves
}

TEST(Contacts, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    engine::Runtime rt;
    Slider s(0, 5);
    auto* coin = engine::StaticGeometry::AddBox(nullptr, "Coin", {0, 1, -3}, {0, 0, 0}, {2, 3, 0.5f}, "coin", true);
    auto& coinSide = coin->AddComponent<Recorder>();
    s.go->AddComponent<Thrower>();
    Steps(rt, 100);
    EXPECT_TRUE(engine::Log::Contains("OnTriggerEnter of a component on 'Slider' failed: boom"));
    // Each of the slider's two parts is its own contact with the coin.
    EXPECT_EQ(s.recorder->triggers.size(), 2u);
    EXPECT_EQ(coinSide.triggers.size(), 2u);
}
