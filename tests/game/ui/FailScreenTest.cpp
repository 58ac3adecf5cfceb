// The fail screen: it marks the level as lost for the HUD's hint on every opening, changes
// nothing else in the record, and its buttons lead to the same level, home, or the settings.
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "game/ui/CanvasFail.h"
#include "game/ui/CanvasGameplay.h"
#include "support/ScreenRig.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

constexpr const char* kPanel = "UIManager/CanvasParent/UICFail/Panel/";

TEST(FailScreenTest, EveryButtonLeavesTheHintDueAndTheRecordAsItWas) {
    struct Row {
        const char* button;
        const char* scene;
    };
    for (const Row r : {Row{"Btn_replay", "GamePlay"}, Row{"Btn_backToHome", "Home"}}) {
        SCOPED_TRACE(r.button);
        gametest::ScreenRig rig;
        ASSERT_TRUE(rig.booted);
        rig.player().level = 3;
        const std::string before = rig.player().ToJsonText();
        engine::Prefs::SetInt(CanvasGameplay::kLastLose, 0);
        rig.Open<CanvasFail>(UIID::UICFail);
        EXPECT_EQ(rig.h.EventNames().back(), "Play_Level_Fail_04");
        EXPECT_EQ(engine::Prefs::GetInt(CanvasGameplay::kLastLose, -1), 1);
        ASSERT_TRUE(rig.Click(std::string(kPanel) + r.button));
        EXPECT_FALSE(rig.IsOpenedUI(UIID::UICFail));
        EXPECT_TRUE(rig.ui().obj_loading2->activeSelf());
        rig.Run(1.0);
        ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == r.scene && !rig.ui().obj_loading2->activeSelf(); }, 6.0,
                                 std::string("the fade to ") + r.scene));
        EXPECT_EQ(rig.player().ToJsonText(), before) << "a failed run changes nothing in the record";
        EXPECT_EQ(engine::Prefs::GetInt(CanvasGameplay::kLastLose, -1), 1);
    }
}

// Settings take the fail screen's place; a build without the settings screen keeps the fail
// screen, so the player is never left with nothing to press.
TEST(FailScreenTest, SettingsTakeItsPlaceOrItStays) {
    gametest::ScreenRig rig;
    ASSERT_TRUE(rig.booted);
    rig.Open<CanvasFail>(UIID::UICFail);
    const auto logStart = engine::Log::LastNumber();
    ASSERT_TRUE(rig.Click(std::string(kPanel) + "Btn_OpenSetting"));
    if (rig.h.rt.HasTemplate(UITemplatePath(UIID::UICSetting))) {
        EXPECT_TRUE(rig.IsOpenedUI(UIID::UICSetting));
        EXPECT_FALSE(rig.IsOpenedUI(UIID::UICFail));
        return;
    }
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICFail));
    bool said = false;
    for (const auto& line : engine::Log::Since(logStart)) said |= line.text.find("settings screen") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
