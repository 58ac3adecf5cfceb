// Rigid bodies: engine-style drag, forces by mode, run-time switches (kinematic, gravity) as a
// crash uses them on loose tyres, kinematic movers, centre of mass, compound shapes and the
// Transform as the body's pose.
#include "engine/physics/PhysicsTestScene.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace physics_test;

namespace {

engine::Rigidbody& MakeBall(const glm::vec3& at, float mass = 1.0f, bool gravity = true) {
    auto* go = engine::GameObject::Create("Ball", nullptr, false);
    go->transform().localPosition = at;
    auto& body = go->AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    go->AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    go->SetActive(true);
    return body;
}

}  // namespace

TEST(Rigidbody, DragScalesVelocityByOneMinusDragTimesDtEachStep) {
    struct Case {
        float drag;
        int steps;
        float expected;  // from 10 m/s
    };
    const Case cases[] = {
        {0.0f, 50, 10.0f},
        {0.05f, 50, 10.0f * std::pow(1.0f - 0.05f * kDt, 50.0f)},  // 9.51: coasting barely slows
        {1.0f, 50, 10.0f * std::pow(1.0f - 1.0f * kDt, 50.0f)},    // 3.64, where Bullet's own damping gives 0
        {5.0f, 10, 10.0f * std::pow(1.0f - 5.0f * kDt, 10.0f)},    // 3.49 after 0.2 s: stops quickly
        {60.0f, 1, 0.0f},                                          // 1 - 60 × 0.02 < 0: stopped dead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        engine::Runtime rt;
        auto& ball = MakeBall({0, 0, 0}, 1.0f, false);
        ball.SetDrag(c.drag);
        ball.SetVelocity({0, 0, -10});
        Steps(rt, c.steps);
        EXPECT_NEAR(ball.velocity().z, -c.expected, 1e-3f);
        EXPECT_NEAR(ball.speed(), c.expected, 1e-3f);
    }
}

TEST(Rigidbody, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        engine::ForceMode mode;
        float amount;
        float afterCall, afterStep;  // velocity right after the call, and after the next step
    };
    const float mass = 2.0f;
    const Case cases[] = {
        {engine::ForceMode::Force, 100.0f, 0.0f, 100.0f * kDt / mass},  // N over one step
        {engine::ForceMode::Acceleration, 5.0f, 0.0f, 5.0f * kDt},
        {engine::ForceMode::Impulse, 10.0f, 10.0f / mass, 10.0f / mass},  // N·s, at once
        {engine::ForceMode::VelocityChange, 3.0f, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        engine::Runtime rt;
        auto& ball = MakeBall({0, 0, 0}, mass, false);
        ball.AddForce({c.amount, 0, 0}, c.mode);
        EXPECT_NEAR(ball.velocity().x, c.afterCall, 1e-5f);
        Steps(rt, 1);
        EXPECT_NEAR(ball.velocity().x, c.afterStep, 1e-5f);
        Steps(rt, 5);  // a force lasts one step only
        EXPECT_NEAR(ball.velocity().x, c.afterStep, 1e-5f);
    }
}

// The crash: a loose tyre rides on the car as a kinematic body without gravity, then is let go
// with gravity and a push for one step.
TEST(Rigidbody, LooseBodyReleasedAtRunTimeFallsWithItsPush) {
    engine::Runtime rt;
    auto* carRoot = engine::GameObject::Create("Car");
    auto* tyre = engine::GameObject::Create("Tyre", &carRoot->transform(), false);
    tyre->transform().localPosition = {1, 5, 0};
    auto& body = tyre->AddComponent<engine::Rigidbody>();
    body.SetMass(20.0f);
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& shape = tyre->AddComponent<engine::SphereCollider>();
    shape.SetEnabled(false);
    tyre->SetActive(true);

    for (int i = 0; i < 25; ++i) {
        carRoot->transform().localPosition.z -= 0.1f;  // the car drives on; the tyre goes along
        Steps(rt, 1);
    }
    EXPECT_NEAR(tyre->transform().position().z, -2.5f, 1e-4f);
    EXPECT_NEAR(tyre->transform().position().y, 5.0f, 1e-4f);
    EXPECT_FALSE(shape.inWorld());

    shape.SetEnabled(true);
    body.SetKinematic(false);
    body.SetUseGravity(true);
    body.AddForce({-500, 0, 0});
    const glm::vec3 released = tyre->transform().position();
    const float carried = body.velocity().z;  // the speed it had riding along
    EXPECT_NEAR(carried, -5.0f, 1e-3f);
    Steps(rt, 25);
    // Now it lives in world space: the car moving on no longer carries it.
    carRoot->transform().localPosition.z -= 3.0f;
    Steps(rt, 25);
    const glm::vec3 p = tyre->transform().position();
    const float t = 50 * kDt;
    EXPECT_NEAR(p.x - released.x, -500.0f * kDt / 20.0f * t, 0.02f);  // 0.5 m/s from one step
    EXPECT_NEAR(p.z - released.z, carried * t, 0.02f);
    EXPECT_NEAR(p.y - released.y, -0.5f * 9.81f * t * t, 0.15f);
}

TEST(Rigidbody, KinematicMoverFollowsItsTransformAndPushesDynamicBodies) {
    engine::Runtime rt;
    MakeGround();
    auto* box = engine::GameObject::Create("Box", nullptr, false);
    box->transform().localPosition = {0, 0.5f, 0};
    box->AddComponent<engine::Rigidbody>().SetMass(5.0f);
    box->AddComponent<engine::BoxCollider>();
    box->SetActive(true);
    auto* paddle = engine::GameObject::Create("Paddle", nullptr, false);
    paddle->transform().localPosition = {-2, 0.6f, 0};
    paddle->AddComponent<engine::Rigidbody>().SetKinematic(true);
    paddle->AddComponent<engine::BoxCollider>().SetSize({0.5f, 1, 2});
    paddle->SetActive(true);
    Steps(rt, 10);
    for (int i = 0; i < 100; ++i) {
        paddle->transform().localPosition.x += 0.04f;  // 2 m/s
        Steps(rt, 1);
    }
    EXPECT_NEAR(paddle->transform().position().x, 2.0f, 1e-4f);  // untouched by the push back
    EXPECT_GT(box->transform().position().x, 2.2f);               // shoved ahead of it
}

TEST(Rigidbody, CentreOfMassSetInTheBodysFrameMovesWhereItBalances) {
    for (float offset : {0.0f, 0.8f}) {
        SCOPED_TRACE(offset);
        engine::Runtime rt;
        MakeGround();
        auto* go = engine::GameObject::Create("Crate", nullptr, false);
        go->transform().localPosition = {0, 0.5f, 0};
        auto& body = go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::BoxCollider>();
        go->SetActive(true);
        Steps(rt, 5);
        EXPECT_NEAR(body.centerOfMass().y, 0.0f, 1e-5f);  // from the shape until set
        body.SetCenterOfMass({offset, 0, 0});
        Steps(rt, 1);
        EXPECT_NEAR(go->transform().position().x, 0.0f, 0.01f);  // setting it moves nothing
        Steps(rt, 100);
        // Balanced over its middle the crate stands; balanced beyond its +X edge it tips over
        // that edge and comes to lie on its +X face.
        const glm::vec3 up = go->transform().up();
        if (offset == 0.0f) {
            EXPECT_NEAR(up.y, 1.0f, 1e-3f);
        } else {
            EXPECT_GT(up.x, 0.98f);
            EXPECT_GT(go->transform().position().x, 0.2f);
        }
    }
}

TEST(Rigidbody, ChildCollidersFormTheBodysShape) {
    engine::Runtime rt;
    MakeGround();
    auto* root = engine::GameObject::Create("Stilt", nullptr, false);
    root->transform().localPosition = {0, 3, 0};
    auto& body = root->AddComponent<engine::Rigidbody>();
    auto* foot = engine::GameObject::Create("Foot", &root->transform());
    foot->transform().localPosition = {0, -1, 0};
    foot->transform().localScale = {2, 1, 2};
    auto& footBox = foot->AddComponent<engine::BoxCollider>();
    root->SetActive(true);
    Steps(rt, 150);
    EXPECT_EQ(footBox.attachedRigidbody(), &body);
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.02f);  // the foot's bottom on the ground
    EXPECT_NEAR(body.centerOfMass().y, -1.0f, 1e-5f);

    // Without its Rigidbody the foot stays behind as static geometry: a ball lands on it.
    engine::GameObject::Destroy(&body);
    Steps(rt, 1);
    EXPECT_EQ(footBox.attachedRigidbody(), nullptr);
    EXPECT_TRUE(footBox.inWorld());
    auto& ball = MakeBall({0, 4, 0});
    Steps(rt, 150);
    EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.02f);
}

TEST(Rigidbody, SettingTheTransformTeleportsADynamicBody) {
    engine::Runtime rt;
    auto& ball = MakeBall({0, 0, 0}, 1.0f, false);
    ball.SetVelocity({1, 0, 0});
    Steps(rt, 10);
    ball.transform().SetPosition({50, 0, 0});
    Steps(rt, 10);
    EXPECT_NEAR(ball.transform().position().x, 50.0f + 10 * kDt, 1e-4f);
    EXPECT_NEAR(ball.velocity().x, 1.0f, 1e-5f);
}

TEST(Rigidbody, UnusableInputIsReportedAndReplaced) {
    engine::Runtime rt;
    auto& ball = MakeBall({0, 0, 0}, 1.0f, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ball.SetMass(-3.0f);
    EXPECT_TRUE(engine::Log::Contains("mass -3 cannot be used"));
    EXPECT_GT(ball.mass(), 0.0f);
    ball.AddForce({nan, 0, 0});
    ball.SetVelocity({nan, 1, 0});
    ball.SetCenterOfMass({0, nan, 0});
    Steps(rt, 5);
    EXPECT_TRUE(engine::Log::Contains("force is not a number"));
    EXPECT_TRUE(std::isfinite(ball.transform().position().x));
    EXPECT_EQ(ball.velocity(), glm::vec3(0.0f));
}

// Deactivating, reactivating and destroying objects, and moving static geometry by hand.
TEST(Rigidbody, ObjectsLeaveAndRejoinTheWorldWithTheirObjects) {
    engine::Runtime rt;
    auto* ground = MakeGround();
    auto& ball = MakeBall({0, 0.5f, 0});
    auto& physics = engine::PhysicsSystem::Get();
    auto objects = [&] { return physics.world().getNumCollisionObjects(); };
    Steps(rt, 5);
    EXPECT_EQ(objects(), 2);

    ball.gameObject().SetActive(false);
    EXPECT_EQ(objects(), 1);
    ball.gameObject().SetActive(true);
    Steps(rt, 50);
    EXPECT_EQ(objects(), 2);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);  // back on the ground

    // Static geometry moved by hand takes its new place once told to.
    ground->transform().localPosition.y = -3.5f;
    ground->GetComponent<engine::Collider>()->SyncTransform();
    Steps(rt, 100);
    EXPECT_NEAR(ball.transform().position().y, -2.5f, 0.02f);

    engine::GameObject::Destroy(ball.gameObject());
    Steps(rt, 1);
    EXPECT_EQ(objects(), 1);
}
