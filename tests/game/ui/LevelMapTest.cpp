// The level map: markers and details for a player's progress (the details agreeing with the runs
// they describe), selection, the keys, the end of the content, and leaving the map by its back
// button or by starting a level.
#include "engine/core/Input.h"
#include "engine/core/Json.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiInput.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameHelper.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/ui/CanvasLevels.h"
#include "game/ui/LevelScreens.h"
#include "support/ScreenRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace starlap;

namespace {

constexpr const char* kMap = "UIManager/CanvasParent/UICLevels/";

class LevelMapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.booted); }

    // A record with the first `done` levels completed, with these stars and best times.
    void Progress(int done, std::vector<int> stars = {}, std::vector<float> times = {}) {
        auto& p = rig.player();
        p.maxLevel = done;
        stars.resize(static_cast<std::size_t>(done), 1);
        times.resize(static_cast<std::size_t>(done), 30.0f);
        p.levelStars = stars;
        p.yourTime = times;
    }
    CanvasLevels& Open() { return rig.Open<CanvasLevels>(UIID::UICLevels); }
    static std::string Button(int i) { return std::string(kMap) + "Map/Content/Level" + GameHelper::GetLevelString(i + 1); }
    bool Shown(const std::string& path) {
        auto* go = rig.Find(path);
        return go && go->activeInHierarchy();
    }
    // What a button shows: "selected", "next", "done", "locked", its number and earned stars.
    std::string Marks(int i) {
        const std::string b = Button(i) + "/";
        std::string s;
        if (Shown(b + "obj_selecting")) s += "selected ";
        if (Shown(b + "obj_currentMax")) s += "next ";
        if (Shown(b + "obj_played") && Shown(b + "obj_canPlay")) s += "done ";
        if (Shown(b + "obj_notPlay")) s += "locked ";
        if (Shown(b + "txt_level")) s += "#" + rig.Find(b + "txt_level")->GetComponent<engine::Text>()->text() + " ";
        for (int j = 1; j <= 3; ++j) s += Shown(b + "Star" + std::to_string(j)) ? "*" : "";
        return s;
    }
    std::vector<std::string> AllMarks() {
        std::vector<std::string> all;
        for (int i = 0; i < LevelCount(); ++i) all.push_back(Marks(i));
        return all;
    }
    std::string Text(const char* name) { return rig.Find(std::string(kMap) + "Details/" + name)->GetComponent<engine::Text>()->text(); }
    std::string Detail(const char* name) {
        return rig.Find(std::string(kMap) + "Details/" + name + "Column/" + name)->GetComponent<engine::Text>()->text();
    }
    bool OwnTimeShown() { return Shown(std::string(kMap) + "Details/txt_yourTimeColumn"); }
    int Attempts() {
        auto e = rig.h.EventNames();
        return static_cast<int>(std::count(e.begin(), e.end(), "inter_attempt"));
    }

    gametest::ScreenRig rig;
};

TEST_F(LevelMapTest, ANewPlayerSeesLevelOneNextAndTheRestLockedWithoutNumbers) {
    ASSERT_GE(LevelCount(), 2);
    Open();
    EXPECT_EQ(rig.player().level, 0);
    const auto marks = AllMarks();
    EXPECT_EQ(marks[0], "selected next #1 ");
    for (std::size_t i = 1; i < marks.size(); ++i) EXPECT_EQ(marks[i], "locked ") << "button " << i;
    const LevelData& d = rig.levelData(1);
    EXPECT_EQ(Text("txt_level"), "关卡1");
    EXPECT_EQ(Detail("txt_bestTime"), IngameManager::RunTimeText(d.bestTime));
    EXPECT_EQ(Detail("txt_coin"), std::to_string(d.coin));
    EXPECT_EQ(Detail("txt_bonus"), CanvasLevels::BonusText(d));
    EXPECT_EQ(Detail("txt_success"), CanvasLevels::SuccessText(d));
    EXPECT_FALSE(OwnTimeShown());
}

// What the map says of a level is what its runs do: a finish at its ★★★ time (the HUD's) earns
// three stars and one physics step later two; a first three-star finish without a coin pays its
// bonus; and the cars it counts for ★★★ are those whose bot run (assets/replays/botruns.json,
// the runs the limits were pinned from) earns three stars.
TEST_F(LevelMapTest, TheThreeStarTimeBonusAndCarsForThreeStarsAreWhatTheRunsDo) {
    const auto text = engine::Paths::TryReadFile(engine::Paths::AssetRoot() / "replays" / "botruns.json");
    ASSERT_TRUE(text);
    const auto runs = engine::json::Parse(*text);
    ASSERT_TRUE(runs && runs->contains("levels"));
    constexpr float kStep = 0.02f;
    for (int level : {0, 13, 29}) {
        SCOPED_TRACE(level);
        Progress(level);
        Open();
        const LevelData& d = rig.levelData(level + 1);

        const int steps = static_cast<int>(std::lround(d.time3Star / kStep));
        EXPECT_EQ(Detail("txt_bestTime"), IngameManager::RunTimeText(d.time3Star)) << "the HUD's ★★★ time";
        EXPECT_EQ(RunScore::Stars(RunClock{steps, kStep}, d), 3);
        EXPECT_EQ(RunScore::Stars(RunClock{steps + 1, kStep}, d), 2);

        PlayerData first = rig.player();
        const RunAward paid = RunScore::Score(first, level, RunClock{steps, kStep}, 0, &d);
        ASSERT_TRUE(paid.firstCompletion);
        EXPECT_EQ(Detail("txt_bonus"), "+" + std::to_string(paid.gold));

        const auto& cars = (*runs)["levels"][static_cast<std::size_t>(level)]["cars"];
        int threeStars = 0;
        for (const auto& car : cars) {
            const int carSteps = static_cast<int>(std::lround(car["time"].get<double>() / kStep));
            threeStars += car["result"] == "finish" && RunScore::Stars(RunClock{carSteps, kStep}, d) == 3;
        }
        EXPECT_EQ(Detail("txt_success"), std::to_string(threeStars) + " of " + std::to_string(cars.size()));
        rig.ui().CloseUI(UIID::UICLevels);
    }
}

TEST_F(LevelMapTest, ALockedPressChangesNothing) {
    Progress(1, {3}, {19.0f});
    Open();
    const auto before = AllMarks();
    const std::string record = rig.player().ToJsonText();
    ASSERT_TRUE(rig.Click(Button(2)));
    EXPECT_EQ(AllMarks(), before);
    EXPECT_EQ(rig.player().ToJsonText(), record);
    EXPECT_EQ(Text("txt_level"), "关卡2");
}

// The player's own best reads in minutes and seconds, as every time in the game does.
TEST_F(LevelMapTest, SelectingACompletedLevelShowsItsOwnTimeAndMovesOnlyTheHighlight) {
    Progress(3, {3, 2, 1}, {19.25f, 75.5f, 125.25f});
    Open();
    EXPECT_EQ(rig.player().level, 3);
    EXPECT_FALSE(OwnTimeShown()) << "the next new level has no own time";
    auto marks = AllMarks();
    EXPECT_EQ(marks[0], "done #1 ***");
    EXPECT_EQ(marks[1], "done #2 **");
    EXPECT_EQ(marks[2], "done #3 *");
    EXPECT_EQ(marks[3], "selected next #4 ");

    struct Row {
        int button;
        const char* own;
    };
    for (Row r : {Row{1, "01:15.500"}, Row{2, "02:05.250"}, Row{0, "00:19.250"}}) {
        SCOPED_TRACE(r.button);
        ASSERT_TRUE(rig.Click(Button(r.button)));
        EXPECT_EQ(rig.player().level, r.button);
        EXPECT_TRUE(OwnTimeShown());
        EXPECT_EQ(Detail("txt_yourTime"), r.own);
        EXPECT_EQ(Text("txt_level"), LevelLabel(r.button));
        auto now = AllMarks();
        EXPECT_EQ(now[static_cast<std::size_t>(r.button)].rfind("selected ", 0), 0u);
        for (auto& m : now) m.erase(0, m.rfind("selected ", 0) == 0 ? 9 : 0);
        for (auto& m : marks) m.erase(0, m.rfind("selected ", 0) == 0 ? 9 : 0);
        EXPECT_EQ(now, marks) << "only the highlight moves";
    }
}

// Once every level is done there is no next new level: the map opens on the last one, with its
// own time, and the keys and Play still work.
TEST_F(LevelMapTest, WithEveryLevelCompletedItOpensOnTheLastLevelAndStaysUsable) {
    const int n = LevelCount();
    std::vector<float> times(static_cast<std::size_t>(n), 40.0f);
    times.back() = 61.0f;
    Progress(n, {}, times);
    Open();
    EXPECT_EQ(rig.player().level, n - 1);
    const auto marks = AllMarks();
    EXPECT_EQ(marks.back(), "selected done #" + std::to_string(n) + " *");
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const std::string& m) { return m.find("next") != std::string::npos; }), 0);
    EXPECT_TRUE(OwnTimeShown());
    EXPECT_EQ(Detail("txt_yourTime"), "01:01.000");

    rig.TapKey(engine::KeyCode::RightArrow);
    EXPECT_EQ(rig.player().level, n - 1) << "nothing lies past the last level";
    rig.TapKey(engine::KeyCode::LeftArrow);
    rig.TapKey(engine::KeyCode::LeftArrow);
    EXPECT_EQ(rig.player().level, n - 3);
    EXPECT_EQ(Text("txt_level"), LevelLabel(n - 3));
    rig.TapKey(engine::KeyCode::Return);
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICLevels));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "GamePlay" && IngameManager::ins; }, 8.0, "the chosen level to load"));
    EXPECT_EQ(rig.player().level, n - 3);
}

TEST_F(LevelMapTest, KeysStepOnlyThroughPlayableLevelsAndScrollTheChoiceIntoView) {
    Progress(2);
    Open();
    rig.TapKey(engine::KeyCode::RightArrow);
    EXPECT_EQ(rig.player().level, 2) << "the next new level is the last one to step to";
    rig.TapKey(engine::KeyCode::LeftArrow);
    rig.TapKey(engine::KeyCode::LeftArrow);
    rig.TapKey(engine::KeyCode::LeftArrow);
    EXPECT_EQ(rig.player().level, 0);
    // The chosen button sits inside the map's viewport.
    auto view = engine::RectTransform::Of(*rig.Find(std::string(kMap) + "Map")).ScreenRect();
    auto button = engine::RectTransform::Of(*rig.Find(Button(0))).ScreenRect();
    EXPECT_GE(button.min.x, view.min.x);
    EXPECT_LE(button.max.x, view.max.x);
}

TEST_F(LevelMapTest, TheWheelAndADragScrollTheMapAndADragSelectsNothing) {
    const int n = LevelCount();
    if (n < 8) GTEST_SKIP() << "the map is too short to scroll";
    Progress(n);
    Open();  // on the last level, the strip at its right end
    rig.Frames(1);
    auto& content = engine::RectTransform::Of(*rig.Find(std::string(kMap) + "Map/Content"));
    const float start = content.anchoredPosition.x;
    const glm::vec2 mid = engine::RectTransform::Of(*rig.Find(std::string(kMap) + "Map")).ScreenRect().center();
    engine::UiInput::Scroll(mid, {0.0f, 3.0f});
    rig.Frames(1);
    const float wheeled = content.anchoredPosition.x;
    EXPECT_GT(wheeled, start) << "turning the wheel up shows what lies further left";

    engine::UiInput::Press(mid);
    engine::UiInput::Move({mid.x - 80.0f, mid.y});
    engine::UiInput::Move({mid.x - 160.0f, mid.y});
    engine::UiInput::Release({mid.x - 160.0f, mid.y});
    rig.Frames(1);
    EXPECT_LT(content.anchoredPosition.x, wheeled);
    EXPECT_EQ(rig.player().level, n - 1) << "a drag that starts on a button is no press of it";
}

TEST_F(LevelMapTest, BackRequestsAnInterstitialAndOpensTheMenuStartingALevelRequestsNone) {
    Progress(9);  // past the first levels that never show interstitials
    AdsManager::ins->_timeWatchAdsLastest = 1000.0;
    Open();
    int before = Attempts();
    ASSERT_TRUE(rig.Click(std::string(kMap) + "Btn_Close"));
    EXPECT_EQ(Attempts(), before + 1);
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICLevels));
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));

    rig.ui().CloseUI(UIID::UICMainMenu);
    Open();
    before = Attempts();
    ASSERT_TRUE(rig.Click(std::string(kMap) + "Details/Btn_LoadLevel"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICLevels));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICMainMenu)) << "starting a level does not reopen the menu";
    EXPECT_TRUE(rig.ui().obj_loading2->activeSelf());
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "GamePlay" && IngameManager::ins; }, 8.0, "the level to load"));
    EXPECT_EQ(Attempts(), before);
    EXPECT_EQ(rig.player().level, 9);
}

}  // namespace

namespace {

TEST(LevelMapKeysTest, UnderTheNoConnectionPanelTheKeysDoNothing) {
    gametest::ScreenRig rig;
    ASSERT_TRUE(rig.booted);
    rig.player().maxLevel = 2;
    rig.Open<CanvasLevels>(UIID::UICLevels);
    engine::Platform::OverrideReachability(engine::NetworkReachability::NotReachable);
    rig.Run(1.0);
    rig.TapKey(engine::KeyCode::LeftArrow);
    rig.TapKey(engine::KeyCode::Return);
    EXPECT_EQ(rig.player().level, 2);
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICLevels));
    EXPECT_FALSE(rig.ui().obj_loading2->activeSelf());
}

// A key pressed and let go between two frames, as a real keyboard's quick tap comes.
void Tap(gametest::ScreenRig& rig, engine::KeyCode key) {
    engine::Input::SetKey(key, true);
    engine::Input::SetKey(key, false);
    rig.Frames(1);
}

// Return on the menu's PLAY opens the map and does nothing more, also once the map has been
// visited and left (its second opening came in the middle of the frame's updates, and it took the
// same press to start the level); the map's first Return then plays, at once or later.
TEST(LevelMapKeysTest, ReturnOnTheMenusPlayOpensTheMapAndTheMapsFirstReturnPlays) {
    for (bool visitedBefore : {false, true}) {
        for (int framesBetween : {0, 1, 96}) {
            SCOPED_TRACE(std::string(visitedBefore ? "map visited before, " : "first visit, ") + std::to_string(framesBetween) +
                         " frames");
            gametest::ScreenRig rig;
            ASSERT_TRUE(rig.booted);
            if (rig.IsOpenedUI(UIID::UICDailyLogin)) {
                ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICDailyLogin/Panel/btn_close"));
            }
            rig.Frames(2);
            if (visitedBefore) {
                Tap(rig, engine::KeyCode::Return);  // PLAY
                ASSERT_TRUE(rig.IsOpenedUI(UIID::UICLevels));
                Tap(rig, engine::KeyCode::Escape);
                ASSERT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
                rig.Frames(2);
            }
            Tap(rig, engine::KeyCode::Return);
            rig.Frames(1);
            ASSERT_TRUE(rig.IsOpenedUI(UIID::UICLevels)) << "the press went on to start the level";
            ASSERT_FALSE(rig.ui().obj_loading2->activeSelf());
            rig.Frames(framesBetween);
            Tap(rig, engine::KeyCode::Return);
            EXPECT_TRUE(rig.ui().obj_loading2->activeSelf()) << "the map's first Return plays";
            EXPECT_FALSE(rig.IsOpenedUI(UIID::UICLevels));
        }
    }
}

TEST(LevelMapKeysTest, EscapeLeavesTheMapForTheMenu) {
    gametest::ScreenRig rig;
    ASSERT_TRUE(rig.booted);
    rig.Open<CanvasLevels>(UIID::UICLevels);
    rig.TapKey(engine::KeyCode::Escape);
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICLevels));
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
}

}  // namespace

namespace {

// The map is built from the level table, whatever its length: one level or thirty.
TEST(LevelMapCountTest, OneButtonPerLevelOfTheTableForAnyCount) {
    for (int count : {1, 30}) {
        SCOPED_TRACE(count);
        gametest::ScreenRig rig;
        ASSERT_TRUE(rig.booted);
        auto& table = GameManager::ins->levelDatas;
        table.resize(static_cast<std::size_t>(count) + 1, table.at(1));
        rig.player().maxLevel = count;
        rig.player().levelStars.assign(static_cast<std::size_t>(count), 2);
        rig.player().yourTime.assign(static_cast<std::size_t>(count), 50.0f);
        auto& map = rig.Open<CanvasLevels>(UIID::UICLevels);
        EXPECT_EQ(map.btn_SelectLevels.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(rig.player().level, count - 1);
        rig.Frames(1);
        auto view = engine::RectTransform::Of(*rig.Find(std::string(kMap) + "Map")).ScreenRect();
        auto last = engine::RectTransform::Of(map.btn_SelectLevels.back()->gameObject()).ScreenRect();
        EXPECT_TRUE(view.Contains(last.center())) << "the last level is scrolled into view";
    }
}

}  // namespace
