// The frame-rate overlay: smoothing from 0, the label's text and sizes, F3, and that the label
// reaches the UI draw list above everything.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/util/FPSDisplay.h"

#include <gtest/gtest.h>

#include <cmath>

using starlap::FPSDisplay;

namespace {

// The rate is rounded, not cut: 1 / 0.0016667 is just under 600 and shows as 600. A frame time of
// 0 has no rate, so dashes take its place.
TEST(FPSDisplayTest, TextShowsMillisecondsWithOneDecimalAndWholeFramesPerSecond) {
    struct Row {
        float dt;
        const char* text;
    };
    for (Row r : {Row{1.0f / 60.0f, "16.7 ms (60 fps)"}, Row{0.1f, "100.0 ms (10 fps)"}, Row{0.03f, "30.0 ms (33 fps)"},
                  Row{0.0016667f, "1.7 ms (600 fps)"}, Row{0.0f, "0.0 ms (-- fps)"}}) {
        SCOPED_TRACE(r.dt);
        EXPECT_EQ(FPSDisplay::Format(r.dt), r.text);
    }
}

// The font follows the width and the label's height follows the screen height, both cut to whole
// pixels. For 1080 x 1920 that is 21.6 to 21 and 38.4 to 38; for 1280 x 720 it is 25.6 to 25 and
// 14.4 to 14.
TEST(FPSDisplayTest, FontAndLabelAreTwoPercentOfTheScreenInWholePixels) {
    const auto portrait = FPSDisplay::LabelFor(1080, 1920, 0.02f);
    EXPECT_EQ(portrait.fontSize, 21);
    EXPECT_EQ(portrait.rect, glm::ivec4(0, 0, 1080, 38));
    const auto window = FPSDisplay::LabelFor(1280, 720, 0.02f);
    EXPECT_EQ(window.fontSize, 25);
    EXPECT_EQ(window.rect, glm::ivec4(0, 0, 1280, 14));
}

// Screen size and key state are static and outlive a test, so each test starts from 1280 x 720
// with no key held and clears the keys again at the end.
class FPSDisplayRun : public ::testing::Test {
protected:
    FPSDisplayRun() {
        engine::Screen::SetSize(1280, 720);
        engine::Input::Reset();
    }
    ~FPSDisplayRun() override { engine::Input::Reset(); }
    engine::Runtime rt;
};

TEST_F(FPSDisplayRun, SmoothingStartsFromZeroAndTakesATenthOfTheGapPerFrame) {
    FPSDisplay& fps = starlap::InstallFpsDisplay(true);
    rt.Frame(0.05f);
    EXPECT_FLOAT_EQ(fps.deltaTime, 0.005f) << "a tenth of the first frame";
    EXPECT_EQ(fps.label()->text(), "5.0 ms (200 fps)") << "ten times the real rate";
    // Each frame leaves nine tenths of the gap, so after 200 frames the start from 0 no longer
    // shows in the text.
    for (int i = 0; i < 200; ++i) rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(fps.label()->text(), "16.7 ms (60 fps)");
    const float before = fps.deltaTime;
    engine::Time::SetTimeScale(0.0f);  // paused: the real frame time still counts
    rt.Frame(0.1f);
    // From about 0.0167 the value moves a tenth of the way to 0.1, to about 0.025. With scaled
    // time the frame would count as 0 and the value would fall.
    EXPECT_FLOAT_EQ(fps.deltaTime, before + (0.1f - before) * 0.1f);
}

TEST_F(FPSDisplayRun, F3TogglesTheLabelWhichDrawsAboveEveryScreen) {
    starlap::InstallFpsDisplay(false);
    // Looking for the text in the draw list tests what reaches the screen, not just a flag on the
    // component.
    auto drawn = [] {
        for (const auto& item : engine::BuildUiDrawList(1280, 720)) {
            if (item.kind == engine::UiDrawItem::Kind::Text && item.text.find(" fps)") != std::string::npos) return true;
        }
        return false;
    };
    rt.Frame(1.0f / 60.0f);
    EXPECT_FALSE(drawn());
    engine::Input::SetKey(engine::KeyCode::F3, true);
    rt.Frame(1.0f / 60.0f);
    // The key is released for one frame so that the press further down counts as a new one. The
    // label must also stay on through the release.
    engine::Input::SetKey(engine::KeyCode::F3, false);
    rt.Frame(1.0f / 60.0f);
    ASSERT_TRUE(drawn());
    const auto items = engine::BuildUiDrawList(1280, 720);
    // Later items are painted over earlier ones, so the last item in the list is the topmost.
    const auto& label = items.back();
    EXPECT_EQ(label.fontSize, 25.0f);
    EXPECT_EQ(label.min, glm::vec2(0, 0));
    EXPECT_EQ(label.max, glm::vec2(1280, 14));
    EXPECT_EQ(label.color, glm::vec4(1, 1, 1, 1));
    engine::Input::SetKey(engine::KeyCode::F3, true);
    rt.Frame(1.0f / 60.0f);
    EXPECT_FALSE(drawn());
}

}  // namespace
