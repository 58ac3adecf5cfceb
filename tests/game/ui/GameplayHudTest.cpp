// The HUD of a level being driven: the pause menu (its four ways in, what it freezes, what its
// buttons lead to), the hint and its stored flag across levels, the pedal keys, and when the
// result screens come after the finish line or a hazard, and the three-star time under the clock.
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

using namespace starlap;
using engine::KeyCode;

namespace {

// Plays whole levels through a rig and checks the HUD around them. Input goes in as named triggers
// touched, buttons clicked by path, keys held and application events sent; results are read back
// from the HUD objects, the car, the time scale and the stored prefs. Key state and prefs are
// reached through static calls, not through the rig, so the tests clear what they rely on. A level
// must be started before the HUD or the car can be asked about anything.
const std::string kHud = gametest::LevelRig::kHud;

class GameplayHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a rig that
        // did not boot.
        ASSERT_TRUE(rig.booted);
        engine::Input::Reset();
    }
    // Runs after a failed assertion too, so a key still held there does not reach the next test.
    void TearDown() override { engine::Input::Reset(); }

    // A missing object counts as not shown, just like one under an inactive parent. An expectation
    // of false therefore also passes for a mistyped path.
    bool Shown(const std::string& path) {
        auto* go = rig.Find(path);
        return go && go->activeInHierarchy();
    }
    bool HintShown() { return Shown(kHud + "obj_UIgame/objTut"); }
    // The default of -1 tells "nothing stored yet" apart from the stored 0 (hint seen to its end)
    // and 1 (level failed).
    int LastLose() { return engine::Prefs::GetInt(CanvasGameplay::kLastLose, -1); }

    gametest::LevelRig rig;
};

TEST_F(GameplayHudTest, EveryWayIntoThePauseMenuFreezesClockPhysicsAndEngineSoundUntilContinue) {
    struct Way {
        const char* name;
        std::function<void(gametest::LevelRig&)> pause;
    };
    // An ASSERT inside a lambda leaves only that lambda. After a failed click the loop body goes
    // on, and the menu checks below fail as well.
    const Way ways[] = {
        {"pause button", [](gametest::LevelRig& r) { ASSERT_TRUE(r.Click(kHud + "obj_UIgame/Btn_openGameMenu")); }},
        {"Escape", [](gametest::LevelRig& r) { r.TapKey(KeyCode::Escape); }},
        {"focus lost", [](gametest::LevelRig& r) { r.h.rt.SendApplicationFocus(false); }},
        {"minimised", [](gametest::LevelRig& r) { r.h.rt.SendApplicationPause(true); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(rig.StartLevel());
        rig.Touch("Start");
        // W stays down through the whole pause, so a car that keeps its position proves that
        // physics stood still, not that nobody was driving.
        engine::Input::SetKey(KeyCode::W, true);
        rig.Run(1.0);
        ASSERT_GT(rig.car().KPH(), 1.0f) << "driving";

        way.pause(rig);
        EXPECT_TRUE(Shown(kHud + "obj_GameMenu"));
        EXPECT_FALSE(Shown(kHud + "obj_UIgame"));
        EXPECT_FALSE(rig.gm().obj_uiControll->activeSelf());
        EXPECT_FALSE(rig.car().audio_engine->enabled());
        // Both values are taken after the pause began and compared exactly: a single physics step
        // in the next second would change them.
        const float clock = rig.gm().timeRun;
        const glm::vec3 at = rig.car().transform().position();
        rig.Run(1.0);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(rig.gm().timeRun, clock);
        EXPECT_EQ(rig.car().transform().position(), at);

        ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_continue"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(rig.gm().obj_uiControll->activeSelf());
        EXPECT_TRUE(rig.gm().controll_options[0]->activeSelf()) << "the player's layout again";
        EXPECT_TRUE(rig.car().audio_engine->enabled());
        rig.Run(0.5);
        EXPECT_GT(rig.gm().timeRun, clock);
        EXPECT_NE(rig.car().transform().position(), at) << "W is still held: the car drives on";
        // The passes share one rig, so each undoes its input. Pause and focus are both restored
        // whichever way was used, which keeps the list free of clean-up code per row.
        engine::Input::SetKey(KeyCode::W, false);
        rig.h.rt.SendApplicationPause(false);
        rig.h.rt.SendApplicationFocus(true);
    }
}

TEST_F(GameplayHudTest, LosingTheFocusAfterTheFinishOpensNoPauseMenu) {
    ASSERT_TRUE(rig.StartLevel());
    rig.Touch("Start");
    rig.Touch("Finish");
    // The same event opens the menu in the test above; once Finish has been touched it must leave
    // time running.
    rig.h.rt.SendApplicationFocus(false);
    EXPECT_FALSE(Shown(kHud + "obj_GameMenu"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameplayHudTest, UnderTheClockStandsTheLevelsThreeStarTimeInMinutesOrNothingWithoutOne) {
    auto& records = GameManager::ins->levelDatas;
    // 75.5 seconds are one minute and 15.5 seconds, hence 01:15.500. Record 1 belongs to level
    // index 0, and the limit is written before the level starts, so that the new HUD shows it.
    for (const auto& [limit, shown] : {std::pair{75.5f, "★★★ 01:15.500"}, std::pair{0.0f, ""}}) {
        records.at(1).time3Star = limit;
        ASSERT_TRUE(rig.StartLevel(0));
        EXPECT_EQ(rig.hud().txt_starLimit->text(), shown);
    }
}

TEST_F(GameplayHudTest, ThePedalKeysPressThePedalsUntilTheLevelEnds) {
    ASSERT_TRUE(rig.StartLevel());
    struct Row {
        KeyCode key;
        float held;
    };
    for (const Row r : {Row{KeyCode::W, 1.1f}, Row{KeyCode::UpArrow, 1.1f}, Row{KeyCode::S, -1.1f}, Row{KeyCode::DownArrow, -1.1f}}) {
        engine::Input::SetKey(r.key, true);
        // One frame is enough in both directions, because the pedals take their full value at once
        // and do not ramp.
        rig.Frames(1);
        EXPECT_EQ(rig.car().v, r.held);
        engine::Input::SetKey(r.key, false);
        rig.Frames(1);
        EXPECT_EQ(rig.car().v, 0.0f);
    }
    rig.Touch("Start");
    rig.Touch("Finish");
    engine::Input::SetKey(KeyCode::W, true);
    rig.Frames(2);
    EXPECT_EQ(rig.car().v, 0.0f) << "dead after the finish";
}

TEST_F(GameplayHudTest, ReplayFromThePauseMenuRunsTheWaitAtFullSpeedAndReopensTheHudInPlay) {
    ASSERT_TRUE(rig.StartLevel());
    // The reference turns false when the old manager is destroyed. Without it the wait below would
    // end immediately, as the scene is already GamePlay and a manager already exists.
    engine::Ref<IngameManager> first = &rig.gm();
    ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_reloadLevel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    rig.Run(2.0);
    EXPECT_TRUE(Shown(kHud + "obj_GameMenu")) << "the menu stays up during the wait";
    ASSERT_TRUE(rig.RunUntil([&] { return !first && IngameManager::ins && rig.scene() == "GamePlay"; }, 6.0,
                             "the level to load again"));
    rig.Frames(2);
    EXPECT_TRUE(Shown(kHud + "obj_UIgame"));
    EXPECT_FALSE(Shown(kHud + "obj_GameMenu"));
    EXPECT_EQ(rig.gm().timeRun, 0.0f);
}

TEST_F(GameplayHudTest, HomeFromThePauseMenuClosesTheHudAndLoadsHome) {
    ASSERT_TRUE(rig.StartLevel());
    ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_goHome"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICGamePlay));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(rig.RunUntil([&] { return rig.scene() == "Home"; }, 6.0, "Home"));
}

// One player's story: the first level ever, the next level, a fail, a level left early.
TEST_F(GameplayHudTest, TheHintShowsOnTheFirstLevelAfterAFailAndAfterAnEarlyLeaveAlwaysAtFullSize) {
    // Makes this player new: with no stored value the first level must show the hint.
    engine::Prefs::DeleteKey(CanvasGameplay::kLastLose);
    ASSERT_TRUE(rig.StartLevel());
    EXPECT_TRUE(HintShown()) << "first level ever";
    rig.Run(2.0);
    ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
    rig.Run(10.0);  // paused: the hint's time stands still
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_continue"));
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(LastLose(), -1);
    // Two seconds of the hint were used up before the pause, so what remains is its time less 2.0,
    // then the shrinking, then 0.1 as a margin.
    rig.Run(CanvasGameplay::kHintSeconds - 2.0 + CanvasGameplay::kHintShrinkSeconds + 0.1);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(LastLose(), 0);

    ASSERT_TRUE(rig.StartLevel());
    EXPECT_FALSE(HintShown()) << "seen once: not again";

    rig.Touch("Kill Volume");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(UIID::UICFail); }, 3.0, "the fail screen"));
    EXPECT_EQ(LastLose(), 1);
    // Held so that the wait after the replay click can tell the new level's manager from this one.
    engine::Ref<IngameManager> failed = &rig.gm();
    ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICFail/Panel/Btn_replay"));
    ASSERT_TRUE(rig.AwaitNewLevel(failed, 6.0));
    ASSERT_TRUE(HintShown()) << "after a fail";
    EXPECT_EQ(rig.hud().objTut->transform().localScale, glm::vec3(1.0f)) << "full size, although it shrank last time";

    rig.Run(1.0);
    ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_goHome"));  // left before the hint's end
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "Home"; }, 6.0, "Home"));
    // Only a hint that ran to its end stores 0. Leaving early keeps the 1 from the fail, which
    // brings the hint back in the next level.
    EXPECT_EQ(LastLose(), 1);
    ASSERT_TRUE(rig.StartLevel());
    EXPECT_TRUE(HintShown()) << "after an early leave";
}

// The result screens' timings, measured from the contact.
TEST_F(GameplayHudTest, VictoryTwoSecondsAfterTheFinishWithHazardLightsAtOneAndFailTwoSecondsAfterACrash) {
    // This is 0.03125 seconds, so a screen due at 2.0 passes between 1.96875 and 2.03125.
    constexpr double kFrameSlack = 2.0 / 64.0;
    ASSERT_TRUE(rig.StartLevel());
    rig.Touch("Start");
    rig.Run(0.5);
    rig.Touch("Finish");
    const double t0 = rig.h.rt.time().unscaledTime;
    std::optional<double> lights, victory;
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            const double t = rig.h.rt.time().unscaledTime - t0;
            // Each optional keeps the first moment its condition held; later frames do not
            // overwrite it. One wait can thus time both events.
            if (!lights && rig.car().hazard_sound->enabled()) lights = t;
            if (!victory && rig.IsOpenedUI(UIID::UICVictory)) victory = t;
            return victory.has_value();
        },
        4.0, "the victory screen"));
    ASSERT_TRUE(lights);
    EXPECT_NEAR(*lights, 1.0, kFrameSlack);
    EXPECT_NEAR(*victory, 2.0, kFrameSlack);
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICGamePlay));
    rig.ui().CloseUI(UIID::UICVictory);

    ASSERT_TRUE(rig.StartLevel());
    // Start was not touched in this run: a crash fails the level even before the clock has been
    // started.
    rig.Touch("Kill Volume");
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICGamePlay)) << "the HUD goes at once";
    const double c0 = rig.h.rt.time().unscaledTime;
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(UIID::UICFail); }, 4.0, "the fail screen"));
    EXPECT_NEAR(rig.h.rt.time().unscaledTime - c0, 2.0, kFrameSlack);
}

}  // namespace
