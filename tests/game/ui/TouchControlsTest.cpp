// When a level shows its on-screen controls: automatically for touch and hidden while keys or a
// pad drive (hidden controls never stop the keys), always, or never; the choice on the control-
// scheme screen, stored under its own prefs key and read back at the next start.
#include "engine/core/PrefsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/core/TouchControls.h"
#include "game/ui/CanvasControllers.h"
#include "game/ui/ControlLayouts.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

using namespace starlap;
using engine::KeyCode;

namespace {

// Plays levels with keys, a simulated pad axis and numbered pointers, and checks after a few
// frames whether the on-screen controls are shown and whether the car gets throttle. The display
// mode is held by TouchControls and kept in the prefs store, so the fixture reloads it before and
// after each test. The last test needs no level: it steps the mode on the scheme screen, then
// edits the store directly to see what a reload makes of it.
constexpr const char* kSchemes = "UIManager/CanvasParent/UICControllers/Panel/";
constexpr int kFinger = 1;

class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        TouchControls::Reload();
    }
    void TearDown() override {
        // An assertion that stops a test between Press and Release would leave a finger down, so
        // held pointers are cancelled here.
        engine::UiInput::CancelAll();
        // The key has to go before the reload; the other way round, the reload would bring back
        // the mode that the test had stored.
        engine::Prefs::DeleteKey(TouchControls::kPrefsKey);
        TouchControls::Reload();
    }
    ControlInput& controls() { return *rig.gm().obj_uiControll->GetComponent<ControlInput>(); }
    engine::GameObject& gas() { return rig.gm().controls_up[0]->gameObject(); }
    glm::vec2 Centre(engine::GameObject& go) {
        glm::vec2 p{};
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. If no centre is found, the test is marked failed and goes on with the
        // point as it is.
        EXPECT_TRUE(engine::UiInput::CenterOf(go, p));
        return p;
    }
    // Holds `key` for a few frames: the car's throttle then, and lets go.
    float ThrottleWhileHeld(KeyCode key) {
        engine::Input::SetKey(key, true);
        rig.Frames(3);
        // Read while the key is still down; the frames after the release would let the throttle
        // go.
        const float v = rig.car().v;
        engine::Input::SetKey(key, false);
        rig.Frames(2);
        return v;
    }

    gametest::LevelRig rig;
};

TEST_F(TouchControlsTest, AutomaticallyTheyShowForTouchAndHideForKeysWhichStillDrive) {
    rig.TapKey(KeyCode::Return);  // the menus by keys
    ASSERT_TRUE(rig.StartLevel(0));
    EXPECT_FALSE(controls().shown()) << "a player on keys starts without them";
    EXPECT_GT(ThrottleWhileHeld(KeyCode::W), 1.0f) << "hidden controls never stop the keys";

    // A thumb where the hidden pedal is presses it and brings the controls back.
    engine::UiInput::Press(Centre(gas()), kFinger);
    rig.Frames(3);
    EXPECT_TRUE(controls().shown());
    EXPECT_GT(rig.car().v, 1.0f) << "the hidden pedal took the press";
    engine::UiInput::Release(Centre(gas()), kFinger);
    rig.Frames(2);
    EXPECT_TRUE(controls().shown()) << "they stay until keys or a pad drive";

    rig.TapKey(KeyCode::Tab);  // the camera: no driving
    EXPECT_TRUE(controls().shown());
    rig.TapKey(KeyCode::D);
    EXPECT_FALSE(controls().shown()) << "a steering key hides them";

    engine::UiInput::Press(Centre(gas()), kFinger);
    rig.Frames(2);
    // The finger is still on the pedal while the stick leans, so both kinds of input are active at
    // once and the finger must win. The stick keeps leaning after the release, and that is what
    // hides the controls then.
    engine::Input::SetAxisSource("Horizontal", "gamepad", 0.4f);
    rig.Frames(2);
    EXPECT_TRUE(controls().shown()) << "a thumb on them keeps them, whatever else drives";
    engine::UiInput::Release(Centre(gas()), kFinger);
    rig.Frames(2);
    EXPECT_FALSE(controls().shown()) << "the pad's stick leaning hides them";
    engine::Input::SetAxisSource("Horizontal", "gamepad", 0.0f);
}

TEST_F(TouchControlsTest, ALevelEnteredByTouchStartsWithThemShown) {
    engine::UiInput::Click({20, 20});  // the mouse on a menu: not on them
    ASSERT_TRUE(rig.StartLevel(0));
    EXPECT_FALSE(controls().shown());
    // The same point as the click before, so the pointer id alone makes this one count as touch.
    engine::UiInput::Click({20, 20}, kFinger);
    ASSERT_TRUE(rig.StartLevel(0));
    EXPECT_TRUE(controls().shown()) << "the last press was a finger";
}

TEST_F(TouchControlsTest, AlwaysAndNeverHoldWhateverDrives) {
    TouchControls::Set(TouchControlsMode::Always);
    rig.TapKey(KeyCode::Return);
    ASSERT_TRUE(rig.StartLevel(0));
    EXPECT_TRUE(controls().shown());
    EXPECT_GT(ThrottleWhileHeld(KeyCode::W), 1.0f);
    EXPECT_TRUE(controls().shown()) << "always: keys do not hide them";

    TouchControls::Set(TouchControlsMode::Never);
    rig.Frames(1);
    EXPECT_FALSE(controls().shown());
    const glm::vec2 at = Centre(gas());
    engine::UiInput::Press(at, kFinger);
    rig.Frames(3);
    EXPECT_FALSE(controls().shown());
    EXPECT_EQ(rig.car().v, 0.0f) << "never: a press goes through where the pedal would be";
    engine::UiInput::Release(at, kFinger);
    EXPECT_GT(ThrottleWhileHeld(KeyCode::W), 1.0f) << "and the keys drive";
}

TEST_F(TouchControlsTest, TheSchemeScreenStepsThroughTheChoicesAndStoresThemApartFromTheRecord) {
    auto& screen = rig.Open<CanvasControllers>(UIID::UICControllers);
    rig.Frames(1);
    auto label = [&] { return screen.txt_touchControls->text(); };
    EXPECT_EQ(label(), "ON SCREEN: AUTOMATIC");
    EXPECT_NE(screen.txt_touchNote->text().find("touch"), std::string::npos) << "the screen says when they show";
    const std::string button = std::string(kSchemes) + "TouchControls/Btn_touchControls";
    // Three presses go from automatic round to automatic again. The fourth shows that the circle
    // goes on, and leaves "always" for the checks below.
    for (const char* want : {"always", "never", "automatic", "always"}) {
        ASSERT_TRUE(rig.Click(button));
        EXPECT_EQ(rig.h.prefs->GetString(TouchControls::kPrefsKey), want);
    }
    EXPECT_EQ(label(), "ON SCREEN: ALWAYS");
    EXPECT_EQ(rig.player().ToJson().dump().find("always"), std::string::npos) << "not in the player record";

    TouchControls::Set(TouchControlsMode::Automatic);  // as if changed elsewhere; the next start reads the store
    // Written straight to the store, so the mode in memory is still Automatic and only the reload
    // can turn it into Never.
    rig.h.prefs->SetString(TouchControls::kPrefsKey, "never");
    TouchControls::Reload();
    EXPECT_EQ(TouchControls::mode(), TouchControlsMode::Never);
    // The mode in memory is Never at this point, so getting Automatic proves a fallback and not
    // just that the old mode was kept.
    rig.h.prefs->SetString(TouchControls::kPrefsKey, "sometimes");
    TouchControls::Reload();
    EXPECT_EQ(TouchControls::mode(), TouchControlsMode::Automatic) << "a stored text it does not know";
    EXPECT_EQ(rig.h.prefs->GetString(TouchControls::kPrefsKey), "sometimes") << "left as it was until the player picks";
}

}  // namespace
