// The screens of chasing a best run: the restart action (R) from the run, the pause menu and the
// result screens, never under the settings or the gate, asking for the interstitial as REPLAY
// does; the split under the clock for 2 s of game time; the victory screen's splits; the ghost's
// setting; WATCH on the level map, which plays a kept run, records nothing and comes back to
// the map on the level watched.
#include "engine/core/Input.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/GhostCar.h"
#include "game/gameplay/ReplayTape.h"
#include "game/ui/CanvasLevels.h"
#include "game/ui/CanvasSetting.h"
#include "game/ui/SplitTimes.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace starlap;
using engine::KeyCode;
namespace fs = std::filesystem;

namespace {

const std::string kHud = gametest::LevelRig::kHud;
// kSplit ends in a slash, so the texts inside the plate are reached by appending their names, and
// the plate itself is looked up by the same string.
const std::string kSplit = kHud + "obj_UIgame/ClockPlate/SplitReadout/SplitPlate/";
const std::string kScreens = "UIManager/CanvasParent/";

class ChaseScreensTest : public ::testing::Test {
protected:
    // The rig member has already booted its game when this runs. The process id in the directory
    // name keeps test processes running side by side apart, and emptying the directory means no
    // kept best run is there at the start, so the rival is the reference run.
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        engine::Input::Reset();
        dir = fs::temp_directory_path() / ("starlap-chase-screens-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ReplayLaunch::bestRunDir = dir;
        ReplayLaunch::gameVersion = "test";
    }
    // The input state, the ReplayLaunch fields and the ghost setting are not part of the fixture
    // and would carry over into the next test. The error code overload keeps a directory that
    // cannot be removed from throwing here.
    void TearDown() override {
        engine::Input::Reset();
        ReplayLaunch::EndWatch();
        ReplayLaunch::bestRunDir.clear();
        GhostCar::SetEnabled(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A missing object counts as not shown, so a false result does not tell a hidden object from a
    // wrong path.
    bool Shown(const std::string& path) {
        auto* go = rig.Find(path);
        return go && go->activeInHierarchy();
    }
    // The path must lead to an object with a Text component; neither pointer is checked.
    std::string Text(const std::string& path) { return rig.Find(path)->GetComponent<engine::Text>()->text(); }
    // The count runs over all events logged so far, so a caller takes it before and after an
    // action and compares the difference.
    int Attempts() {
        auto e = rig.h.EventNames();
        return static_cast<int>(std::count(e.begin(), e.end(), "inter_attempt"));
    }
    // The car at `speed` m/s from `back` m before split point `i`, the clock running.
    void DriveThroughSplit(std::size_t i, float speed, float back = 1.5f) {
        rig.Touch("Start");
        const SplitGate& g = rig.gm().currentLevel->splits.at(i);
        auto& car = rig.car();
        // The car goes behind the gate on the gate's own axis and 0.6 m up, so the velocity set
        // next carries it through in the forward direction. With the default 1.5 m at 5 m/s that
        // takes about 0.3 s, well inside the 2 s the tests wait.
        car.transform().SetPosition(g.position - g.forward * back + glm::vec3(0, 0.6f, 0));
        car.rb->SetVelocity(g.forward * speed);
    }

    gametest::LevelRig rig;
    fs::path dir;
};

TEST_F(ChaseScreensTest, RRestartsFromTheRunThePauseMenuAndTheResultScreensWithinAFrame) {
    struct Way {
        const char* name;
        std::function<void(gametest::LevelRig&)> before;
        UIID closed;  // the screen that gives way to the HUD
    };
    // Each row brings a fresh run into one state before R is pressed. UICGamePlay in the last
    // field means no other screen has to close, and the check for a closed screen is then skipped.
    const Way ways[] = {
        {"driving", [](gametest::LevelRig&) {}, UIID::UICGamePlay},
        {"paused", [](gametest::LevelRig& r) { ASSERT_TRUE(r.Click(kHud + "obj_UIgame/Btn_openGameMenu")); }, UIID::UICGamePlay},
        {"on the victory screen",
         [](gametest::LevelRig& r) {
             r.Touch("Finish");
             ASSERT_TRUE(r.RunUntil([&] { return r.IsOpenedUI(UIID::UICVictory); }, 3.0, "the victory screen"));
         },
         UIID::UICVictory},
        {"on the fail screen",
         [](gametest::LevelRig& r) {
             r.Touch("Kill Volume");
             ASSERT_TRUE(r.RunUntil([&] { return r.IsOpenedUI(UIID::UICFail); }, 3.0, "the fail screen"));
         },
         UIID::UICFail},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(rig.StartLevel(0));
        rig.Touch("Start");
        rig.car().rb->SetVelocity(rig.car().transform().forward() * 6.0f);
        // Driving for a while first gives the restart something to undo: without it the clock and
        // position checks below could pass with no restart at all.
        rig.Run(1.5);
        way.before(rig);
        // TapKey would run a second frame with the key up before anything could be checked;
        // setting the key by hand lets the checks look at the state after exactly one frame.
        engine::Input::SetKey(KeyCode::R, true);
        rig.Frames(1);  // a sixty-fourth of a second of game time, well inside half a second
        // A level counts its first run as 1, so 2 means one restart within the same manager; a
        // reload of the scene would begin again at 1.
        EXPECT_EQ(rig.gm().runs(), 2) << "restarted in the same scene";
        EXPECT_EQ(rig.gm().clock().steps, 0);
        EXPECT_EQ(Text(kHud + "obj_UIgame/ClockPlate/txt_timePlay"), "00:00.000");
        // The restarted car rests 0.1 m away from startPosition, not on it; distances from 0.09 to
        // 0.11 m pass.
        EXPECT_NEAR(glm::distance(rig.car().transform().position(), rig.gm().currentLevel->startPosition), 0.1f, 0.01f);
        EXPECT_TRUE(rig.IsOpenedUI(UIID::UICGamePlay));
        EXPECT_FALSE(Shown(kHud + "obj_GameMenu"));
        if (way.closed != UIID::UICGamePlay) {
            EXPECT_FALSE(rig.IsOpenedUI(way.closed));
        }
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the pause menu let go";
        EXPECT_TRUE(rig.gm().obj_uiControll->activeSelf()) << "the controls are back";
        engine::Input::SetKey(KeyCode::R, false);
        rig.Frames(1);
        EXPECT_EQ(rig.gm().runs(), 2) << "held, R restarts once";
    }
}

TEST_F(ChaseScreensTest, RDoesNothingUnderTheSettingsOrTheNoConnectionPanel) {
    ASSERT_TRUE(rig.StartLevel(0));
    ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_openSetting"));
    rig.TapKey(KeyCode::R);
    EXPECT_EQ(rig.gm().runs(), 1) << "under the settings";
    // Both the settings and the pause menu are closed again, so that in the second half the
    // no-connection panel is the one thing that can hold R back.
    rig.ui().CloseUI(UIID::UICSetting);
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_continue"));
    engine::Platform::OverrideReachability(engine::NetworkReachability::NotReachable);
    rig.Run(1.0);
    rig.TapKey(KeyCode::R);
    EXPECT_EQ(rig.gm().runs(), 1) << "under the no-connection panel";
    // The override is global and would reach later tests. Only EXPECT checks stand between setting
    // it and this line, so a failed check still gets here.
    engine::Platform::OverrideReachability(engine::NetworkReachability::ViaLocalAreaNetwork);
}

TEST_F(ChaseScreensTest, TheRestartAsksForTheInterstitialAsReplayDoes) {
    for (int level : {0, 9}) {  // the first levels never show one; later ones go to the capping
        SCOPED_TRACE(level);
        rig.player().maxLevel = level;
        ASSERT_TRUE(rig.StartLevel(level));
        // The fade overlay takes presses while it blocks raycasts, and the click on the menu
        // button would fail under it.
        ASSERT_TRUE(rig.RunUntil([&] { return rig.FadeClear(); }, 3.0, "the fade of the load before"));
        AdsManager::ins->_timeWatchAdsLastest = 1000.0;
        int before = Attempts();
        ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
        // Taken before the click, so that AwaitNewLevel can tell the manager of the reloaded level
        // from this one.
        const engine::Ref<IngameManager> replayed = IngameManager::ins;
        ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_reloadLevel"));
        // Counted right after the click and before the reload is awaited, so the request has to
        // come from the press itself.
        const int byReplay = Attempts() - before;
        ASSERT_TRUE(rig.AwaitNewLevel(replayed, 10.0));
        rig.Run(0.5);
        ASSERT_TRUE(rig.ui().KeysReachScreens()) << "the reload is over";
        // Put back to the value REPLAY started from, so both ways of restarting meet the capping
        // in the same state.
        AdsManager::ins->_timeWatchAdsLastest = 1000.0;
        before = Attempts();
        rig.TapKey(KeyCode::R);
        EXPECT_EQ(rig.gm().runs(), 2);
        EXPECT_EQ(Attempts() - before, byReplay);
        // Equality alone would also hold if neither way ever asked; this pins the number, 0 on
        // level index 0 and 1 on index 9.
        EXPECT_EQ(byReplay, level == 0 ? 0 : 1);
    }
}

TEST_F(ChaseScreensTest, ASplitShowsUnderTheClockForTwoSecondsOfGameTimeWithItsGap) {
    ASSERT_TRUE(rig.StartLevel(0));
    ASSERT_EQ(rig.gm().rival().source, RunSource::Reference);
    const int reference = *rig.gm().rival().SplitAt(0);
    DriveThroughSplit(0, 5.0f);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.gm().splits().empty(); }, 2.0, "the first split"));
    const RunSplit s = rig.gm().splits().front();
    EXPECT_EQ(s.rival, reference);
    ASSERT_TRUE(Shown(kSplit));
    // Driven there from the start line in a moment: far ahead of the reference run.
    EXPECT_LT(s.steps, reference);
    // Steps last 0.02 s, so a gap of -50 steps reads as one second ahead.
    EXPECT_EQ(Text(kSplit + "txt_splitGap"), SplitGapText(s.steps - reference, 0.02f));
    EXPECT_EQ(Text(kSplit + "txt_splitGap").front(), '-');
    EXPECT_EQ(rig.Find(kSplit + "txt_splitGap")->GetComponent<engine::Text>()->color, ui::color::kAccent);
    EXPECT_EQ(Text(kSplit + "txt_splitTime"), "S1  " + IngameManager::RunTimeText(static_cast<float>(s.steps) * 0.02f));
    ASSERT_TRUE(rig.Click(kHud + "obj_UIgame/Btn_openGameMenu"));
    // Longer than the 2 s the readout lasts, so a readout timed on unscaled time would be gone by
    // the check after CONTINUE.
    rig.Run(3.0);
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_continue"));
    EXPECT_TRUE(Shown(kSplit)) << "a paused level holds it";
    rig.Run(2.1);
    EXPECT_FALSE(Shown(kSplit)) << "gone after 2 s";

    // Behind: the same split reached long after the reference run did.
    rig.gm().Restart();
    rig.Touch("Start");
    // Waits out the reference run's split time and one second more: with a reference of 500 steps
    // that is 10 + 1 = 11 s, so the gap must come out positive.
    rig.Run(static_cast<double>(reference) * 0.02 + 1.0);
    const SplitGate& g = rig.gm().currentLevel->splits.at(0);
    // Placed by hand because the wait has to fall between touching Start and reaching the gate,
    // which DriveThroughSplit does in one go.
    rig.car().transform().SetPosition(g.position - g.forward * 1.5f + glm::vec3(0, 0.6f, 0));
    rig.car().rb->SetVelocity(g.forward * 5.0f);
    // This relies on Restart having emptied the list; a split left from the first run would end
    // the wait at once.
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.gm().splits().empty(); }, 2.0, "the first split, late"));
    EXPECT_EQ(Text(kSplit + "txt_splitGap").front(), '+');
    EXPECT_EQ(rig.Find(kSplit + "txt_splitGap")->GetComponent<engine::Text>()->color, ui::color::kStop);
}

TEST_F(ChaseScreensTest, TheVictoryScreenListsTheSplitsAndTheFinishAgainstTheRival) {
    ASSERT_TRUE(rig.StartLevel(0));
    DriveThroughSplit(0, 5.0f);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.gm().splits().size() == 1; }, 2.0, "the first split"));
    // Finishing after a single split leaves the others unreached, so the list should hold one
    // split row, then FINISH in Row2, and no third row.
    rig.Touch("Finish");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(UIID::UICVictory); }, 3.0, "the victory screen"));
    const std::string list = kScreens + "UICVictory/Panel/SplitList/";
    EXPECT_EQ(Text(list + "txt_title"), "SPLITS  vs  REFERENCE RUN");
    const RunSplit s = rig.gm().splits().front();
    EXPECT_EQ(Text(list + "Row1/Name"), "S1");
    EXPECT_EQ(Text(list + "Row1/Gap"), SplitGapText(*s.Gap(), 0.02f));
    EXPECT_EQ(Text(list + "Row2/Name"), "FINISH");
    EXPECT_EQ(Text(list + "Row2/Time"), IngameManager::RunTimeText(rig.gm().clock().Seconds()));
    // The clock is read after the screen has opened, so the match also needs it to have stood
    // still since the finish.
    EXPECT_EQ(Text(list + "Row2/Gap"), SplitGapText(rig.gm().clock().steps - *rig.gm().rival().finishSteps, 0.02f));
    EXPECT_FALSE(Shown(list + "Row3"));
}

TEST_F(ChaseScreensTest, TheGhostSettingIsItsOwnKeyAndShowsAtOnce) {
    // A value stored earlier would hide the default that the next line checks.
    engine::Prefs::DeleteKey(GhostCar::kPrefsKey);
    ASSERT_TRUE(GhostCar::Enabled()) << "on for a new player";
    rig.Open<CanvasSetting>(UIID::UICSetting);
    const std::string row = kScreens + "UICSetting/Panel/GhostRow/";
    EXPECT_EQ(Text(row + "Btn_toggleGhost/Label"), "ON");
    const std::string record = rig.player().ToJsonText();
    ASSERT_TRUE(rig.Click(row + "Btn_toggleGhost"));
    EXPECT_EQ(Text(row + "Btn_toggleGhost/Label"), "OFF");
    // The fallback is 1, so a key that was never written reads as on and fails; only a stored 0
    // passes.
    EXPECT_EQ(engine::Prefs::GetInt(GhostCar::kPrefsKey, 1), 0);
    EXPECT_EQ(rig.player().ToJsonText(), record) << "not in the player record";
    ASSERT_TRUE(rig.Click(row + "Btn_toggleGhost"));
    EXPECT_TRUE(GhostCar::Enabled());
}

TEST_F(ChaseScreensTest, WatchPlaysAKeptRunRecordsNothingAndComesBackToTheMap) {
    // A finish of level 1 kept as the best run.
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Touch("Start");
    rig.car().rb->SetVelocity(rig.car().transform().forward() * 7.0f);
    rig.Run(2.0);
    rig.Touch("Finish");
    rig.Run(2.5);
    ASSERT_EQ(rig.player().maxLevel, 1);
    rig.ui().CloseUI(UIID::UICVictory);
    rig.h.rt.LoadScene("Home");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "Home"; }, 3.0, "home"));
    rig.Frames(2);  // the home scene's first screens open

    auto& map = rig.Open<CanvasLevels>(UIID::UICLevels);
    const std::string details = kScreens + "UICLevels/Details/";
    // With maxLevel at 1 the map opens on index 1, which has not been driven yet; index 0,
    // selected next, has the finish from above.
    EXPECT_FALSE(Shown(details + "WatchRuns/Btn_watchBest")) << "the next new level has nothing to watch";
    map.Btn_SelectLevel(0);
    ASSERT_TRUE(Shown(details + "WatchRuns/Btn_watchBest"));
    ASSERT_TRUE(Shown(details + "WatchRuns/Btn_watchReference"));
    // A copy, not a reference: player() hands out the live record, which would otherwise be
    // compared with itself at the end.
    const PlayerData before = rig.player();
    ASSERT_TRUE(rig.Click(details + "WatchRuns/Btn_watchReference"));
    // The scene name alone is not enough, as the checks below go through the manager and need the
    // level set up with its car.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "GamePlay" && IngameManager::ins && IngameManager::ins->currentCar; }, 10.0,
                             "the level to load"));
    EXPECT_EQ(ReplayLaunch::watching, RunSource::Reference);
    EXPECT_FALSE(rig.gm().obj_uiControll->activeSelf()) << "nothing to press: the tape drives";
    EXPECT_EQ(rig.gm().rival().source, RunSource::Best) << "measured against the player's best";
    EXPECT_EQ(Text(kHud + "obj_UIgame/LevelPlate/GhostLine/GhostPlate/txt_ghost"),
              "WATCHING: REFERENCE RUN  \u00b7  Esc back to the map");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.gm().finish; }, 40.0, "the reference run's finish"));
    EXPECT_EQ(rig.gm().outcome(), IngameManager::Outcome::Finished);
    EXPECT_EQ(rig.gm().splits().size(), 3u) << "the clock and the splits run as for a drive";
    EXPECT_TRUE(rig.gm().rival().finishSteps.has_value());
    // Nothing is pressed here: the return to the map has to follow from the tape's finish by
    // itself.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "Home" && rig.IsOpenedUI(UIID::UICLevels); }, 10.0, "the map again"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICVictory));
    EXPECT_EQ(rig.player().level, 0) << "on the level watched";
    EXPECT_EQ(rig.player().gold, before.gold) << "nothing recorded";
    EXPECT_EQ(rig.player().levelStars, before.levelStars);
    EXPECT_EQ(rig.player().yourTime, before.yourTime);
    // Left set, these two would turn the next level into another watch.
    EXPECT_EQ(ReplayLaunch::watching, RunSource::None);
    EXPECT_EQ(ReplayLaunch::playback, nullptr) << "the next level is driven";
}

}  // namespace
