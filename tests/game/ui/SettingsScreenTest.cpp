// The settings and the control-scheme screens: volume, quality on the renderer, the schemes and
// where closing the settings leads in each scene.
#include "engine/core/Screen.h"
#include "engine/render/RenderQuality.h"
#include "game/ads/MaxManager.h"
#include "game/audio/SoundManager.h"
#include "game/ui/CanvasControllers.h"
#include "game/ui/CanvasSetting.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace starlap;

namespace {

// Drives the settings and control-scheme screens through a booted rig: the tests write values into
// the player record, open a screen, click buttons by their scene path, and then read back the
// record, the widgets and the engine's state. The small readers in the fixture turn what is on
// screen into strings and numbers, so one comparison covers all the scheme buttons. Later tests
// reach the settings from the menu, the fail screen and the pause menu, and check where closing
// them leads. Renderer quality and fullscreen are reached through static calls, not through the
// rig, so the fixture resets them after each test.
constexpr const char* kSettings = "UIManager/CanvasParent/UICSetting/Panel/";
constexpr const char* kSchemes = "UIManager/CanvasParent/UICControllers/Panel/";

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.booted); }
    // The display-switch test expects to find a window when it first opens the settings, so
    // fullscreen must not carry over from a test that ended in it. The quality level is put back
    // for the same reason.
    void TearDown() override {
        engine::RenderQuality::Reset();
        engine::Screen::SetFullscreen(false);
    }

    CanvasSetting& Open() { return rig.Open<CanvasSetting>(UIID::UICSetting); }
    // Asks for activity in the hierarchy, so an object that is itself active but sits under a
    // hidden parent counts as not shown. A path that finds nothing gives false as well.
    bool Shown(const std::string& path) {
        auto* go = rig.Find(path);
        return go && go->activeInHierarchy();
    }
    // The settings screen must have been created before this is called, since the text is read
    // from its quality plate.
    std::string Quality() { return rig.Find(std::string(kSettings) + "QualityPlate/txt_quality")->GetComponent<engine::Text>()->text(); }
    // The scheme buttons that show as chosen, as letters.
    std::string Marked(CanvasSetting& s) {
        std::string letters;
        for (int i = 0; i < kControlSchemeCount; ++i) {
            // A button counts as chosen when its image has the colour of the screen's sprChoose.
            // Letters are collected, not just the first match, so comparing with "C" also proves
            // that the other three buttons are unmarked.
            if (s.imgBtnControl[static_cast<std::size_t>(i)]->color == s.sprChoose.color) letters += ControlSchemeLetter(i);
        }
        return letters;
    }
    // Reads the scheme pictures in the same way as Marked reads the buttons, but by visibility
    // instead of colour. The two are kept apart because the screen has to update both.
    std::string Pictured() {
        std::string letters;
        for (int i = 0; i < kControlSchemeCount; ++i) {
            if (Shown(std::string(kSettings) + "objControl" + ControlSchemeLetter(i))) letters += ControlSchemeLetter(i);
        }
        return letters;
    }
    float Music() { return SoundManager::ins->backgroundSound->volume(); }
    int FailEvents() {
        auto e = rig.h.EventNames();
        // rfind with position 0 can match only at the start of the name, so this is a prefix test:
        // the level number after the prefix does not matter.
        return static_cast<int>(std::count_if(e.begin(), e.end(), [](const std::string& n) { return n.rfind("Play_Level_Fail_", 0) == 0; }));
    }

    // gtest builds a new fixture object for each test, so each test gets a rig of its own.
    gametest::LevelRig rig;
};

TEST_F(SettingsScreenTest, QualitySteppingWrapsBothWaysAndReachesTheRendererAtOnce) {
    struct Row {
        int from;
        bool left;
        int to;
        const char* name;
    };
    // The levels run from 0 to 2. Right from 2 wraps to 0 and left from 0 wraps to 2; the other
    // two rows are plain steps in each direction.
    for (Row r : {Row{2, true, 1, "MEDIUM"}, Row{2, false, 0, "LOW"}, Row{0, true, 2, "HIGH"}, Row{1, false, 2, "HIGH"}}) {
        SCOPED_TRACE(std::to_string(r.from) + (r.left ? " left" : " right"));
        rig.player().quality = r.from;
        // The record is written before this call, and the screen is not closed between rows, so
        // opening it again has to pick up the new starting level.
        Open();
        ASSERT_TRUE(rig.Click(std::string(kSettings) + (r.left ? "Btn_qualityDown" : "Btn_qualityUp")));
        EXPECT_EQ(rig.player().quality, r.to);
        EXPECT_EQ(Quality(), r.name);
        EXPECT_EQ(engine::RenderQuality::Current().level, r.to);
    }
}

// The stored quality is the renderer's from the start, and follows whoever changes the record.
TEST_F(SettingsScreenTest, TheStoredQualityIsAppliedAtStartAndWhenTheRecordChanges) {
    EXPECT_EQ(engine::RenderQuality::Current().level, rig.player().quality);
    // Each value differs from the one before it, so a renderer that kept its old level would fail
    // by the second pass at the latest.
    for (int q : {0, 2, 1}) {
        rig.player().quality = q;
        rig.Frames(1);
        EXPECT_EQ(engine::RenderQuality::Current().level, q);
    }
}

TEST_F(SettingsScreenTest, TheSchemeScreenStepsCyclicallyAndBringsOtherValuesBackIntoRange) {
    struct Row {
        int from;
        bool left;
        int to;
    };
    // The results fit one step followed by a wrap modulo four: 20 + 1 = 21 gives 1, 20 - 1 = 19
    // gives 3, and -5 + 1 = -4 gives 0. Clamping first would turn 20 into 3, and next would then
    // give 0 instead of 1.
    for (Row r : {Row{0, true, 3}, Row{0, false, 1}, Row{3, false, 0}, Row{20, false, 1}, Row{20, true, 3}, Row{-5, false, 0}}) {
        SCOPED_TRACE(std::to_string(r.from) + (r.left ? " left" : " right"));
        rig.player().steeringControll = r.from;
        auto& s = rig.Open<CanvasControllers>(UIID::UICControllers);
        ASSERT_TRUE(rig.Click(std::string(kSchemes) + (r.left ? "Btn_prev" : "Btn_next")));
        EXPECT_EQ(rig.player().steeringControll, r.to);
        // Checks all the panels, so the one for the new scheme must be on and the one for the
        // previous scheme must be off.
        for (int i = 0; i < kControlSchemeCount; ++i) EXPECT_EQ(s.contents[static_cast<std::size_t>(i)]->activeSelf(), i == r.to);
    }
}

// A scheme outside 0..3 (the remote setting can give one) marks nothing and breaks nothing.
TEST_F(SettingsScreenTest, ASchemeOutsideTheFourMarksNoButtonAndStillShowsVolumeAndQuality) {
    // 4 is the first value past the last scheme and -1 the one just before the first, so both
    // edges of the range are tried along with a value far outside it. None of them could serve as
    // an index into the four buttons.
    for (int scheme : {20, 4, -1}) {
        SCOPED_TRACE(scheme);
        rig.player().steeringControll = scheme;
        rig.player().volume = 0.25f;
        rig.player().quality = 0;
        auto& s = Open();
        EXPECT_EQ(Marked(s), "");
        EXPECT_EQ(Pictured(), "");
        EXPECT_TRUE(Shown(std::string(kSettings) + "obj_tilt"));
        EXPECT_EQ(rig.player().steeringControll, scheme) << "opening changes nothing";
        EXPECT_FLOAT_EQ(s.slider_volume->value(), 0.25f);
        EXPECT_EQ(Quality(), "LOW");
    }
    // The record still holds -1 from the last pass, so this also shows that a press on a scheme
    // button gets out of an invalid value. C is index 2.
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "btn_Control_C"));
    EXPECT_EQ(rig.player().steeringControll, 2);
    EXPECT_EQ(Marked(Open()), "C");
    EXPECT_EQ(Pictured(), "C");
}

TEST_F(SettingsScreenTest, OnlyAStoredVolumeThatDiffersFromTheSliderRampsTheMusic) {
    rig.player().volume = 0.4f;
    Open();
    // The volume moves over several frames instead of jumping. Twelve frames let it arrive, and
    // the comparison leaves a small tolerance for the end of the ramp.
    rig.Frames(12);
    EXPECT_NEAR(Music(), 0.4f, 1e-4f);
    rig.ui().CloseUI(UIID::UICSetting);

    // The record and the slider both still hold 0.4 while the sound now plays at 0.9. A screen
    // that pushed its stored volume at every opening would pull the music back to 0.4, and the
    // check below would fail.
    SoundManager::ins->backgroundSound->SetVolume(0.9f);  // moved by something else
    Open();
    rig.Frames(12);
    EXPECT_FLOAT_EQ(Music(), 0.9f) << "the same stored volume does not touch the music";
    rig.ui().CloseUI(UIID::UICSetting);

    rig.player().volume = 0.6f;
    Open();
    rig.Frames(12);
    EXPECT_NEAR(Music(), 0.6f, 1e-4f);
}

TEST_F(SettingsScreenTest, AtHomeCloseReturnsToTheMenuAndTheSchemeScreenComesBackToTheSettings) {
    rig.ui().CloseUI(UIID::UICDailyLogin);  // a new player's first screen
    rig.ui().OpenUI(UIID::UICMainMenu);
    ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICMainMenu/btn_settings"));
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICSetting));
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "Btn_openControllers"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICSetting));
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICControllers));
    // Set while the scheme screen is already open, so that the step back wraps from 0 to 3, which
    // the settings must then show as D.
    rig.player().steeringControll = 0;
    ASSERT_TRUE(rig.Click(std::string(kSchemes) + "Btn_prev"));
    ASSERT_TRUE(rig.Click(std::string(kSchemes) + "Btn_close"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICControllers));
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICSetting));
    EXPECT_EQ(Marked(*rig.ui().GetUI<CanvasSetting>(UIID::UICSetting)), "D");
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "CloseButton"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICSetting));
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
}

// Escape goes back as the close buttons do; with the quit question up it answers STAY first.
TEST_F(SettingsScreenTest, TheBackKeyClosesTheSchemeScreenAndTheSettingsButFirstAnswersTheQuitQuestion) {
    rig.ui().CloseUI(UIID::UICDailyLogin);
    rig.ui().OpenUI(UIID::UICMainMenu);
    ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICMainMenu/btn_settings"));
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "Btn_openControllers"));
    // Each of the three Escape presses in this test may undo one layer only: first the scheme
    // screen, then the quit question, then the settings themselves.
    rig.TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICSetting)) << "the scheme screen went back to the settings";
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICControllers));
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "btn_quit"));
    auto* confirm = rig.ui().GetUI<CanvasSetting>(UIID::UICSetting)->quit->obj_confirm.Get();
    ASSERT_TRUE(confirm && confirm->activeSelf());
    rig.TapKey(engine::KeyCode::Escape);
    EXPECT_FALSE(confirm->activeSelf()) << "STAY";
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICSetting));
    rig.TapKey(engine::KeyCode::Escape);
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICSetting));
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
    // Checked last so that it covers all three presses: none of them may have been taken as a yes
    // to quitting.
    EXPECT_FALSE(rig.h.rt.quitRequested());
}

TEST_F(SettingsScreenTest, FromTheFailScreenCloseReopensIt) {
    ASSERT_TRUE(rig.StartLevel());
    rig.Touch("Kill Volume");
    // The fail screen does not have to open at once after the touch, so the rig runs until it
    // appears, for at most three seconds.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(UIID::UICFail); }, 3.0, "the fail screen"));
    // Counted after the fail screen has opened, so its first event is already included and
    // reopening must add exactly one.
    const int fails = FailEvents();
    ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICFail/Panel/Btn_OpenSetting"));
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICSetting));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICFail));
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "CloseButton"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICSetting));
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICFail));
    EXPECT_EQ(FailEvents(), fails + 1) << "the fail screen opens anew, with its event";
}

// The settings show no ad: the fail screen's MREC goes while they are open, and the banner it
// hid does not come back a second later; closing them brings the fail screen back with its MREC.
TEST_F(SettingsScreenTest, OverTheFailScreenNoAdStaysUpAndItsMrecComesBackWithIt) {
    rig.h.mediation->Script().RaiseInitialized();
    rig.Frames(1);
    const std::string banner = MaxManager::ins->BannerAdUnitId, mrec = MaxManager::ins->MrecAdUnitId;
    // Both ads are reported as loaded before the level starts, so the fail screen has an MREC to
    // draw and there is a banner that could wrongly come back.
    ASSERT_TRUE(rig.h.mediation->Script().Raise(sdk::AdFormat::Banner, sdk::MediationNotice::Loaded, banner));
    ASSERT_TRUE(rig.h.mediation->Script().Raise(sdk::AdFormat::Mrec, sdk::MediationNotice::Loaded, mrec));
    auto drawn = [&](sdk::MediationAdView& view, const std::string& unit) { return view.State(unit)->drawn(); };
    ASSERT_TRUE(rig.StartLevel());
    rig.Touch("Kill Volume");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(UIID::UICFail); }, 3.0, "the fail screen"));
    ASSERT_TRUE(drawn(rig.h.mediation->Mrec(), mrec));
    ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICFail/Panel/Btn_OpenSetting"));
    rig.Frames(1);
    EXPECT_FALSE(drawn(rig.h.mediation->Mrec(), mrec));
    EXPECT_FALSE(drawn(rig.h.mediation->Banner(), banner));
    // Runs past the one second after which the banner could return; a check made right after the
    // click would miss a late return.
    rig.Run(1.5);
    EXPECT_FALSE(drawn(rig.h.mediation->Banner(), banner)) << "the banner that the MREC hid stays hidden";
    EXPECT_FALSE(rig.Find("AdOverlay/Mrec")->activeSelf());
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "CloseButton"));
    rig.Frames(1);
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICFail));
    EXPECT_TRUE(drawn(rig.h.mediation->Mrec(), mrec));
}

// The display switch shows the state the window is in, asks for the other on a press, and
// follows a switch made meanwhile with F11.
TEST_F(SettingsScreenTest, TheDisplaySwitchShowsAndAsksForFullscreen) {
    auto& s = Open();
    auto chosen = [&s] {
        const bool window = s.imgBtnWindowed->color == s.sprChoose.color, full = s.imgBtnFullscreen->color == s.sprChoose.color;
        // Equal flags mean that both buttons are lit or neither is. That gets a text of its own,
        // so it can match neither expected answer.
        return window == full ? std::string("both or neither") : std::string(full ? "fullscreen" : "window");
    };
    EXPECT_EQ(chosen(), "window");
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "Btn_fullscreen"));
    EXPECT_TRUE(engine::Screen::fullscreen());
    EXPECT_EQ(chosen(), "fullscreen");
    engine::Screen::SetFullscreen(false);  // F11, as the window layer applies it
    rig.Frames(1);
    EXPECT_EQ(chosen(), "window");
    // The switch last showed the window, so the reopened screen has to read the display's state
    // again instead of keeping what it showed before.
    engine::Screen::SetFullscreen(true);
    rig.ui().CloseUI(UIID::UICSetting);
    Open();
    EXPECT_EQ(chosen(), "fullscreen") << "opened while fullscreen";
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "Btn_windowed"));
    EXPECT_FALSE(engine::Screen::fullscreen());
}

// Settings over the pause menu: closing them opens nothing and the game stays paused; a scheme
// chosen meanwhile is the layout shown on Continue.
TEST_F(SettingsScreenTest, FromThePauseMenuCloseKeepsTheGamePausedAndTheNewSchemeShowsOnContinue) {
    const std::string hud = gametest::LevelRig::kHud;
    rig.player().steeringControll = 0;
    ASSERT_TRUE(rig.StartLevel());
    ASSERT_TRUE(rig.Click(hud + "obj_UIgame/Btn_openGameMenu"));
    ASSERT_TRUE(rig.Click(hud + "obj_GameMenu/Panel/Btn_openSetting"));
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICSetting));
    ASSERT_TRUE(rig.Click(std::string(kSettings) + "btn_Control_C"));
    EXPECT_TRUE(rig.gm().controll_options[2]->activeSelf()) << "the hidden layouts follow at once";
    EXPECT_FALSE(rig.gm().controll_options[0]->activeSelf());
    EXPECT_FALSE(rig.gm().obj_uiControll->activeSelf()) << "still hidden under the pause menu";

    ASSERT_TRUE(rig.Click(std::string(kSettings) + "CloseButton"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICSetting));
    for (UIID id : {UIID::UICFail, UIID::UICMainMenu, UIID::UICVictory}) EXPECT_FALSE(rig.IsOpenedUI(id));
    // The game runs on for half a second before the check, so a resume that came some frames after
    // closing would be caught too.
    rig.Run(0.5);
    EXPECT_EQ(rig.h.rt.time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(hud + "obj_GameMenu"));

    ASSERT_TRUE(rig.Click(hud + "obj_GameMenu/Panel/Btn_continue"));
    EXPECT_EQ(rig.h.rt.time().timeScale, 1.0f);
    // Looks at the whole hierarchy, unlike the activeSelf checks made during the pause: after
    // Continue the parent of the layouts must be visible again as well.
    for (int i = 0; i < kControlSchemeCount; ++i) EXPECT_EQ(rig.gm().controll_options[static_cast<std::size_t>(i)]->activeInHierarchy(), i == 2);

    // Escape closes the settings over the pause menu, and that one press does not also continue.
    rig.TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(Shown(hud + "obj_GameMenu"));
    ASSERT_TRUE(rig.Click(hud + "obj_GameMenu/Panel/Btn_openSetting"));
    rig.TapKey(engine::KeyCode::Escape);
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICSetting));
    rig.Run(0.5);
    EXPECT_EQ(rig.h.rt.time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(hud + "obj_GameMenu"));
}

}  // namespace
