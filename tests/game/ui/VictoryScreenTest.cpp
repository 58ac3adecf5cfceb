// The victory screen over a finished run: the run is scored at the finish line (stars against the
// level's limits, the record's best times and progress, the run's gold), the screen shows it; the
// tripling of its gold, where Next and Home lead, and the gold credited once whatever happens.
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/ads/AdsSDK.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/CanvasVictory.h"
#include "support/ScreenRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace starlap;

namespace {

constexpr const char* kPanel = "UIManager/CanvasParent/UICVictory/Panel/";

class VictoryScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.booted); }

    // A level manager whose clock counted the run's steps up to the finish line, where it is
    // scored; it never starts, so no level is built.
    void FinishRun(float seconds, int coins) {
        auto* go = engine::GameObject::Create("IngameManager", nullptr, false);
        auto& m = go->AddComponent<IngameManager>();
        IngameManager::ins = &m;
        m.coinCount = coins;
        m.countTimePlay = true;
        const long steps = std::lround(seconds / engine::Time::fixedDeltaTime());
        for (long i = 0; i < steps; ++i) m.FixedUpdate();
        m.EndAtFinish();
    }
    CanvasVictory& ShowVictory(int level, float seconds, int coins = 0) {
        rig.player().level = level;
        FinishRun(seconds, coins);
        return rig.Open<CanvasVictory>(UIID::UICVictory);
    }
    int Gold() { return rig.player().gold; }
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
        {d.time2Star + 0.02f, 1, "0.02 s from ★★"},  // one physics step over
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

TEST_F(VictoryScreenTest, AFirstCompletionIsRecordedAndPaidAtTheFinishAndTripledOnceByTheAd) {
    const float t = rig.levelData(1).time3Star - 1.0f;
    rig.player().gold = 10;
    const auto events = rig.h.EventNames().size();
    rig.player().level = 0;
    FinishRun(t, 4);
    EXPECT_EQ(rig.player().levelStars, std::vector<int>{3}) << "scored at the line, before any screen";
    EXPECT_EQ(rig.player().yourTime, std::vector<float>{t});
    EXPECT_EQ(rig.player().maxLevel, 1);
    const int paid = rig.levelData(1).bonus + 4 * RunGold::kPerCoin;
    EXPECT_EQ(Gold(), 10 + paid) << "the level's bonus for a first three stars, 50 a coin";

    rig.Open<CanvasVictory>(UIID::UICVictory);
    EXPECT_EQ(rig.h.EventNames().at(events), "Play_Level_Win_01") << "named after the level just driven";
    EXPECT_EQ(Text("Stats/txt_goldEarnedColumn/txt_goldEarned"), std::to_string(paid));
    EXPECT_EQ(Text("Stats/txt_countCoinColumn/txt_countCoin"), "4/0");
    EXPECT_EQ(Gold(), 10 + paid) << "showing pays nothing more";

    AdsSDK::ins->isMkt = true;  // rewarded ads pay at once
    ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_x3Coin"));
    EXPECT_EQ(Text("Stats/txt_goldEarnedColumn/txt_goldEarned"), std::to_string(3 * paid));
    EXPECT_EQ(Gold(), 10 + 3 * paid) << "the extra is credited when the ad rewards";
    EXPECT_FALSE(rig.Find(std::string(kPanel) + "Btn_x3Coin")->activeSelf()) << "one tripling per run";

    ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_Next"));
    rig.ui().CloseUI(UIID::UICVictory);  // a second close has nothing to pay
    EXPECT_EQ(Gold(), 10 + 3 * paid);
    EXPECT_EQ(rig.player().level, 1);
}

TEST_F(VictoryScreenTest, ARunOfExactlyALimitEarnsThatLimitsStars) {
    // 1275 steps of 0.02 s on a 25.5 s three-star limit: three stars, whatever floats would say.
    LevelData limits;
    limits.time3Star = 25.5f;
    limits.time2Star = 35.5f;
    struct Row {
        int steps;
        int stars;
        std::string next;
    };
    for (Row r : {Row{1275, 3, ""}, Row{1276, 2, "0.02 s from ★★★"}, Row{1775, 2, "10.00 s from ★★★"}, Row{1776, 1, "0.02 s from ★★"}}) {
        SCOPED_TRACE(r.steps);
        const RunClock clock{r.steps, 0.02f};
        EXPECT_EQ(RunScore::Stars(clock, limits), r.stars);
        EXPECT_EQ(RunScore::ToNextStarText(clock, limits), r.next);
    }
    // A limit a float holds a hair under its value (23.3f is 23.2999992) still counts as made.
    limits.time3Star = 23.3f;
    EXPECT_EQ(RunScore::Stars(RunClock{1165, 0.02f}, limits), 3);
}

TEST_F(VictoryScreenTest, TheRunsGoldIsCreditedOnceOnEveryWayOffTheScreen) {
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"close", [this] { rig.ui().CloseUI(UIID::UICVictory); }},
        {"quit", [this] { rig.h.rt.SendApplicationQuit(); }},
        {"a level loaded over it", [this] { rig.Open<CanvasVictory>(UIID::UICVictory); }},
        {"home", [this] { ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_replay")); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Completed(1, 99.0f);
        rig.player().gold = 5;
        ShowVictory(0, 100.0f, 3);  // a one-star replay: 50 + 150
        w.leave();
        rig.h.Run(DataManager::kChangeSaveInterval + 0.1);  // saved within that, without a quit
        EXPECT_EQ(Gold(), 5 + 200);
        auto saved = PlayerData::FromJsonText(rig.h.prefs->GetString(DataManager::PLAYER_DATA));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->gold, 5 + 200) << "in the store, not only in memory";
        rig.ui().CloseUI(UIID::UICVictory);
    }
}

TEST_F(VictoryScreenTest, TheTriplingPaysOnceHoweverOftenTheAdRewards) {
    AdsSDK::ins->isMkt = true;
    Completed(1, 99.0f);
    rig.player().gold = 0;
    ShowVictory(0, 100.0f, 0);  // 50
    for (int press = 0; press < 2; ++press) {
        auto& v = *rig.ui().GetUI<CanvasVictory>(UIID::UICVictory);
        v.Btn_x3Coin();  // the second press comes through the handler: the button is hidden
    }
    EXPECT_EQ(Gold(), 150);
    EXPECT_EQ(Text("Stats/txt_goldEarnedColumn/txt_goldEarned"), "150");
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

TEST_F(VictoryScreenTest, AFinishPastTheFirstLevelNotDoneWritesNoOtherLevelsSlot) {
    // Started straight in level 5 (the command line, the driver) with nothing completed yet.
    rig.player().gold = 0;
    ShowVictory(5, 10.0f, 1);
    EXPECT_TRUE(rig.player().levelStars.empty()) << "level 0's slot stays empty";
    EXPECT_TRUE(rig.player().yourTime.empty());
    EXPECT_EQ(rig.player().maxLevel, 0);
    EXPECT_EQ(Gold(), RunGold::kReplayThreeStars + RunGold::kPerCoin) << "paid as a replay";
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

}  // namespace
