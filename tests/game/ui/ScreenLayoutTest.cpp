// Every screen as a player comes to it, at every window shape the game is played in: no banner
// or MREC covers a press widget, no two press widgets overlap, none reaches out of the window, and
// no label spills out of its box. The screens put their own ads up (both ad views have a
// creative, so whatever a screen asks for is drawn), and the record is a player far into the game,
// so the labels carry long values.
#include "engine/core/Gamepads.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiDrawList.h"
#include "game/ads/AdsSDK.h"
#include "game/ads/MaxManager.h"
#include "game/ui/AdOverlay.h"
#include "game/boot/ScreenTemplates.h"
#include "game/gameplay/IngameManager.h"
#include "game/garage/RewardClock.h"
#include "game/ui/LevelScreens.h"
#include "game/ui/UICanvas.h"
#include "support/LevelRig.h"
#include "support/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

using namespace starlap;

namespace {

// Boots a game, drives it to a screen by presses and compares the rectangles of what is drawn
// there. Walk holds the steps; Prepare has to run before them, since it loads both ad views and
// fills the record. The rows of kVisits feed a parameterised test, which resizes the open screen
// through the window shapes, and a check of the table against ScreenTemplates. Two further tests
// carry tables of their own, for the main menu's banner and for the close of a full-screen ad. The
// window size and the pad backend are global to the process, so they are put back after use.
struct Shape {
    int w, h;
};
// 16:9 at two sizes, 16:10, 4:3 and 21:9.
constexpr Shape kShapes[] = {{1280, 720}, {1280, 800}, {1024, 768}, {1920, 1080}, {2560, 1080}};

const std::string kUi = "UIManager/CanvasParent/";
const std::string kMenu = kUi + "UICMainMenu/";
const std::string kGameplay = kUi + "UICGamePlay/";

// One game from its start, with the steps a player takes in it. A step hands back an
// AssertionResult and stops at the first part that fails, so the test prints the reason of that
// part. Steps change the record and the open screen, so a Walk serves one route and is then thrown
// away.
class Walk : public gametest::LevelRig {
public:
    // The engine keeps a bare pointer to the pad, which is a member here, so it has to be cleared
    // before the member dies. A backend that someone else has set since is left alone.
    ~Walk() {
        if (engine::Gamepads::backend() == &motionPad_) engine::Gamepads::SetBackend(nullptr);
    }
    // A pad with a motion sensor, as the device layer reports one, held still.
    void PlugMotionPad() {
        engine::Gamepads::SetBackend(&motionPad_);
        engine::Input::SetAcceleration({0.0f, -1.0f, 0.0f});
    }

    // Both ad views loaded, and a record with long numbers on every label.
    ::testing::AssertionResult Prepare() {
        if (!booted) return booted;
        // The network reports itself ready first and gets a frame for the game to react, and only
        // then are the ads reported as loaded.
        h.mediation->Script().RaiseInitialized();
        Frames(1);
        auto* max = MaxManager::ins.Get();
        if (!max) return ::testing::AssertionFailure() << "no mediated ad manager";
        // Raise tells whether the notice was taken; a refusal ends the setup here, as the ad
        // checks would otherwise fail later with a less useful message.
        if (!h.mediation->Script().Raise(sdk::AdFormat::Banner, sdk::MediationNotice::Loaded, max->BannerAdUnitId) ||
            !h.mediation->Script().Raise(sdk::AdFormat::Mrec, sdk::MediationNotice::Loaded, max->MrecAdUnitId)) {
            return ::testing::AssertionFailure() << "the banner and the MREC could not be loaded";
        }
        PlayerData& p = player();
        p.gold = 999999;
        // The two lists get one entry for each of the 12 levels. A time of 754.125 s is 12 minutes
        // and 34.125 seconds, so the time labels get two digits of minutes as well as a fraction.
        p.maxLevel = 12;
        p.levelStars.assign(12, 3);
        p.yourTime.assign(12, 754.125f);
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult Press(const std::string& path) {
        auto r = Click(path);
        // The frame runs whether or not the click landed, so the next step sees what the press
        // brought about; the result is still that of the click.
        Frames(1);
        return r;
    }
    ::testing::AssertionResult Await(UIID id, double timeout = 5.0) {
        return RunUntil([this, id] { return IsOpenedUI(id); }, timeout, std::string(UIIDName(id)) + " to open");
    }

    ::testing::AssertionResult MainMenu() {
        // The game opens on the daily calendar, so each route to the main menu begins by closing
        // it.
        if (auto r = Press(kUi + "UICDailyLogin/Panel/btn_close"); !r) return r;
        return Await(UIID::UICMainMenu);
    }
    ::testing::AssertionResult CarNotOwned() {
        if (auto r = MainMenu(); !r) return r;
        return Press(kMenu + "obj_homePanel/btn_nextCar");
    }
    ::testing::AssertionResult Level(int scheme) {
        // Written before the level starts, so the level comes up with this scheme already in the
        // record.
        player().steeringControll = scheme;
        return StartLevel(0);
    }
    ::testing::AssertionResult Paused() {
        if (auto r = Level(0); !r) return r;
        Run(0.5);
        return Press(kGameplay + "obj_UIgame/Btn_openGameMenu");
    }
    ::testing::AssertionResult Crashed() {
        if (auto r = Level(0); !r) return r;
        Touch("Kill Volume");
        return Await(UIID::UICFail);
    }
    ::testing::AssertionResult Offline() {
        engine::Platform::OverrideReachability(engine::NetworkReachability::NotReachable);
        // The gate looks at the network at intervals, not at the moment of the change, so it needs
        // time for a check to come round.
        Run(1.0);
        auto* panel = Find("CanvasNoInternet/objPanel");
        if (!panel || !panel->activeInHierarchy()) return ::testing::AssertionFailure() << "the no-connection panel did not show";
        return ::testing::AssertionSuccess();
    }
    // Home by `button`, on a day whose reward is taken, so Home opens on the main menu.
    ::testing::AssertionResult GoHome(const std::string& button) {
        // Both fields are written before the press, because the press is what loads Home, and Home
        // picks its first screen from them.
        player().timeGetReward = RewardClock::Now() - 3600;
        player().getRewardToday = true;
        if (auto r = Press(button); !r) return r;
        // Scene and screen are both asked for, since the scene's name alone does not tell that the
        // menu has opened.
        return RunUntil([this] { return scene() == "Home" && IsOpenedUI(UIID::UICMainMenu); }, 8.0, "Home");
    }
    ::testing::AssertionResult CalibratedInTheSettings() {
        // The pad goes in first, so the settings open with a motion sensor already reported.
        PlugMotionPad();
        if (auto r = MainMenu(); !r) return r;
        if (auto r = Press(kMenu + "btn_settings"); !r) return r;
        return Press(kUi + "UICSetting/Panel/btn_calibrateTilt");  // its label now says it took
    }

private:
    // The least a backend has to answer: it reports a motion sensor and ignores rumble.
    struct MotionPad : engine::Gamepads::Backend {
        int Rumble(float, float, float) override { return 0; }
        bool HasMotionSensor() const override { return true; }
    } motionPad_;
};

// The ads a screen shows, as the walk finds them drawn.
constexpr const char* kTopBanner = "the banner at the top";
constexpr const char* kBottomBanner = "the banner at the bottom";
constexpr const char* kMrec = "the MREC";
constexpr const char* kNoAd = "no ad";

// Names the ads in view, joined by " and ". With two up at once the text becomes, say, "the banner
// at the top and the MREC", which equals none of the constants, so the comparison fails and shows
// both.
std::string AdsDrawn() {
    std::string out;
    for (const auto& ad : gametest::AdBoxes()) {
        if (!out.empty()) out += " and ";
        // An ad that is not the MREC counts as a banner, placed by its upper edge: y runs
        // downwards from 0, so an edge at 0.3 is at the top and one at 670 is at the bottom.
        out += ad.path == "AdOverlay/Mrec" ? kMrec : (ad.rect.min.y <= 0.5f ? kTopBanner : kBottomBanner);
    }
    return out.empty() ? kNoAd : out;
}

// How a player comes to a screen: the steps from the game's start, named for the failure.
struct Visit {
    // Also becomes the test's name once its punctuation is turned into underscores, so two rows
    // must still differ after that.
    const char* name;
    UIID screen;      // the screen it ends on; the table reaches every screen of the game
    const char* ads;  // what it shows of the banner and the MREC
    ::testing::AssertionResult (*reach)(Walk&);
};

// The lambdas capture nothing, so they convert to plain function pointers and a row can be copied
// as a test parameter. They run later, inside the test, on a Walk that has been through Prepare.
const Visit kVisits[] = {
    {"the daily calendar at the start", UIID::UICDailyLogin, kBottomBanner, [](Walk&) { return ::testing::AssertionSuccess(); }},
    {"the daily calendar after the claim", UIID::UICDailyLogin, kBottomBanner,
     [](Walk& w) { return w.Press(kUi + "UICDailyLogin/Panel/btn_getDaily0/obj_btnGet"); }},
    {"the main menu", UIID::UICMainMenu, kTopBanner, [](Walk& w) { return w.MainMenu(); }},
    {"the main menu with a car not owned", UIID::UICMainMenu, kTopBanner, [](Walk& w) { return w.CarNotOwned(); }},
    {"the paint panel", UIID::UICMainMenu, kTopBanner,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         return w.Press(kMenu + "btn_tabPaint");
     }},
    {"the unlock offer", UIID::UICMainMenu, kTopBanner,
     [](Walk& w) {
         if (auto r = w.CarNotOwned(); !r) return r;
         return w.Press(kMenu + "obj_homePanel/obj_lockPanel/btn_buyCar");
     }},
    {"the notice of too little gold", UIID::UICMainMenu, kTopBanner,
     [](Walk& w) {
         // Set before the buy button is pressed: the same press that opens the offer with 999999
         // gold leads to the notice with none.
         w.player().gold = 0;
         if (auto r = w.CarNotOwned(); !r) return r;
         return w.Press(kMenu + "obj_homePanel/obj_lockPanel/btn_buyCar");
     }},
    {"the press blocker over the main menu", UIID::UICBlockRaycast, kTopBanner,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         // Opened straight through the UI manager, not by a press. It is the one screen the layout
         // test lets pass with nothing to press.
         w.ui().OpenUI(UIID::UICBlockRaycast);
         return ::testing::AssertionSuccess();
     }},
    {"the level map", UIID::UICLevels, kBottomBanner,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         return w.Press(kMenu + "obj_homePanel/btn_play");
     }},
    {"the level map with every level done", UIID::UICLevels, kBottomBanner,
     [](Walk& w) {
         // Sized by the game's own level count instead of the 12 that Prepare fills in, so stars
         // and times cover the whole map however many levels there are.
         const int levels = LevelCount();
         w.player().maxLevel = levels;
         w.player().levelStars.assign(static_cast<std::size_t>(levels), 2);
         w.player().yourTime.assign(static_cast<std::size_t>(levels), 754.125f);
         if (auto r = w.MainMenu(); !r) return r;
         return w.Press(kMenu + "obj_homePanel/btn_play");
     }},
    {"the settings from the main menu", UIID::UICSetting, kNoAd,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         return w.Press(kMenu + "btn_settings");
     }},
    {"the settings with a motion-sensor pad, calibrated", UIID::UICSetting, kNoAd,
     [](Walk& w) { return w.CalibratedInTheSettings(); }},
    {"the settings at tilt steering with a motion-sensor pad, calibrated", UIID::UICSetting, kNoAd,
     [](Walk& w) {
         w.player().steeringControll = 20;
         return w.CalibratedInTheSettings();
     }},
    {"the keys and pad page", UIID::UICKeyBindings, kNoAd,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         if (auto r = w.Press(kMenu + "btn_settings"); !r) return r;
         return w.Press(kUi + "UICSetting/Panel/Btn_openKeyBindings");
     }},
    {"the question before quitting", UIID::UICSetting, kNoAd,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         if (auto r = w.Press(kMenu + "btn_settings"); !r) return r;
         // The question belongs to the settings screen, so the screen expected to be open is still
         // UICSetting.
         return w.Press(kUi + "UICSetting/Panel/btn_quit");
     }},
    {"the control schemes", UIID::UICControllers, kNoAd,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         if (auto r = w.Press(kMenu + "btn_settings"); !r) return r;
         return w.Press(kUi + "UICSetting/Panel/Btn_openControllers");
     }},
    {"the control schemes at scheme C", UIID::UICControllers, kNoAd,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         if (auto r = w.Press(kMenu + "btn_settings"); !r) return r;
         // The scheme is changed by its button, not in the record, so the page is opened after a
         // change made while playing.
         if (auto r = w.Press(kUi + "UICSetting/Panel/btn_Control_C"); !r) return r;
         return w.Press(kUi + "UICSetting/Panel/Btn_openControllers");
     }},
    {"no connection at home", UIID::UICMainMenu, kTopBanner,
     [](Walk& w) {
         if (auto r = w.MainMenu(); !r) return r;
         // The no-connection panel lies over the menu without replacing it, so the menu and its
         // top banner are still what the row expects.
         return w.Offline();
     }},
    {"a level, scheme A", UIID::UICGamePlay, kBottomBanner, [](Walk& w) { return w.Level(0); }},
    {"a level, scheme B", UIID::UICGamePlay, kBottomBanner, [](Walk& w) { return w.Level(1); }},
    {"a level, scheme C", UIID::UICGamePlay, kBottomBanner, [](Walk& w) { return w.Level(2); }},
    {"a level, scheme D", UIID::UICGamePlay, kBottomBanner, [](Walk& w) { return w.Level(3); }},
    {"no connection in a level", UIID::UICGamePlay, kBottomBanner,
     [](Walk& w) {
         if (auto r = w.Level(0); !r) return r;
         return w.Offline();
     }},
    {"the pause menu", UIID::UICGamePlay, kBottomBanner, [](Walk& w) { return w.Paused(); }},
    {"the settings over the pause menu", UIID::UICSetting, kNoAd,
     [](Walk& w) {
         if (auto r = w.Paused(); !r) return r;
         return w.Press(kGameplay + "obj_GameMenu/Panel/Btn_openSetting");
     }},
    {"the fail screen", UIID::UICFail, kMrec, [](Walk& w) { return w.Crashed(); }},
    {"the settings over the fail screen", UIID::UICSetting, kNoAd,
     [](Walk& w) {
         if (auto r = w.Crashed(); !r) return r;
         return w.Press(kUi + "UICFail/Panel/Btn_OpenSetting");
     }},
    {"the fail screen again after its settings", UIID::UICFail, kMrec,
     [](Walk& w) {
         if (auto r = w.Crashed(); !r) return r;
         if (auto r = w.Press(kUi + "UICFail/Panel/Btn_OpenSetting"); !r) return r;
         // The settings show no ad, so after this stay the MREC has to come back, not merely
         // remain.
         w.Run(1.5);
         return w.Press(kUi + "UICSetting/Panel/CloseButton");
     }},
    {"the victory screen", UIID::UICVictory, kMrec,
     [](Walk& w) {
         if (auto r = w.Level(0); !r) return r;
         // The start line is crossed before the finish, and half a second between them makes a
         // fast run.
         w.Touch("Start");
         w.Run(0.5);
         w.Touch("Finish");
         return w.Await(UIID::UICVictory);
     }},
    {"the victory screen with one star", UIID::UICVictory, kMrec,
     [](Walk& w) {
         if (auto r = w.Level(0); !r) return r;
         w.Touch("Start");
         // One second over the two-star time: with a limit of 60 s the run would take 61 s and
         // keep a single star.
         w.Run(w.levelData(1).time2Star + 1.0);
         w.Touch("Finish");
         return w.Await(UIID::UICVictory);
     }},
    {"the main menu back from a level, a car not owned", UIID::UICMainMenu, kTopBanner,
     [](Walk& w) {
         if (auto r = w.Paused(); !r) return r;
         if (auto r = w.GoHome(kGameplay + "obj_GameMenu/Panel/Btn_goHome"); !r) return r;
         w.Run(1.0);
         return w.Press(kMenu + "obj_homePanel/btn_nextCar");
     }},
};

// However the player comes back to the main menu, one banner is drawn, at the top, and no MREC:
// counted in what is drawn, so a second overlay or a banner shown twice would show as two.
TEST(ScreenLayoutTest, TheMainMenuDrawsOneBannerAtTheTopHoweverItIsReached) {
    // Like Visit, but without a screen or ads to expect, because each way ends on the main menu
    // with the same banner.
    struct Way {
        const char* name;
        ::testing::AssertionResult (*reach)(Walk&);
    };
    const Way ways[] = {
        {"the calendar's close", [](Walk& w) { return w.MainMenu(); }},
        {"the settings' close",
         [](Walk& w) {
             if (auto r = w.MainMenu(); !r) return r;
             if (auto r = w.Press(kMenu + "btn_settings"); !r) return r;
             return w.Press(kUi + "UICSetting/Panel/CloseButton");
         }},
        {"the level map's back",
         [](Walk& w) {
             if (auto r = w.MainMenu(); !r) return r;
             if (auto r = w.Press(kMenu + "obj_homePanel/btn_play"); !r) return r;
             return w.Press(kUi + "UICLevels/Btn_Close");
         }},
        {"the pause menu's HOME",
         [](Walk& w) {
             if (auto r = w.Paused(); !r) return r;
             return w.GoHome(kGameplay + "obj_GameMenu/Panel/Btn_goHome");
         }},
        {"the fail screen's HOME after its settings",
         [](Walk& w) {
             if (auto r = w.Crashed(); !r) return r;
             if (auto r = w.Press(kUi + "UICFail/Panel/Btn_OpenSetting"); !r) return r;
             if (auto r = w.Press(kUi + "UICSetting/Panel/CloseButton"); !r) return r;
             return w.GoHome(kUi + "UICFail/Panel/Btn_backToHome");
         }},
        {"the victory screen's HOME",
         [](Walk& w) {
             if (auto r = w.Level(0); !r) return r;
             w.Touch("Start");
             w.Run(0.5);
             w.Touch("Finish");
             if (auto r = w.Await(UIID::UICVictory); !r) return r;
             // The button that leads home on this screen is the one named Btn_replay; GoHome's
             // wait for the Home scene confirms where it goes.
             return w.GoHome(kUi + "UICVictory/Panel/Btn_replay");
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A new game for each way, so no ad or record carries over from the way before.
        Walk w;
        ASSERT_TRUE(w.Prepare());
        ASSERT_TRUE(way.reach(w));
        // The waits add up in the same game, so the looks fall about 0.1, 1.6 and 6.6 s after the
        // arrival.
        for (double after : {0.1, 1.5, 5.0}) {  // a banner due back after an MREC, a refreshed banner
            w.Run(after);
            int banners = 0, mrecs = 0;
            for (const auto& item : engine::BuildUiDrawList(1280, 720)) {
                const std::string path = item.path();
                // A comparison adds 1 when true, so this counts each drawn item with exactly that
                // path, and a second banner makes 2.
                banners += path == "AdOverlay/Banner";
                mrecs += path == "AdOverlay/Mrec";
            }
            EXPECT_EQ(banners, 1) << after << " s after";
            EXPECT_EQ(mrecs, 0) << after << " s after";
            EXPECT_EQ(AdsDrawn(), kTopBanner);
        }
    }
}

TEST(ScreenLayoutTest, TheWalkReachesEveryScreen) {
    std::set<UIID> reached;
    // Goes by the screen each row declares and walks nowhere. That a row truly ends on its screen
    // is checked by the IsOpenedUI assertion in the layout test, so the two tests only prove the
    // coverage together.
    for (const Visit& v : kVisits) reached.insert(v.screen);
    for (const ScreenTemplate& t : ScreenTemplates()) EXPECT_TRUE(reached.count(t.id)) << UIIDName(t.id) << " is never visited";
}

class ScreenLayoutWalk : public ::testing::TestWithParam<Visit> {
protected:
    // Done here and not at the end of the test body, because a failed ASSERT leaves the body early
    // and the next test would start in an odd window.
    void TearDown() override { engine::Screen::SetSize(1280, 720); }
};

TEST_P(ScreenLayoutWalk, NothingCoveredOverlappingOrCutAtAnyWindowShape) {
    const Visit& v = GetParam();
    gametest::TextFit fit;
    // Without a font no label could be measured, so the test fails here instead of passing with
    // the labels unchecked.
    ASSERT_TRUE(fit.loaded()) << "no system font to lay the labels out with";
    Walk w;
    ASSERT_TRUE(w.Prepare());
    ASSERT_TRUE(v.reach(w));
    w.Run(2.0);  // animations settle and a banner due back after an MREC is back
    ASSERT_TRUE(w.IsOpenedUI(v.screen)) << UIIDName(v.screen) << " is not open";
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // The same open screen is resized again and again, so it also has to lay itself out anew;
        // the frame after the change lets it do so before anything is measured.
        engine::Screen::SetSize(s.w, s.h);
        w.Frames(1);
        // The expected value is a C string and the other side a std::string, so the text is
        // compared and not the pointers.
        EXPECT_EQ(AdsDrawn(), v.ads);
        const auto scan = gametest::ScanPressables();
        // A reference into scan, which therefore has to stay a named local for as long as the list
        // is used.
        const auto& pressables = scan.reachable;
        for (const auto& c : scan.covered) ADD_FAILURE() << c;
        EXPECT_FALSE(pressables.empty() && v.screen != UIID::UICBlockRaycast) << "nothing to press";
        const auto labels = fit.Labels();
        for (const auto& ad : gametest::AdBoxes()) {
            for (const auto& p : pressables) {
                EXPECT_FALSE(p.rect.Overlaps(ad.rect)) << ad.path << " " << gametest::Describe(ad.rect) << " covers " << p.path << " "
                                                       << gametest::Describe(p.rect);
            }
            // Labels are held against the ads as well, since text under a banner is lost to the
            // player even where nothing can be pressed.
            for (const auto& l : labels) {
                EXPECT_FALSE(l.rect.Overlaps(ad.rect)) << ad.path << " " << gametest::Describe(ad.rect) << " covers the label " << l.path
                                                       << " " << gametest::Describe(l.rect);
            }
        }
        const engine::UiRect window{{0, 0}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
        for (std::size_t i = 0; i < pressables.size(); ++i) {
            const auto& a = pressables[i];
            // Half a unit of slack for rounding in the layout: in a window 1280 wide a right edge
            // at 1280.4 passes and one at 1280.6 fails.
            EXPECT_TRUE(a.rect.min.x >= window.min.x - 0.5f && a.rect.min.y >= window.min.y - 0.5f && a.rect.max.x <= window.max.x + 0.5f &&
                        a.rect.max.y <= window.max.y + 0.5f)
                << a.path << " " << gametest::Describe(a.rect) << " reaches out of the window";
            // Starting after i looks at each pair once and never at a widget against itself: three
            // widgets give 0-1, 0-2 and 1-2.
            for (std::size_t j = i + 1; j < pressables.size(); ++j) {
                const auto& b = pressables[j];
                // A widget inside another one overlaps it by design. Both directions are asked, so
                // the order of the list does not matter.
                if (gametest::Under(*a.object, b.object) || gametest::Under(*b.object, a.object)) continue;
                EXPECT_FALSE(a.rect.Overlaps(b.rect))
                    << a.path << " " << gametest::Describe(a.rect) << " overlaps " << b.path << " " << gametest::Describe(b.rect);
            }
        }
        for (const auto& spill : fit.Overflows()) ADD_FAILURE() << spill;
    }
}

// A full-screen ad comes up over the main menu (a rewarded ad for gold) and over a level (the
// interstitial after Continue). Its close button sits over none of the controls below, and for
// a moment after the close no click reaches the screen below: not a second click on the close
// button's spot, nor one on the control under the top-right corner (the settings gear, the pause
// button), which answers again once the moment is over.
TEST(AdCloseButtonTest, SitsOverNoControlAndTheClicksRightAfterTheCloseGoNowhere) {
    // One place a full-screen ad can come up. bringUp ends with the press that starts the ad, and
    // the remaining fields describe what lies beneath it.
    struct Row {
        const char* name;
        ::testing::AssertionResult (*bringUp)(Walk&);
        UIID screen;            // the screen under the ad
        std::string corner;     // the control in the top-right corner
        // Asked twice: it must be false while clicks are held back, and true once the corner
        // control answers again.
        bool (*pressed)(Walk&);  // what pressing it did
    };
    const Row rows[] = {
        {"over the main menu",
         [](Walk& w) {
             if (auto r = w.MainMenu(); !r) return r;
             // The ad is reported as loaded while the network is still scripted; the switch after
             // it decides how the ad is then shown.
             w.h.mediation->Script().Raise(sdk::AdFormat::Rewarded, sdk::MediationNotice::Loaded, MaxManager::ins->RewardedAdUnitId);
             w.h.mediation->SetScripted(false);  // a scripted network puts nothing on screen
             return w.Press(kMenu + "btn_watchAdsGetMoney");
         },
         UIID::UICMainMenu, kMenu + "btn_settings", [](Walk& w) { return w.IsOpenedUI(UIID::UICSetting); }},
        {"over a level",
         [](Walk& w) {
             // Both limits are zeroed, so neither the time since the last ad nor the level reached
             // holds the interstitial back when Continue is pressed.
             AdsSDK::ins->timeAdsCapping = 0;
             AdsSDK::ins->levelStartShowAds = 0;
             if (auto r = w.Paused(); !r) return r;
             w.h.mediation->Script().Raise(sdk::AdFormat::Interstitial, sdk::MediationNotice::Loaded,
                                           MaxManager::ins->InterstitialAdUnitId);
             w.h.mediation->SetScripted(false);
             return w.Press(kGameplay + "obj_GameMenu/Panel/Btn_continue");
         },
         UIID::UICGamePlay, kGameplay + "obj_UIgame/Btn_openGameMenu",
         [](Walk& w) { return w.hud().obj_GameMenu->activeSelf(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Walk w;
        ASSERT_TRUE(w.Prepare());
        ASSERT_TRUE(w.h.mediation->Script().Set("autoClose=false"));  // the player closes it
        ASSERT_TRUE(r.bringUp(w));
        // Waits for the close button itself and not just for the ad, since the button is what gets
        // measured and clicked below.
        ASSERT_TRUE(w.RunUntil([&w] { return w.Find("AdOverlay/FullScreenAd/btn_close")->activeInHierarchy(); }, 10.0,
                               "the ad's close button"));
        engine::GameObject& close = *w.Find("AdOverlay/FullScreenAd/btn_close");
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
            engine::Screen::SetSize(s.w, s.h);
            // Read again for each shape, because the button's place depends on the window. No
            // frame runs in this loop, so game time stands still and the ad stays as it was.
            const engine::UiRect x = engine::RectTransform::Of(close).ScreenRect();
            for (const auto& p : gametest::Pressables()) {
                EXPECT_FALSE(p.rect.Overlaps(x)) << "the close button " << gametest::Describe(x) << " sits over " << p.path;
            }
        }
        // Back to the usual size before the click point is worked out, so the point and the later
        // clicks belong to one layout.
        engine::Screen::SetSize(1280, 720);

        glm::vec2 at;
        // The spot is kept from before the close, because the second click has to land on the same
        // point when the button is no longer there.
        ASSERT_TRUE(engine::UiInput::CenterOf(close, at));
        ASSERT_TRUE(engine::UiInput::Click(at).clicked);
        // A single frame, so the clicks that follow still fall well inside the guard time.
        w.Frames(1);
        EXPECT_FALSE(w.Find("AdOverlay/FullScreenAd")->activeSelf());
        const auto second = engine::UiInput::Click(at);
        EXPECT_EQ(second.receiver, nullptr) << "the second click reached " << (second.receiver ? second.receiver->name : "");
        // Click and not Press, which would run another frame. The result converts to false when
        // the click did not reach the control.
        EXPECT_FALSE(w.Click(r.corner)) << "a click right after the close";
        EXPECT_TRUE(w.IsOpenedUI(r.screen));
        EXPECT_FALSE(r.pressed(w));

        // The whole guard time is run on top of the frame already spent, so the guard has run out
        // by the next click.
        w.Run(AdOverlay::kCloseGuardSeconds);
        EXPECT_TRUE(w.Click(r.corner)) << "once the moment is over";
        // Looked at with no frame in between, so the press has to take effect within the click
        // itself.
        EXPECT_TRUE(r.pressed(w));
    }
}

// Test names may hold only letters, digits and underscores, so "a level, scheme A" becomes
// "a_level__scheme_A". The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLayoutWalk, ::testing::ValuesIn(kVisits), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

}  // namespace
