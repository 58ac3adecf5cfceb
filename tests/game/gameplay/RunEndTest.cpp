// How a run ends, seen from the record and the screens: the finish is scored the moment the car
// crosses the line (and the HUD's last reading is the result's time), the pause button does
// nothing once the run has ended, and a run left from the pause menu is over at once: nothing it
// meets afterwards can finish it, and no result screen opens over what comes next.
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasVictory.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

const std::string kHud = gametest::LevelRig::kHud;
const std::string kPause = kHud + "obj_GameMenu/Panel/";

class RunEndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.booted); }
    std::string Text(const std::string& path) { return rig.Find(path)->GetComponent<engine::Text>()->text(); }
    PlayerData Stored() {
        auto saved = PlayerData::FromJsonText(rig.h.prefs->GetString(DataManager::PLAYER_DATA));
        return saved ? *saved : PlayerData{};
    }
    gametest::LevelRig rig;
};

TEST_F(RunEndTest, TheFinishIsRecordedAndStoredAtTheLineAndTheHudsLastReadingIsTheResult) {
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Touch("Start");
    rig.Run(3.0);
    rig.Touch("Finish");
    rig.Run(DataManager::kChangeSaveInterval + 0.1);  // well inside the two seconds before the screen
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICVictory));
    EXPECT_EQ(rig.player().maxLevel, 1);
    EXPECT_EQ(Stored().maxLevel, 1) << "stored before any screen, without a quit";
    EXPECT_EQ(Stored().gold, rig.player().gold);
    EXPECT_GT(Stored().gold, 0);

    const std::string hudClock = Text(kHud + "obj_UIgame/ClockPlate/txt_timePlay");
    EXPECT_EQ(hudClock, IngameManager::RunTimeText(rig.gm().clock().Seconds()));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(UIID::UICVictory); }, 3.0, "the victory screen"));
    EXPECT_EQ(Text("UIManager/CanvasParent/UICVictory/Panel/Stats/txt_runTimeColumn/txt_runTime"), hudClock);
}

TEST_F(RunEndTest, ThePauseButtonDoesNothingOnceTheRunHasEnded) {
    for (const char* end : {"Finish", "Kill Volume"}) {
        SCOPED_TRACE(end);
        ASSERT_TRUE(rig.StartLevel(0));
        rig.Touch("Start");
        rig.Run(0.5);
        rig.Touch(end);
        rig.Click(kHud + "obj_UIgame/Btn_openGameMenu");  // may be gone already: the crash closes the HUD
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(rig.Find(kHud + "obj_GameMenu")->activeInHierarchy());
        const UIID result = std::string(end) == "Finish" ? UIID::UICVictory : UIID::UICFail;
        EXPECT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(result); }, 3.0, "the result screen")) << "the countdown runs on";
        rig.ui().CloseUI(result);
    }
}

TEST_F(RunEndTest, AReplayOrHomeChosenBeforeTheLineEndsTheRunAtOnce) {
    for (const char* button : {"Btn_reloadLevel", "Btn_goHome"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(rig.StartLevel(0));
        const PlayerData before = rig.player();
        rig.Touch("Start");
        engine::Rigidbody& body = *rig.car().rb;
        body.SetVelocity(rig.car().transform().forward() * 8.0f);  // rolling toward the line
        rig.Run(0.5);
        ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
        ASSERT_TRUE(rig.Click(kPause + button));
        const glm::vec3 at = rig.car().transform().position();
        rig.Run(1.0);  // the loading wait runs at full speed
        EXPECT_EQ(rig.car().transform().position(), at) << "the left run's car stands still";
        rig.Touch("Finish");  // what the car would have met had it rolled on
        rig.Run(2.5);
        EXPECT_FALSE(rig.IsOpenedUI(UIID::UICVictory)) << "no victory over the next scene";
        EXPECT_EQ(rig.player().maxLevel, before.maxLevel) << "the left run records nothing";
        EXPECT_EQ(rig.player().gold, before.gold);
        EXPECT_EQ(rig.gm().outcome(), IngameManager::Outcome::Abandoned);
        rig.Run(2.0);  // the new scene
    }
}

}  // namespace
