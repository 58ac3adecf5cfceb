// The controls page: a slot waits for the next key and binds it, the change is stored at once
// and drives the next level; the first level's hint names the keys as they are bound; and the
// steer keys ramp, so a short tap turns the car less than a long one.
#include "engine/core/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasKeyBindings.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace starlap;
using engine::KeyCode;

namespace {

// Rebinds keys through the controls page, or directly, and follows the change into the page's
// labels, the stored prefs, the level's hint and the car. All of these depend on the one current
// set of bindings, which outlives a single test, so the fixture restores the defaults before and
// after each. A level is started after the rebinding, never during it.
const std::string kPage = "UIManager/CanvasParent/UICKeyBindings/Panel/";

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        engine::Input::Reset();
        Bindings::Current().ResetDefaults();
    }
    void TearDown() override { Bindings::Current().ResetDefaults(); }
    // The path must name an existing object that carries a Text, since both lookups are used
    // directly.
    std::string Text(const std::string& path) { return rig.Find(path)->GetComponent<engine::Text>()->text(); }
    gametest::LevelRig rig;
};

TEST_F(KeyBindingsTest, ASlotTakesTheNextKeyStoresItAndTheNextLevelDrivesWithIt) {
    rig.ui().OpenUI(UIID::UICKeyBindings);
    rig.Frames(1);
    ASSERT_TRUE(rig.Click(kPage + "Row_Accelerate/btn_slot0"));
    EXPECT_EQ(Text(kPage + "Row_Accelerate/btn_slot0/Label"), "...");
    rig.TapKey(KeyCode::J);
    EXPECT_EQ(Text(kPage + "Row_Accelerate/btn_slot0/Label"), "J");
    EXPECT_EQ(Text(kPage + "txt_said"), "J now does ACCELERATE.");
    // The stored text is parsed and compared as bindings, so its formatting does not matter.
    EXPECT_EQ(Bindings::FromJson(rig.h.prefs->GetString(Bindings::kPrefsKey)), Bindings::Current()) << "stored at once";

    ASSERT_TRUE(rig.Click(kPage + "Row_Brake/btn_slot0"));
    rig.TapKey(KeyCode::Escape);  // the wait is cancelled, the page stays
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICKeyBindings));
    // The label must return from the waiting dots to the key bound before the click.
    EXPECT_EQ(Text(kPage + "Row_Brake/btn_slot0/Label"), "SPACE");

    rig.ui().CloseUI(UIID::UICKeyBindings);
    ASSERT_TRUE(rig.StartLevel(0));
    const std::string hint = Text(gametest::LevelRig::kHud + std::string("obj_UIgame/objTut/Line3"));
    // Only slot 0 changed from W to J; the second slot keeps UP, so the hint lists both.
    EXPECT_NE(hint.find("J / UP gas"), std::string::npos) << "the hint names the new key: " << hint;
    EXPECT_NE(hint.find("R restart"), std::string::npos) << "and the restart: " << hint;
    engine::Input::SetKey(KeyCode::J, true);
    rig.Frames(2);
    EXPECT_GT(rig.car().v, 0.0f) << "J presses the accelerator";
    // J is let go before W is pressed, otherwise it would still hold the pedal and hide what W
    // does.
    engine::Input::SetKey(KeyCode::J, false);
    engine::Input::SetKey(KeyCode::W, true);
    rig.Frames(2);
    EXPECT_EQ(rig.car().v, 0.0f) << "W no longer does";
    engine::Input::SetKey(KeyCode::W, false);
}

TEST_F(KeyBindingsTest, ResetPutsTheDefaultsBackAndStoresThem) {
    // Changed directly, before the page opens, so that the reset has something to undo.
    Bindings::Current().Rebind(Action::Camera, 0, KeyCode::V);
    rig.ui().OpenUI(UIID::UICKeyBindings);
    rig.Frames(1);
    ASSERT_TRUE(rig.Click(kPage + "Btn_reset"));
    EXPECT_EQ(Bindings::Current(), Bindings::Defaults());
    EXPECT_EQ(Text(kPage + "Row_Camera/btn_slot0/Label"), "TAB");
    EXPECT_EQ(Bindings::FromJson(rig.h.prefs->GetString(Bindings::kPrefsKey)), Bindings::Defaults());
}

TEST_F(KeyBindingsTest, AShortTapOfASteerKeyTurnsLessThanALongOne) {
    // Every call starts a new level, so both measurements begin with the wheels centred. The angle
    // is read while D is still down, because the steering returns to zero after release.
    auto turnAfter = [&](double seconds) {
        EXPECT_TRUE(rig.StartLevel(0));
        engine::Input::SetKey(KeyCode::D, true);
        rig.Run(seconds);
        const float angle = std::abs(rig.car().steerAngle);
        engine::Input::SetKey(KeyCode::D, false);
        rig.Run(0.5);
        EXPECT_EQ(rig.car().steerAngle, 0.0f) << "back at the centre once let go";
        return angle;
    };
    // The lower bound on the tap matters: a dead key would also turn less than a long hold.
    const float tap = turnAfter(0.1), hold = turnAfter(0.4);
    EXPECT_LT(tap, hold);
    EXPECT_GT(tap, 0.0f);
    EXPECT_FLOAT_EQ(hold, rig.car()._steerAngle) << "full lock after 0.4 s";
}

}  // namespace
