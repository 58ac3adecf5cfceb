// The no-connection gate of the home and level scenes: shown within a check of losing the
// network, and dismissed only by Continue once the network is back.
#include "engine/platform/Platform.h"
#include "game/ui/CanvasNoInternet.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

using namespace starlap;
using engine::NetworkReachability;

namespace {

constexpr const char* kPanel = "CanvasNoInternet/objPanel";
constexpr const char* kContinue = "CanvasNoInternet/objPanel/Panel/BtnContinue";

TEST(NoInternetGateTest, LosingTheNetworkShowsThePanelWhichOnlyContinueWithANetworkHides) {
    for (const char* scene : {"Home", "GamePlay"}) {
        SCOPED_TRACE(scene);
        gametest::LevelRig rig;
        ASSERT_TRUE(rig.booted);
        if (std::string(scene) == "GamePlay") {
            ASSERT_TRUE(rig.StartLevel());
        }
        auto shown = [&] {
            auto* go = rig.Find(kPanel);
            return go && go->activeInHierarchy();
        };
        rig.Run(1.0);
        EXPECT_FALSE(shown()) << "online: no panel";

        engine::Platform::OverrideReachability(NetworkReachability::NotReachable);
        ASSERT_TRUE(rig.RunUntil(shown, CanvasNoInternet::kCheckSeconds + gametest::ScreenRig::kStep, "the panel"));
        ASSERT_TRUE(rig.Click(kContinue));
        EXPECT_TRUE(shown()) << "continue while offline leaves it up";

        rig.Find(kPanel)->SetActive(false);  // hidden by other means while still offline
        ASSERT_TRUE(rig.RunUntil(shown, CanvasNoInternet::kCheckSeconds + gametest::ScreenRig::kStep, "the panel again"));

        engine::Platform::OverrideReachability(NetworkReachability::ViaCarrierData);
        rig.Run(2.0);
        EXPECT_TRUE(shown()) << "the network coming back does not hide it by itself";
        ASSERT_TRUE(rig.Click(kContinue));
        EXPECT_FALSE(shown());
        rig.Run(2.0);
        EXPECT_FALSE(shown());
    }
}

}  // namespace
