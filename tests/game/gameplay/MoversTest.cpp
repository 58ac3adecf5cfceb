// The movers: a Curved flight onto a moving target, its scale curve and the end of its flight;
// the Parabol's launch numbers and its repeating throw.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/gameplay/Curved.h"
#include "game/gameplay/Parabol.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace starlap;

namespace {

// Drives the Curved and Parabol components frame by frame and compares positions, scales and
// launch numbers with values worked out by hand. Scene objects are made through Point or
// GameObject::Create, wired into the component's fields, and then moved on by the fixture's
// Runtime. The fixed step of 1/64 s adds up without rounding, so frame counts and the times at
// which a throw starts or lands come out the same on each run.
constexpr float kFrame = 1.0f / 64.0f;  // exactly representable

class MoversTest : public ::testing::Test {
protected:
    engine::Transform& Point(glm::vec3 at) {
        auto* go = engine::GameObject::Create("Point");
        go->transform().localPosition = at;
        return go->transform();
    }
    // Built anew for each test, before the test body creates its first object.
    engine::Runtime rt;
};

TEST_F(MoversTest, ACurvedFlightTakes51FramesAndEndsOnTheMovingTarget) {
    auto* go = engine::GameObject::Create("Coin");
    auto& unit = go->AddComponent<Curved>();
    auto& model = Point({0, 0, 0});
    model.SetParent(&go->transform());
    model.localScale = glm::vec3(3.0f);
    unit.model = &model;
    unit.curve.keys = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    auto& target = Point({10, 2, -20});
    int doneAt = -1;
    int moving = 0;
    std::vector<glm::vec3> path;
    unit.SetTarget({0, 1, 0}, target, [&] { doneAt = moving; });
    // The curve falls from 1 to 0.2 over the flight, so a first step of 0.02 gives 1 - 0.8 * 0.02
    // = 0.984. The 3.0 set above must leave no trace. SetTarget takes this step itself, before a
    // frame has run.
    EXPECT_NEAR(model.localScale.x, 1.0f - 0.8f * 0.02f, 1e-6f) << "reset to 1, then the first step's scale";
    glm::vec3 lastTarget{};
    // The cap of 80 ends the loop if the done action is never called; the check for 51 then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 80 && doneAt < 0; ++frame) {
        path.push_back(go->transform().position());
        // Taken before the target moves on. By the 51st frame it has moved 50 times, to x = 10 +
        // 50 * 0.5 = 35, and that is where the flight must end, not at the 35.5 it reaches next.
        lastTarget = target.position();
        ++moving;
        target.localPosition += glm::vec3(0.5f, 0, 0);  // the target runs away
        rt.Frame(kFrame);
    }
    EXPECT_EQ(doneAt, 51);
    EXPECT_EQ(path.front(), glm::vec3(0, 1, 0));
    const glm::vec3 end = go->transform().position();
    EXPECT_NEAR(glm::distance(end, lastTarget), 0.0f, 1e-4f) << "on the target as it stood on the last frame";
    // The arc rises toward the control point at height 7 midway.
    EXPECT_GT(path[25].y, 3.0f);
    EXPECT_NEAR(model.localScale.x, 0.2f, 1e-5f);
    EXPECT_FALSE(unit.flying());
}

TEST_F(MoversTest, DisablingACurvedUnitStopsItsFlightWithoutTheDoneAction) {
    auto* go = engine::GameObject::Create("Coin");
    auto& unit = go->AddComponent<Curved>();
    bool done = false;
    unit.SetTarget({0, 0, 0}, Point({5, 0, 5}), [&] { done = true; });
    // Ten of the 51 frames, so the unit is switched off in mid-flight. The 60 frames afterwards
    // would be enough for a resumed or restarted flight to finish and set done.
    rt.RunFrames(10, kFrame);
    go->SetActive(false);
    go->SetActive(true);
    rt.RunFrames(60, kFrame);
    EXPECT_FALSE(done);
    EXPECT_THROW(unit.OnInit(), std::logic_error);
    EXPECT_THROW(unit.OnDespawn(), std::logic_error);
}

TEST_F(MoversTest, PointsOnTheCircleLieInsideItAtTheAskedHeight) {
    for (int i = 0; i < 200; ++i) {
        // The argument sets just the height; x and z stay within a radius of 1 whatever it is.
        const glm::vec3 p = Curved::GetOnCircle(4.0f);
        EXPECT_EQ(p.y, 4.0f);
        EXPECT_LE(p.x * p.x + p.z * p.z, 1.0f + 1e-6f);
    }
}

TEST_F(MoversTest, AParabolAt45DegreesUnderGravity20Over20UnitsFliesAt20ForRootTwoSeconds) {
    // Speed squared is distance * gravity / sin(2a) = 20 * 20 / 1 = 400. The duration is 20 / (20
    // * cos 45) = 1.414 s, and at 45 degrees both velocity parts are 14.14.
    const auto l = Parabol::LaunchFor(20.0f, 45.0f, 20.0f);
    EXPECT_NEAR(l.speed, 20.0f, 1e-4f);
    EXPECT_NEAR(l.duration, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(l.vx, l.vy, 1e-4f);
    // No distance: the throw does not fly (no endless loop, no motion).
    EXPECT_FALSE(Parabol::LaunchFor(0.0f, 45.0f, 20.0f).duration > 0.0f);
}

TEST_F(MoversTest, AParabolLandsOnItsEndPointAndThrowsAgain) {
    auto& begin = Point({0, 0, 0});
    auto& end = Point({20, 0, 0});
    auto& ball = Point({5, 5, 5});
    auto* go = engine::GameObject::Create("Thrower");
    auto& p = go->AddComponent<Parabol>();
    p.Begin = &begin;
    p.End = &end;
    p.Tf = &ball;
    rt.Frame(kFrame);  // starts: the ball goes to the launch point and waits
    EXPECT_EQ(ball.position(), glm::vec3(0, 0, 0));
    float peak = 0.0f;
    glm::vec3 landed{};
    while (rt.time().time < 0.25 + std::sqrt(2.0) + 0.1) {
        rt.Frame(kFrame);
        peak = std::max(peak, ball.position().y);
        // Keeps the last position of the first throw. The x > 1 test stops the ball's return to
        // the launch point at x = 0 from overwriting it.
        if (p.throws() == 1 && ball.position().x > 1.0f) landed = ball.position();
    }
    // Peak height of v^2 sin^2(a) / 2g = 400 * 0.5 / 40 = 5.
    EXPECT_NEAR(peak, 5.0f, 0.2f);
    // The ball covers 14.14 / 64 = 0.22 units per frame, so the last position seen may fall that
    // far short of the end point.
    EXPECT_NEAR(landed.x, 20.0f, 0.35f);
    EXPECT_NEAR(landed.y, 0.0f, 0.35f);
    rt.RunFor(0.3, kFrame);
    EXPECT_EQ(p.throws(), 2);
}

}  // namespace
