// Animator states as data: restart on Play, triggers, keyframe-like tracks, scaled time, JSON.
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using uitest::UiTest;

namespace {

// The victory screen's star display: three stars, states "1Star".."3Star" popping them in.
class StarDisplay : public UiTest {
protected:
    // The scene is built before each test: three images under root, named star0 to star2 at x =
    // -200, 0 and 200. Those names are what the tracks use as targets, so renaming an image would
    // cut it off from its track.
    StarDisplay() {
        auto* canvas = MakeCanvas("Canvas");
        root = MakeRect("Stars", canvas, {0, 0}, {600, 200});
        for (int i = 0; i < 3; ++i) stars[i] = &MakeImage("star" + std::to_string(i), root, {-200.0f + 200 * i, 0}, {150, 150});
        // star0 has two tracks in a row on the same property, overshooting to 1.2 and then
        // settling at 1. The track in Pop names no target and turns the object holding the
        // Animator.
        auto parsed = Json::parse(R"({
          "default": "Idle",
          "states": [
            { "name": "Idle", "loop": true, "length": 1.0, "tracks": [] },
            { "name": "3Star", "tracks": [
              { "target": "star0", "property": "scale", "from": [0, 0, 1], "to": [1.2, 1.2, 1], "start": 0.0, "duration": 0.2 },
              { "target": "star0", "property": "scale", "from": [1.2, 1.2, 1], "to": [1, 1, 1], "start": 0.2, "duration": 0.2 },
              { "target": "star2", "property": "scale", "from": [0, 0, 1], "to": [1, 1, 1], "start": 0.6, "duration": 0.2, "ease": "OutQuad" },
              { "target": "star1", "property": "alpha", "from": 0, "to": 1, "start": 0.0, "duration": 1.0 } ] },
            { "name": "Pop", "next": "Idle", "tracks": [
              { "property": "rotation", "from": 0, "to": 90, "start": 0, "duration": 0.5 } ] }
          ],
          "transitions": [ { "trigger": "play", "to": "Pop" } ]
        })");
        animator = &root->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromJson(parsed, "test stars"));
    }
    float ScaleOf(int i) const { return stars[i]->transform().localScale.x; }

    GameObject* root;
    Image* stars[3];
    Animator* animator;
};

TEST_F(StarDisplay, StartsInTheDefaultStateAndPlaysTracksLikeKeyframes) {
    EXPECT_EQ(animator->currentState(), "Idle");
    // No frame or step runs before the checks below, so Play itself must apply the pose. star0 has
    // to read 0 from its first track and not 1.2 from the second, whose start has not come yet.
    animator->Play("3Star");
    // The first pose shows at once: every star at its starting value.
    EXPECT_EQ(ScaleOf(0), 0.0f);
    EXPECT_EQ(ScaleOf(2), 0.0f);
    EXPECT_EQ(stars[1]->color.a, 0.0f);
    struct Sample {
        float t;
        float star0, star2;
    };
    // Worked from the tracks: at 0.1 star0 is halfway from 0 to 1.2, so 0.6; at 0.3 halfway from
    // 1.2 to 1, so 1.1. At 0.7 star2 is halfway through its 0.2 s, and OutQuad gives 1 - 0.5 * 0.5
    // = 0.75.
    const Sample samples[] = {{0.1f, 0.6f, 0.0f}, {0.3f, 1.1f, 0.0f}, {0.5f, 1.0f, 0.0f}, {0.7f, 1.0f, 0.75f}, {0.9f, 1.0f, 1.0f}};
    float at = 0.0f;
    for (const Sample& s : samples) {
        // Step takes the time to advance by, so the sample's absolute time is turned into the
        // distance from the previous one.
        animator->Step(s.t - at);
        at = s.t;
        EXPECT_NEAR(ScaleOf(0), s.star0, 1e-4f) << "t=" << s.t;
        EXPECT_NEAR(ScaleOf(2), s.star2, 1e-4f) << "t=" << s.t;
    }
    EXPECT_NEAR(stars[1]->color.a, 0.9f, 1e-4f);
    // This goes to 1.9 s, past the last track's end at 1.0. With no "next" the state finishes but
    // stays current.
    animator->Step(1.0f);
    EXPECT_TRUE(animator->isFinished());
    EXPECT_EQ(animator->currentState(), "3Star");
}

TEST_F(StarDisplay, ATargetDestroyedWhileItsStatePlaysIsLeftOutAndTheOthersGoOn) {
    animator->Play("3Star");
    GameObject::Destroy(stars[0]->gameObject());
    rt.Frame(0.001f);  // freed at the end of this frame, which also steps the state
    // 0.001 from the frame plus 0.699 makes 0.7 s, where star2 is at 0.75 and star1's alpha at
    // 0.7, the same values as with star0 still there.
    animator->Step(0.699f);
    EXPECT_NEAR(ScaleOf(2), 0.75f, 1e-4f);
    EXPECT_NEAR(stars[1]->color.a, 0.7f, 1e-4f);
}

TEST_F(StarDisplay, PlayingTheSameStateAgainRestartsIt) {
    animator->Play("3Star");
    rt.RunFor(0.5, 0.02f);
    EXPECT_GT(ScaleOf(0), 0.9f);
    animator->Play("3Star");
    // Checked before another frame runs: the restart must reset both the clock and the pose inside
    // Play, or the finished star would stay on screen for a moment.
    EXPECT_EQ(animator->stateTime(), 0.0f);
    EXPECT_EQ(ScaleOf(0), 0.0f);
}

TEST_F(StarDisplay, RunsInScaledTimeUnlessToldOtherwiseAndFreezesWhenDisabled) {
    animator->Play("3Star");
    Time::SetTimeScale(0.0f);
    rt.RunFor(0.3, 0.02f);
    EXPECT_EQ(animator->stateTime(), 0.0f);
    animator->useUnscaledTime = true;
    rt.RunFor(0.3, 0.02f);
    // The tolerance is one 0.02 s frame plus a little, as RunFor advances in whole frames.
    EXPECT_NEAR(animator->stateTime(), 0.3f, 0.021f);
    Time::SetTimeScale(1.0f);
    animator->SetEnabled(false);
    // About 0.3 s in, star0 is still shrinking from 1.2 to 1, so an animator that kept running
    // would visibly change this value.
    const float frozen = ScaleOf(0);
    rt.RunFor(0.3, 0.02f);
    EXPECT_EQ(ScaleOf(0), frozen);
}

TEST_F(StarDisplay, TriggerWaitsForAMatchingTransitionThenGoesOnToTheNextState) {
    AnimatorController c = animator->controller();
    // The fields are trigger, source state and target state. The controller is edited as a copy
    // and has to be set again to take effect.
    c.transitions = {{"play", "Idle", "Pop"}};  // only from Idle
    animator->SetController(c);
    animator->Play("3Star");
    animator->SetTrigger("play");
    animator->Step(0.1f);
    EXPECT_EQ(animator->currentState(), "3Star");  // no transition from here: kept for later
    EXPECT_TRUE(animator->IsTriggerSet("play"));
    // The pending trigger must outlive this change of state; the next step then finds it in Idle,
    // takes the transition and uses it up.
    animator->Play("Idle");
    animator->Step(0.1f);
    EXPECT_EQ(animator->currentState(), "Pop");
    EXPECT_FALSE(animator->IsTriggerSet("play"));
    animator->Step(0.6f);  // Pop ends and hands over to its next state, leaving its last pose
    EXPECT_EQ(animator->currentState(), "Idle");
    // Idle has no tracks, so nothing writes the rotation after Pop and its end value of 90
    // remains.
    EXPECT_NEAR(root->transform().eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(UiTest, AnimatorDataErrorsAreLoggedAndSkipped) {
    auto parsed = Json::parse(R"({
      "default": "Missing",
      "states": [
        { "tracks": [] },
        { "name": "Fade", "tracks": [
          { "property": "wobble", "from": 0, "to": 1 },
          { "property": "alpha", "from": "x", "to": 1 },
          { "property": "alpha", "from": 1, "to": 0, "duration": 0.5, "ease": "Bouncy" } ] }
      ],
      "transitions": [ { "trigger": "go" } ]
    })");
    // Each bad entry goes alone: the state without a name, the unknown property, the "from" that
    // is no number and the transition without a target. The track with the unknown ease is kept,
    // and a default naming no state is cleared.
    const AnimatorController c = AnimatorController::FromJson(parsed, "broken.json");
    ASSERT_EQ(c.states.size(), 1u);
    EXPECT_EQ(c.states[0].tracks.size(), 1u);
    EXPECT_TRUE(c.transitions.empty());
    EXPECT_TRUE(c.defaultState.empty());
    EXPECT_TRUE(Log::Contains("wobble"));
    EXPECT_TRUE(Log::Contains("Bouncy"));
    EXPECT_TRUE(AnimatorController::FromJson(Json::array(), "array.json").states.empty());

    // Alpha drives the group opacity when the target has a CanvasGroup.
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", canvas, {0, 0}, {10, 10});
    auto& group = panel->AddComponent<CanvasGroup>();
    auto& anim = panel->AddComponent<Animator>();
    anim.SetController(c);
    anim.Play("Fade");
    anim.Step(0.25f);
    // Half of 0.5 s takes alpha from 1 to 0.5, so the unknown ease has fallen back to a straight
    // line; OutQuad would give 0.25 here.
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
    // An unknown name must leave the running state in place, so a misspelt call does not stop the
    // animation.
    anim.Play("NoSuchState");
    EXPECT_EQ(anim.currentState(), "Fade");
}

}  // namespace
