// Leaving a screen for another scene: the second loading overlay, four seconds on the game
// manager's clock, then the fade, the scene switch behind it and the overlay gone.
#include "engine/ui/UiInput.h"
#include "game/core/uiFade.h"
#include "game/ui/UIManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <optional>

using namespace starlap;

TEST(FadeAndLoadTest, OverlayForFourSecondsThenTheSceneSwitchesBehindTheFade) {
    gametest::GameHarness h(gametest::HarnessOptions::Scripted());
    h.Boot();
    while (h.rt.activeSceneName() != "Home" && h.rt.time().unscaledTime < 10.0) h.Frames(1);
    // The loop above also ends after 10 s without reaching Home, and this is where that shows.
    ASSERT_EQ(h.rt.activeSceneName(), "Home");
    h.Run(2.0);

    const double start = h.rt.time().unscaledTime;
    UIManager::ins->FadeAndLoad("GamePlay");
    EXPECT_TRUE(UIManager::ins->obj_loading2->activeSelf());
    std::optional<double> switched;
    // The loop goes on after the switch, to 6 s in all, which leaves well over a second for the
    // overlay to be hidden before the last check.
    while (h.rt.time().unscaledTime < start + 6.0) {
        h.Frames(1);
        // Only the first frame in the new scene is recorded, so the time is exact to one frame.
        if (!switched && h.rt.activeSceneName() == "GamePlay") switched = h.rt.time().unscaledTime - start;
    }
    ASSERT_TRUE(switched);
    // The tolerance is 2.5 frames at 60 fps, about 0.042 s, so a switch between roughly 4.52 and
    // 4.60 s passes.
    EXPECT_NEAR(*switched, 4.0 + 0.5625, 2.5 / 60.0);
    EXPECT_FALSE(UIManager::ins->obj_loading2->activeSelf()) << "hidden once the new scene is in";
}

TEST(FadeAndLoadTest, TheFadeSwallowsPressesWhileItRunsAndLetsThemThroughOnceClear) {
    gametest::GameHarness h(gametest::HarnessOptions::Scripted());
    h.Boot();
    while (h.rt.activeSceneName() != "Home" && h.rt.time().unscaledTime < 10.0) h.Frames(1);
    ASSERT_EQ(h.rt.activeSceneName(), "Home");
    h.Run(2.0);
    engine::GameObject* black = engine::GameObject::Find("uiFade/Black");
    ASSERT_NE(black, nullptr);
    glm::vec2 centre{};
    ASSERT_TRUE(engine::UiInput::CenterOf(*black, centre));
    // Shows that the same point reaches past the overlay beforehand, so the later hits are due to
    // the fade.
    ASSERT_NE(engine::UiInput::Raycast(centre), black) << "a clear overlay lets presses through";

    bool called = false;
    uiFade::ins->FadeInOut([&] { called = true; }, 0.75f);
    // The four samples fall just after the call and then about 0.6, 1.1 and 1.5 s into the fade.
    h.Frames(2);
    EXPECT_EQ(engine::UiInput::Raycast(centre), black) << "darkening";
    h.Run(0.6);
    ASSERT_TRUE(called);
    EXPECT_EQ(engine::UiInput::Raycast(centre), black) << "dark, the next screen not shown yet";
    h.Run(0.5);
    EXPECT_EQ(engine::UiInput::Raycast(centre), black) << "still clearing";
    h.Run(0.4);
    EXPECT_NE(engine::UiInput::Raycast(centre), black) << "clear again";
}
