// Every screen by keys: the focus starts on a screen's first widget, the arrows move it to what
// lies that way, Return presses it through real hit testing, a covered widget is out of reach,
// the ring shows after a key and hides at a click and, while the keys are in use, follows the
// screens, a focused slider moves with Left and Right, Escape closes a full-screen ad that may be
// closed, Escape toggles the pause menu, and the back keys leave the calendar, victory and fail
// screens by their way out.
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdsManager.h"
#include "game/ui/AdOverlay.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace starlap;
using engine::KeyCode;
using engine::UiFocus;

namespace {

const std::string kHud = gametest::LevelRig::kHud;

class FocusKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        engine::Input::Reset();
    }
    std::string FocusedName() { return UiFocus::Focused() ? UiFocus::Focused()->name : std::string("(none)"); }
    bool RingDrawn() {
        const auto items = engine::BuildUiDrawList(1280, 720);
        return std::any_of(items.begin(), items.end(), [](const engine::UiDrawItem& i) { return i.canvasSortingOrder == INT_MAX; });
    }
    gametest::LevelRig rig;
};

TEST_F(FocusKeysTest, ThePauseMenuByKeysAloneFromEscapeToReplay) {
    ASSERT_TRUE(rig.StartLevel(0));
    rig.TapKey(KeyCode::Escape);
    ASSERT_TRUE(rig.Find(kHud + "obj_GameMenu")->activeInHierarchy());
    rig.TapKey(KeyCode::DownArrow);  // the first key lands on the screen's first widget
    EXPECT_EQ(FocusedName(), "Btn_continue");
    EXPECT_TRUE(RingDrawn());
    rig.TapKey(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "Btn_reloadLevel");
    rig.TapKey(KeyCode::UpArrow);
    EXPECT_EQ(FocusedName(), "Btn_continue");
    rig.TapKey(KeyCode::Escape);
    EXPECT_FALSE(rig.Find(kHud + "obj_GameMenu")->activeInHierarchy()) << "Escape again closes the menu";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The keys are in use now: the menu opens with the ring already on its first widget.
    rig.TapKey(KeyCode::Escape);
    EXPECT_EQ(FocusedName(), "Btn_continue");
    EXPECT_TRUE(RingDrawn());
    rig.TapKey(KeyCode::DownArrow);
    rig.TapKey(KeyCode::Return);
    EXPECT_EQ(rig.gm().outcome(), IngameManager::Outcome::Abandoned) << "REPLAY pressed by Return";
}

TEST_F(FocusKeysTest, AClickHidesTheRingUntilTheNextKey) {
    ASSERT_TRUE(rig.StartLevel(0));
    rig.TapKey(KeyCode::Escape);
    rig.TapKey(KeyCode::DownArrow);
    ASSERT_TRUE(RingDrawn());
    ASSERT_TRUE(rig.Click(kHud + "obj_GameMenu/Panel/Btn_openSetting"));
    EXPECT_FALSE(RingDrawn());
    rig.ui().CloseUI(UIID::UICSetting);
}

TEST_F(FocusKeysTest, CoveredWidgetsAreOutOfReach) {
    // The gate over Home: Return presses its CONTINUE, never the menu's PLAY under it.
    rig.h.Run(1.0);
    const auto before = UiFocus::Reachable();
    ASSERT_FALSE(before.empty());
    engine::GameObject* under = &before.front()->gameObject();
    engine::Platform::OverrideReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Find("CanvasNoInternet/objPanel")->activeInHierarchy(); }, 2.0, "the gate"));
    rig.TapKey(KeyCode::Return);
    EXPECT_EQ(FocusedName(), "BtnContinue");
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICLevels));
    for (engine::Selectable* s : UiFocus::Reachable()) EXPECT_EQ(s->gameObject().name, "BtnContinue");
    EXPECT_TRUE(RingDrawn());
    UiFocus::Focus(under);  // focused before the gate came: no ring where the keys cannot press
    EXPECT_FALSE(RingDrawn()) << under->name;
    engine::Platform::OverrideReachability(engine::NetworkReachability::ViaLocalAreaNetwork);
}

TEST_F(FocusKeysTest, AFocusedSliderMovesWithLeftAndRight) {
    rig.ui().OpenUI(UIID::UICSetting);
    rig.Frames(1);
    auto* slider = rig.Find("UIManager/CanvasParent/UICSetting/Panel/slider_volume");
    ASSERT_TRUE(slider);
    UiFocus::Focus(slider);
    auto& s = *slider->GetComponent<engine::Slider>();
    s.SetValue(0.5f);
    rig.TapKey(KeyCode::RightArrow);
    EXPECT_NEAR(s.value(), 0.6f, 1e-5f);
    rig.TapKey(KeyCode::LeftArrow);
    rig.TapKey(KeyCode::LeftArrow);
    EXPECT_NEAR(s.value(), 0.4f, 1e-5f);
    EXPECT_EQ(UiFocus::Focused(), slider) << "Left and Right adjust; they do not leave the slider";
}

// While the keys are in use the ring is where Return would press, with no key needed to find it:
// on a screen that a press opened, and when the focused widget stops taking presses. After a
// click it waits for a key, as before.
TEST_F(FocusKeysTest, WhileTheKeysAreInUseTheRingFollowsTheScreens) {
    const std::string menu = "UIManager/CanvasParent/UICMainMenu/";
    if (rig.IsOpenedUI(UIID::UICDailyLogin)) {
        ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICDailyLogin/Panel/btn_close"));
    }
    rig.Frames(2);
    rig.TapKey(KeyCode::DownArrow);
    ASSERT_EQ(FocusedName(), "btn_play");
    rig.TapKey(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "btn_play") << "the PAINT tab at the other end of the bottom row lies beside, not below";
    rig.TapKey(KeyCode::RightArrow);  // the menu's own key: the next car, which is not owned
    EXPECT_NE(FocusedName(), "btn_play") << "PLAY takes no press for a car not owned";
    EXPECT_TRUE(RingDrawn());
    rig.TapKey(KeyCode::LeftArrow);
    rig.TapKey(KeyCode::UpArrow);
    rig.TapKey(KeyCode::DownArrow);
    ASSERT_EQ(FocusedName(), "btn_play");
    rig.TapKey(KeyCode::Return);
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICLevels));
    EXPECT_EQ(FocusedName(), "Btn_LoadLevel") << "the map opens with the ring on PLAY";
    EXPECT_TRUE(RingDrawn());

    ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICLevels/Btn_Close"));
    rig.Frames(2);
    EXPECT_FALSE(RingDrawn()) << "after a click the ring waits for a key";
    EXPECT_EQ(FocusedName(), "(none)");

    UiFocus::ShowRing(true);
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Touch("Start");
    rig.Run(1.0);
    rig.Touch("Finish");
    rig.Run(1.0);
    EXPECT_EQ(FocusedName(), "(none)") << "between the finish and the results the HUD's pause button gets no ring";
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(UIID::UICVictory); }, 3.0, "the victory screen"));
    rig.Frames(1);
    EXPECT_EQ(FocusedName(), "Btn_Next");
}

// Escape and pad B press the button a player leaves a screen by: the calendar's close, and HOME
// on the victory and fail screens (NEXT and REPLAY stay in the levels).
TEST_F(FocusKeysTest, TheBackKeysLeaveTheCalendarVictoryAndFailScreensByTheirWayOut) {
    for (KeyCode back : {KeyCode::Escape, KeyCode::PadB}) {
        SCOPED_TRACE(engine::Input::KeyName(back));
        gametest::LevelRig r;
        ASSERT_TRUE(r.booted);
        r.ui().OpenUI(UIID::UICDailyLogin);
        r.Frames(1);
        r.TapKey(back);
        EXPECT_FALSE(r.IsOpenedUI(UIID::UICDailyLogin));
        EXPECT_TRUE(r.IsOpenedUI(UIID::UICMainMenu)) << "the calendar closes to the main menu";

        ASSERT_TRUE(r.StartLevel(0));
        r.Touch("Start");
        r.Run(1.0);
        r.Touch("Finish");
        ASSERT_TRUE(r.RunUntil([&] { return r.IsOpenedUI(UIID::UICVictory); }, 5.0, "the victory screen"));
        const int maxLevel = r.player().maxLevel;
        r.TapKey(back);
        EXPECT_FALSE(r.IsOpenedUI(UIID::UICVictory));
        EXPECT_EQ(r.player().maxLevel, maxLevel) << "the finish stays scored";
        ASSERT_TRUE(r.RunUntil([&] { return r.scene() == "Home"; }, 8.0, "Home, as HOME goes"));

        ASSERT_TRUE(r.StartLevel(0));
        r.Touch("Kill Volume");
        ASSERT_TRUE(r.RunUntil([&] { return r.IsOpenedUI(UIID::UICFail); }, 5.0, "the fail screen"));
        r.TapKey(back);
        EXPECT_FALSE(r.IsOpenedUI(UIID::UICFail));
        ASSERT_TRUE(r.RunUntil([&] { return r.scene() == "Home"; }, 8.0, "Home, as HOME goes"));
    }
}

TEST(FocusKeysAdTest, EscapeClosesAFullScreenAdOnlyOnceItMayBeClosed) {
    gametest::ScreenRig rig{gametest::HarnessOptions{}};  // ads that fill, not scripted
    ASSERT_TRUE(rig.booted);
    rig.player().maxLevel = 5;  // the map opens on level 6, past the first levels without interstitials
    rig.h.Run(25.0);            // past the capping time since the start
    rig.ui().OpenUI(UIID::UICLevels);
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    ASSERT_TRUE(rig.RunUntil([] { return AdOverlay::FullScreenShown(); }, 2.0, "the interstitial"));
    auto closable = [&] { return rig.Find("AdOverlay/FullScreenAd/btn_close")->activeInHierarchy(); };
    if (!closable()) {
        rig.TapKey(KeyCode::Escape);
        EXPECT_TRUE(AdOverlay::FullScreenShown()) << "no close before the ad allows it";
        ASSERT_TRUE(rig.RunUntil(closable, 30.0, "the close button"));
    }
    rig.TapKey(KeyCode::Escape);
    EXPECT_FALSE(AdOverlay::FullScreenShown());
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICLevels)) << "the press that closed the ad does not go back on the map as well";
}

}  // namespace
