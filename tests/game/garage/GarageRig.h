// The booted game in the "Home" scene for the garage's tests, on a fake local clock. Home() loads
// the scene again, so a test sets the record first and then watches the scene start with it.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"
#include "game/core/GameManager.h"
#include "game/garage/CanvasDailyLogin.h"
#include "game/garage/CanvasMainMenu.h"
#include "game/garage/HomeManager.h"
#include "game/garage/RewardClock.h"
#include "support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>

namespace gametest {

inline constexpr const char* kMenu = "UIManager/CanvasParent/UICMainMenu/";
inline constexpr const char* kDaily = "UIManager/CanvasParent/UICDailyLogin/Panel/";

// Sets the fake clock before the rig boots, so the whole run is on it.
struct FakeClock {
    explicit FakeClock(const char* local = "2027-03-10 12:00:00") { engine::WallClock::Fake(*engine::WallClock::ParseLocal(local)); }
    ~FakeClock() { engine::WallClock::UseSystem(); }
};

class GarageRig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        ASSERT_TRUE(Settle());
    }

    // Loads "Home" again and waits for its first screen and the end of the fade.
    ::testing::AssertionResult Home() {
        rig.h.rt.LoadScene("Home");
        rig.Frames(1);
        return Settle();
    }
    ::testing::AssertionResult Settle() {
        auto started = [this] {
            return starlap::HomeManager::ins && (rig.IsOpenedUI(starlap::UIID::UICMainMenu) ||
                                                 rig.IsOpenedUI(starlap::UIID::UICDailyLogin));
        };
        auto r = rig.RunUntil(started, 5.0, "the showroom to open its first screen");
        rig.Run(1.0);  // the boot's fade clears
        return r;
    }
    // The main menu on its own: the day's reward already claimed an hour ago.
    ::testing::AssertionResult HomeOnMenu() {
        rig.ui().CloseUI(starlap::UIID::UICDailyLogin);
        player().timeGetReward = now() - 3600;
        player().getRewardToday = true;
        return Home();
    }

    starlap::PlayerData& player() { return rig.player(); }
    int now() { return starlap::RewardClock::Now(); }
    starlap::HomeManager& home() { return *starlap::HomeManager::ins; }
    starlap::CanvasMainMenu& menu() { return *rig.ui().GetUI<starlap::CanvasMainMenu>(starlap::UIID::UICMainMenu); }
    starlap::CanvasDailyLogin& daily() {
        return *rig.ui().GetUI<starlap::CanvasDailyLogin>(starlap::UIID::UICDailyLogin);
    }
    ::testing::AssertionResult ClickMenu(const std::string& path) { return Click(kMenu + path); }
    ::testing::AssertionResult ClickDaily(const std::string& path) { return Click(kDaily + path); }
    ::testing::AssertionResult Click(const std::string& path) {
        auto r = rig.Click(path);
        rig.Frames(1);
        return r;
    }
    bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }
    bool Shown(const std::string& path) {
        auto* go = rig.Find(path);
        return go && go->activeInHierarchy();
    }
    std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->text() : "<none>"; }

    FakeClock clock;
    ScreenRig rig;
};

}  // namespace gametest
