// Every screen by keys: the focus starts on a screen's first widget, the arrows move it to what
// lies that way, Return presses it through real hit testing, a covered widget is out of reach,
// the ring shows after a key and hides at a click, a focused slider moves with Left and Right,
// Escape closes a full-screen ad that may be closed, and Escape toggles the pause menu.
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

    rig.TapKey(KeyCode::Escape);
    rig.TapKey(KeyCode::DownArrow);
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

TEST(FocusKeysAdTest, EscapeClosesAFullScreenAdOnlyOnceItMayBeClosed) {
    gametest::ScreenRig rig{gametest::HarnessOptions{}};  // ads that fill, not scripted
    ASSERT_TRUE(rig.booted);
    rig.player().level = 5;  // past the first level without interstitials
    rig.h.Run(25.0);         // past the capping time since the start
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
}

}  // namespace
