// Drawn poses between physics steps: at 60 frames a second over 50 Hz steps, a body at constant
// velocity is drawn at evenly spaced places while its Transform keeps the stepped pose.
#include "engine/physics/PhysicsTestScene.h"

#include "engine/physics/InterpolatedPoses.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <vector>

using namespace physics_test;

namespace {

// Scope guard for the static interpolation switch: the destructor turns it off even when a test
// returns early, so later tests in the process start with it off.
struct Interpolating {
    Interpolating() { engine::InterpolatedPoses::SetEnabled(true); }
    ~Interpolating() { engine::InterpolatedPoses::SetEnabled(false); }
};

// Builds the object inactive so body, collider and child are in place before it goes live, and
// sets the velocity last. With gravity off and no ground it keeps 6 m/s along x. `child` is an
// output: a panel 1 m above the body with no body of its own, so it can only move with its parent.
engine::Rigidbody& MakeGlider(engine::GameObject*& child) {
    auto* go = engine::GameObject::Create("Glider", nullptr, false);
    auto& body = go->AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    go->AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    child = engine::GameObject::Create("Panel", &go->transform());
    child->transform().localPosition = {0.0f, 1.0f, 0.0f};
    go->SetActive(true);
    body.SetVelocity({6.0f, 0.0f, 0.0f});
    return body;
}

}  // namespace

TEST(Interpolation, ConstantVelocityIsDrawnEvenlyAcross60HzFramesWhileLogicSeesSteps) {
    engine::Runtime rt;
    Interpolating on;
    engine::GameObject* panel = nullptr;
    auto& body = MakeGlider(panel);
    std::vector<float> drawn, stepped, child;
    for (int i = 0; i < 30; ++i) {
        rt.Frame(1.0f / 60.0f);
        if (i < 3) continue;  // the first step starts the motion
        drawn.push_back(engine::InterpolatedPoses::Position(body.transform()).x);
        stepped.push_back(body.transform().position().x);
        child.push_back(engine::InterpolatedPoses::Position(panel->transform()).x);
    }
    // Six frames last 0.1 s, the time of five steps, so some frames run no step and the Transform
    // stands still. Seeing one proves that the even spacing came from interpolation and not from
    // the stepping itself.
    bool steppedJudders = false;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 6.0f / 60.0f, 1e-3f) << "frame " << i;
        EXPECT_NEAR(child[i] - child[i - 1], 6.0f / 60.0f, 1e-3f) << "children move with the body";
        const float d = stepped[i] - stepped[i - 1];
        // The Transform moves only in whole steps of 0.12 m, sometimes not at all in a frame.
        EXPECT_TRUE(std::abs(d) < 1e-4f || std::abs(d - 0.12f) < 1e-3f || std::abs(d - 0.24f) < 1e-3f) << d;
        steppedJudders = steppedJudders || std::abs(d) < 1e-4f;
        // Drawn no further than one step behind the stepped pose.
        EXPECT_LE(drawn[i], stepped[i] + 1e-4f);
        EXPECT_GE(drawn[i], stepped[i] - 0.12f - 1e-4f);
    }
    EXPECT_TRUE(steppedJudders);
}

TEST(Interpolation, OffTeleportedKinematicOrSwitchedOffBodiesAreDrawnWhereTheyStand) {
    struct Case {
        const char* name;
        bool enabled;
        // Applied after five frames, when the body is already moving.
        void (*change)(engine::Rigidbody&);
    };
    const Case cases[] = {
        {"interpolation off (headless, tests)", false, [](engine::Rigidbody&) {}},
        {"body's own switch off", true, [](engine::Rigidbody& b) { b.SetInterpolate(false); }},
        {"teleported by game code", true, [](engine::Rigidbody& b) { b.transform().SetPosition({40.0f, 0.0f, 0.0f}); }},
        {"kinematic", true, [](engine::Rigidbody& b) { b.SetKinematic(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime rt;
        engine::InterpolatedPoses::SetEnabled(c.enabled);
        engine::GameObject* panel = nullptr;
        auto& body = MakeGlider(panel);
        for (int i = 0; i < 5; ++i) rt.Frame(1.0f / 60.0f);
        c.change(body);
        for (int i = 0; i < 2; ++i) rt.Frame(1.0f / 60.0f);
        // The eight frames add up to about 0.1208 s, or 6.04 steps, so a pose still being
        // interpolated would differ from the Transform.
        rt.Frame(1.0f / 240.0f);  // between steps
        // The steps since the first teleport have moved the body on, so it is placed again with no
        // frame before the comparison. The case is picked by its name: keep this string equal to
        // the one in the table.
        if (std::string(c.name) == "teleported by game code") body.transform().SetPosition({40.0f, 0.0f, 0.0f});
        // Compared exactly, without a tolerance: the drawn pose has to be the Transform's own.
        EXPECT_EQ(engine::InterpolatedPoses::Position(body.transform()), body.transform().position());
        EXPECT_EQ(engine::InterpolatedPoses::WorldMatrix(panel->transform()), panel->transform().localToWorldMatrix());
        engine::InterpolatedPoses::SetEnabled(false);
    }
}
