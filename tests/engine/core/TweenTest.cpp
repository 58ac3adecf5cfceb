// Tweens: curves end exactly, scaled time, destroyed targets end quietly.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks the easing curves as plain functions, then runs tweens on a transform while a local
// Runtime steps time. A tween advances with the frames, so each Runtime is created before the
// object it moves.
TEST(TweenTest, CurvesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuart, Ease::OutQuad, Ease::OutSine, Ease::InOutQuad}) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
    // 0.5 to the fourth power is 0.0625; OutQuad gives 1 - 0.5² = 0.75.
    EXPECT_NEAR(Evaluate(Ease::InQuart, 0.5f), 0.0625f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
}

TEST(TweenTest, MoveReachesTargetInScaledTimeThenCompletes) {
    Runtime rt;
    auto* go = GameObject::Create("m");
    int done = 0;
    // Linear easing makes half the time half the way: x is 5 after 0.5 s.
    Tweens::Move(go->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    rt.RunFor(0.5, 0.05f);
    EXPECT_NEAR(go->transform().position().x, 5.0f, 1e-3f);
    Time::SetTimeScale(0.0f);
    rt.RunFor(2.0, 0.05f);
    EXPECT_NEAR(go->transform().position().x, 5.0f, 1e-3f);
    Time::SetTimeScale(1.0f);
    rt.RunFor(0.6, 0.05f);
    // 1.1 s of scaled time has passed, yet x must stop at 10, not run on to 11.
    EXPECT_FLOAT_EQ(go->transform().position().x, 10.0f);
    EXPECT_EQ(done, 1);
}

TEST(TweenTest, TweenOfADestroyedTargetEndsWithoutItsCallback) {
    Runtime rt;
    auto* go = GameObject::Create("m");
    bool done = false;
    Tweens::Scale(go->transform(), 0.0f, 0.5f).OnComplete([&] { done = true; });
    rt.RunFor(0.1, 0.05f);
    GameObject::Destroy(go);
    rt.RunFor(1.0, 0.05f);
    EXPECT_FALSE(done);
    EXPECT_EQ(rt.tweens().Count(), 0u);
}
