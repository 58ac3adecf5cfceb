// The victory screen over a finished run: stars against the level's limits, the record's best
// times and progress, the run's gold and its tripling, where Next and Home lead, and the gold of a
// game ended on this screen.
#include "engine/core/Runtime.h"
#include "game/ads/AdsSDK.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/CanvasVictory.h"
#include "support/ScreenRig.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

constexpr const char* kPanel = "UIManager/CanvasParent/UICVictory/Panel/";

class VictoryScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.booted); }

    // A level manager holding the result of a run, as the car leaves it at the finish; it never
    // starts, so no level is built.
    void FinishRun(float seconds, int coins) {
        auto* go = engine::GameObject::Create("IngameManager", nullptr, false);
        auto& m = go->AddComponent<IngameManager>();
        m.timeRun = seconds;
        m.coinCount = coins;
        m.finish = true;
        IngameManager::ins = &m;
    }
    CanvasVictory& ShowVictory(int level, float seconds, int coins = 0) {
        rig.player().level = level;
        FinishRun(seconds, coins);
        return rig.Open<CanvasVictory>(UIID::UICVictory);
    }
    std::string Text(const std::string& name) { return rig.Find(kPanel + name)->GetComponent<engine::Text>()->text(); }
    // Completed levels 0 .. n-1, each with three stars in `best` seconds.
    void Completed(int n, float best) {
        rig.player().maxLevel = n;
        rig.player().levelStars.assign(static_cast<std::size_t>(n), 3);
        rig.player().yourTime.assign(static_cast<std::size_t>(n), best);
    }
    bool SceneSeenWithin(const std::string& scene, double seconds) {
        return rig.RunUntil([&] { return rig.scene() == scene; }, seconds, scene);
    }

    gametest::ScreenRig rig;
};

TEST_F(VictoryScreenTest, BothLimitsCountAsMadeAndTheNextStarIsNamed) {
    const LevelData& d = rig.levelData(1);
    struct Row {
        float time;
        int stars;
        std::string next;
    };
    const Row rows[] = {
        {d.time3Star, 3, "Top rating!"},
        {d.time3Star + 0.42f, 2, "0.42 s from ★★★"},
        {d.time2Star, 2, fmt::format("{:.2f} s from ★★★", d.time2Star - d.time3Star)},
        {d.time2Star + 0.001f, 1, "0.01 s from ★★"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.time);
        Completed(1, 99.0f);  // a replay of level 0, so nothing else moves
        auto& v = ShowVictory(0, r.time);
        EXPECT_EQ(v.starAnimator->currentState(), std::to_string(r.stars) + "Star");
        EXPECT_EQ(rig.player().levelStars, std::vector<int>{r.stars});
        EXPECT_EQ(Text("txt_nextStar"), r.next);
        rig.ui().CloseUI(UIID::UICVictory);
    }
}

TEST_F(VictoryScreenTest, AFirstCompletionRecordsTheRunAndPaysTripledGoldOnceAtClose) {
    const float t = rig.levelData(1).time3Star - 1.0f;
    rig.player().gold = 10;
    const auto events = rig.h.EventNames().size();
    ShowVictory(0, t, 4);
    EXPECT_EQ(rig.h.EventNames().at(events), "Play_Level_Win_01") << "named after the level just driven";
    EXPECT_EQ(rig.player().levelStars, std::vector<int>{3});
    EXPECT_EQ(rig.player().yourTime, std::vector<float>{t});
    EXPECT_EQ(rig.player().maxLevel, 1);
    EXPECT_EQ(Text("Stats/txt_goldEarnedColumn/txt_goldEarned"), "700");
    EXPECT_EQ(rig.player().gold, 10) << "the gold waits for the screen to close";

    AdsSDK::ins->isMkt = true;  // rewarded ads pay at once
    ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_x3Coin"));
    EXPECT_EQ(Text("Stats/txt_goldEarnedColumn/txt_goldEarned"), "2100");
    EXPECT_FALSE(rig.Find(std::string(kPanel) + "Btn_x3Coin")->activeSelf()) << "one tripling per run";

    ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_Next"));
    EXPECT_EQ(rig.player().gold, 10 + 2100);
    rig.ui().CloseUI(UIID::UICVictory);  // a second close has nothing left to pay
    EXPECT_EQ(rig.player().gold, 10 + 2100);
    EXPECT_EQ(rig.player().level, 1);
}

TEST_F(VictoryScreenTest, ASlowerReplayReplacesTheStarsKeepsTheBestTimeAndNextGoesToTheFirstLevelNotDone) {
    Completed(5, 10.0f);
    const float slow = rig.levelData(3).time2Star + 5.0f;
    ShowVictory(2, slow, 2);
    EXPECT_EQ(rig.player().levelStars, (std::vector<int>{3, 3, 1, 3, 3}));
    EXPECT_EQ(rig.player().yourTime[2], 10.0f);
    EXPECT_EQ(rig.player().maxLevel, 5);
    EXPECT_EQ(Text("Stats/txt_goldEarnedColumn/txt_goldEarned"), "150");
    EXPECT_EQ(Text("Stats/txt_runTimeColumn/txt_bestTime"), "BEST 00:10.000");

    ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_Next"));
    EXPECT_EQ(rig.player().level, 5);
    EXPECT_TRUE(SceneSeenWithin("GamePlay", 6.0));
}

TEST_F(VictoryScreenTest, NextAfterTheLastLevelsFirstCompletionGoesHome) {
    const int last = static_cast<int>(GameManager::ins->levelDatas.size()) - 2;
    Completed(last, 10.0f);
    ShowVictory(last, 10.0f);
    ASSERT_EQ(rig.player().maxLevel, last + 1);
    ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_Next"));
    EXPECT_EQ(rig.player().level, last) << "the record never points past the last level";
    EXPECT_FALSE(SceneSeenWithin("GamePlay", 6.0));
    EXPECT_EQ(rig.scene(), "Home");
}

TEST_F(VictoryScreenTest, EndingTheGameOnTheScreenStoresTheRunsGoldOnce) {
    rig.player().gold = 5;
    ShowVictory(0, 100.0f, 3);  // one star, first completion: 50 + 150
    rig.h.rt.SendApplicationQuit();
    auto saved = PlayerData::FromJsonText(rig.h.prefs->GetString(DataManager::PLAYER_DATA));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gold, 5 + 200);
    EXPECT_EQ(saved->maxLevel, 1);
    rig.ui().CloseUI(UIID::UICVictory);
    EXPECT_EQ(rig.player().gold, 5 + 200);
}

TEST_F(VictoryScreenTest, AFinishWhoseScreenWasNeverClosedKeepsItsGoldWhenTheScreenOpensAgain) {
    rig.player().gold = 5;
    ShowVictory(0, 100.0f, 3);  // 200 waiting; then a level is loaded over the open screen
    ShowVictory(0, 100.0f, 0);
    const int second = std::stoi(Text("Stats/txt_goldEarnedColumn/txt_goldEarned"));
    EXPECT_EQ(rig.player().gold, 5 + 200) << "the first run's gold is credited, not dropped";
    rig.ui().CloseUI(UIID::UICVictory);
    EXPECT_EQ(rig.player().gold, 5 + 200 + second);
}

}  // namespace
