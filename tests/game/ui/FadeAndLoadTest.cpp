// Leaving a screen for another scene: the second loading overlay, four seconds on the game
// manager's clock, then the fade, the scene switch behind it and the overlay gone.
#include "game/ui/UIManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <optional>

using namespace starlap;

TEST(FadeAndLoadTest, OverlayForFourSecondsThenTheSceneSwitchesBehindTheFade) {
    gametest::GameHarness h(gametest::HarnessOptions::Scripted());
    h.Boot();
    while (h.rt.activeSceneName() != "Home" && h.rt.time().unscaledTime < 10.0) h.Frames(1);
    ASSERT_EQ(h.rt.activeSceneName(), "Home");
    h.Run(2.0);

    const double start = h.rt.time().unscaledTime;
    UIManager::ins->FadeAndLoad("GamePlay");
    EXPECT_TRUE(UIManager::ins->obj_loading2->activeSelf());
    std::optional<double> switched;
    while (h.rt.time().unscaledTime < start + 6.0) {
        h.Frames(1);
        if (!switched && h.rt.activeSceneName() == "GamePlay") switched = h.rt.time().unscaledTime - start;
    }
    ASSERT_TRUE(switched);
    EXPECT_NEAR(*switched, 4.0 + 0.5625, 2.5 / 60.0);
    EXPECT_FALSE(UIManager::ins->obj_loading2->activeSelf()) << "hidden once the new scene is in";
}
