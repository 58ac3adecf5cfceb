// The game's own start drawn for real under SDL's offscreen driver: the loading screen with its
// title and bar, then the home scene behind the fade. The PNGs stay in the build folder
// (render_shots/) for people to look at. Without a GL context these tests fail: they never skip.
#include "engine/core/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/WindowedSession.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using engine::PixelImage;

// The folder is created below the working directory if needed; one that already exists is no
// error, and a shot of the same name is replaced.
std::string ShotPath(const std::string& name) {
    auto dir = std::filesystem::current_path() / "render_shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Finds the first draw item whose path ends with the given text. It returns a copy because the
// list lives only as long as the loop. A miss marks the test as failed but does not stop it, and
// the caller goes on with a default item.
engine::UiDrawItem Item(const std::string& pathEnd) {
    for (const auto& it : engine::BuildUiDrawList(engine::Screen::width(), engine::Screen::height())) {
        if (it.path().ends_with(pathEnd)) {
            return it;
        }
    }
    ADD_FAILURE() << "no UI item " << pathEnd;
    return {};
}

// Pixels inside [min, max) whose colour is within `tolerance` of `rgb` on every channel.
int CountNear(const PixelImage& img, glm::vec2 min, glm::vec2 max, glm::vec3 rgb, int tolerance) {
    int n = 0;
    // The rectangle is cut to the image, so a UI item that reaches past the screen edge causes no
    // read outside the pixels.
    for (int y = std::max(0, static_cast<int>(min.y)); y < std::min(img.height, static_cast<int>(max.y)); ++y) {
        for (int x = std::max(0, static_cast<int>(min.x)); x < std::min(img.width, static_cast<int>(max.x)); ++x) {
            auto p = img.At(x, y);
            // Pixels hold 0 to 255 and rgb holds 0 to 1, hence the factor. A green of 0.74 becomes
            // 188.7, so a tolerance of 24 accepts 165 to 212.
            if (std::abs(p.r - rgb.r * 255) <= tolerance && std::abs(p.g - rgb.g * 255) <= tolerance &&
                std::abs(p.b - rgb.b * 255) <= tolerance) {
                ++n;
            }
        }
    }
    return n;
}

// Samples every seventh pixel in both directions, which is plenty to tell a drawn screen from a
// flat one.
std::size_t DistinctColours(const PixelImage& img) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < img.height; y += 7) {
        for (int x = 0; x < img.width; x += 7) {
            auto p = img.At(x, y);
            // Dropping the low three bits puts near shades together: 200 and 207 count as one
            // value, 208 as the next. This keeps slight noise from passing as many colours.
            seen.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    }
    return seen.size();
}

// The harness is declared before the session because the session works on the harness's runtime.
// Members are destroyed in reverse order, so the session goes first while that runtime still
// exists.
class GameStartRender : public ::testing::Test {
protected:
    gametest::GameHarness h{[] {
        gametest::HarnessOptions o;
        o.adsProfile = "nofill";  // no launch ad over the loading screen
        return o;
    }()};
    std::unique_ptr<engine::WindowedSession> session;

    void SetUp() override {
        engine::Platform::SetHeadless(false);
        engine::WindowedSessionOptions o;
        o.window.offscreen = true;
        o.window.width = 1280;
        o.window.height = 720;
        session = std::make_unique<engine::WindowedSession>(h.rt, o);
        // A failed session stops the setup here, before the game boots, and the test body is not
        // run.
        ASSERT_TRUE(session->ok()) << "no GL context or renderer under the offscreen driver; the log says why";
        h.Boot();
    }
    // The argument is a point on the runtime's unscaled clock, not a length of time, so 7.0 after
    // 3.2 runs about 3.8 more seconds. Fixed steps keep the result independent of the machine's
    // speed.
    void RunUntil(double seconds) {
        while (h.rt.time().unscaledTime < seconds) ASSERT_TRUE(session->Step(engine::WindowedSession::kFixedStep));
    }
    // Saves the picture for people and returns the same frame for the checks. If the capture
    // fails, the image is empty and the caller's width check stops the test.
    PixelImage Shot(const std::string& name) {
        EXPECT_TRUE(session->renderer()->SaveScreenshot(ShotPath(name)));
        auto img = session->renderer()->CaptureFrame();
        EXPECT_TRUE(img.has_value());
        return img ? *img : PixelImage{};
    }
};

TEST_F(GameStartRender, LoadingScreenShowsTheTitleAndAFillingBarThenHomeAppears) {
    // The bar's fourth segment appears at 3 s and the fifth at 4 s, so 3.2 falls safely between
    // the two, and a step more or less does not matter.
    RunUntil(3.2);
    PixelImage loading = Shot("loading_screen.png");
    ASSERT_EQ(loading.width, 1280);
    EXPECT_GT(DistinctColours(loading), 4u) << "not one flat colour";
    const glm::vec3 accent{1.0f, 0.74f, 0.18f};
    auto title = Item("LoadingScreen/Title");
    EXPECT_GT(CountNear(loading, title.min, title.max, accent, 24), 2000) << "the yellow title letters";
    auto seg3 = Item("BarFrame/Segment3");
    // Segments count from 0, so Segment3 is the fourth. The colour count proves that it was really
    // painted, which its place in the draw list alone would not.
    EXPECT_GT(CountNear(loading, seg3.min, seg3.max, accent, 24), 500) << "the fourth segment shows from 3 s on";
    // The absence of the next segment is checked in the draw list, since an item that is not drawn
    // has no rectangle to count pixels in.
    for (const auto& it : engine::BuildUiDrawList(1280, 720)) {
        EXPECT_EQ(it.path().find("Segment4"), std::string::npos) << "the fifth segment waits for 4 s";
    }

    RunUntil(7.0);
    PixelImage home = Shot("home_scene.png");
    EXPECT_EQ(h.rt.activeSceneName(), "Home");
    for (const auto& it : engine::BuildUiDrawList(1280, 720)) {
        EXPECT_EQ(it.path().find("LoadingScreen"), std::string::npos) << "the loading screen is gone";
    }
    // One pixel near the corner stands for the sky; comparing blue with red leaves the exact shade
    // free to change.
    auto sky = home.At(20, 10);
    EXPECT_GT(sky.b, sky.r) << "a sky above the garage";
}

}  // namespace
