// Widget values: slider and scroll bar change handlers, the joystick axis, UTF-8 labels.
#include "UiFixture.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using uitest::UiTest;

namespace {

class VolumeSlider : public UiTest {
protected:
    VolumeSlider() {
        auto* canvas = MakeCanvas("Canvas");
        auto* go = MakeRect("slider_volume", canvas, {0, 0}, {400, 40});  // screen x 760..1160
        go->AddComponent<Image>();
        slider = &go->AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider;
    std::vector<float> changes;
};

TEST_F(VolumeSlider, HandlerRunsOnlyWhenTheValueReallyChanges) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);             // same value: silent
    slider->SetValueWithoutNotify(0.8f);
    slider->SetValue(0.8f);             // already there: silent
    slider->SetValue(3.0f);             // clamped to 1: a change
    slider->SetValue(1.0f);             // still 1: silent
    slider->SetValue(NAN);              // refused
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(Log::Contains("not a number"));
}

TEST_F(VolumeSlider, PressAndDragSetTheValueAlongTheTrack) {
    Screen::SetSize(960, 540);  // scaled canvas: the track is 380..580 on screen
    UiInput::Press({430, 270});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    UiInput::Move({9999, 270});  // past the end: clamped
    EXPECT_EQ(slider->value(), 1.0f);
    UiInput::Release({9999, 270});
    ASSERT_EQ(changes.size(), 2u);
    // Not interactable: the press changes nothing.
    slider->interactable = false;
    UiInput::Click({430, 270});
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(VolumeSlider, HandleAndFillShowTheValue) {
    auto* area = MakeRect("Area", &slider->gameObject(), {0, 0}, {0, 0});
    RectTransform::Of(*area).Stretch();
    auto* handle = MakeRect("Handle", area, {0, 0}, {20, 40});
    auto* fill = MakeRect("Fill", area, {0, 0}, {0, 0});
    slider->handleRect = &RectTransform::Of(*handle);
    slider->fillRect = &RectTransform::Of(*fill);
    RectTransform::Of(*fill).sizeDelta = {0, 0};
    slider->SetValue(0.75f);
    EXPECT_NEAR(RectTransform::Of(*handle).ScreenRect().center().x, 760.0f + 300.0f, 1e-3f);
    EXPECT_NEAR(RectTransform::Of(*fill).ScreenRect().max.x, 1060.0f, 1e-3f);
    // With a handle, a press measures along the handle's track.
    UiInput::Click({860, 540});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
}

TEST_F(UiTest, ScrollbarKeepsValueInRangeAndDragsByItsHandle) {
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeRect("hozironalScrollBar", canvas, {0, 0}, {1000, 50});  // screen x 460..1460
    go->AddComponent<Image>();
    auto& bar = go->AddComponent<Scrollbar>();
    auto* handle = MakeRect("Handle", go, {0, 0}, {0, 0});
    bar.handleRect = &RectTransform::Of(*handle);
    RectTransform::Of(*handle).sizeDelta = {0, 0};
    bar.SetSize(0.2f);
    int changes = 0;
    bar.onValueChanged.AddListener([&](float) { ++changes; });
    bar.SetValue(0.5039014f);
    bar.SetValue(0.5039014f);
    EXPECT_EQ(changes, 1);
    // Handle covers 0.2 of the track: 400 px of free travel, starting at 460 + 0.5 * 800.
    bar.SetValue(0.5f);
    const UiRect h = RectTransform::Of(*handle).ScreenRect();
    EXPECT_NEAR(h.min.x, 860.0f, 1e-3f);
    EXPECT_NEAR(h.max.x, 1060.0f, 1e-3f);
    // Grab the handle near its left end and drag 200 px: a quarter of the free travel.
    UiInput::Press({880, 540});
    UiInput::Move({1080, 540});
    UiInput::Release({1080, 540});
    EXPECT_NEAR(bar.value(), 0.75f, 1e-4f);
}

TEST_F(UiTest, JoystickFeedsHorizontalWhileHeldAndReturnsToZero) {
    Input::Reset();
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeRect("Joystick", canvas, {-600, -300}, {200, 200});
    go->AddComponent<Image>();
    auto& stick = go->AddComponent<Joystick>();
    const glm::vec2 centre = At({-600, -300});
    UiInput::Press(centre + glm::vec2(50, 0));
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    UiInput::Move(centre + glm::vec2(-500, 0));  // far past the rim: full left
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.0f, 1e-4f);
    // A second finger on the stick does not take it over.
    UiInput::Press(centre + glm::vec2(100, 0), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.0f, 1e-4f);
    UiInput::Release(centre, 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    UiInput::Release(centre, 1);

    // Hidden while held: the car must not keep steering.
    UiInput::Press(centre + glm::vec2(80, 0));
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.5f);
    go->SetActive(false);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(stick.direction(), glm::vec2(0.0f));
    Input::Reset();
}

TEST_F(UiTest, LabelsKeepUtf8AndRepairBrokenText) {
    auto* canvas = MakeCanvas("Canvas");
    auto& label = MakeRect("txt_level", canvas, {0, 0}, {300, 80})->AddComponent<Text>();
    label.SetText("关卡" + std::to_string(1));
    EXPECT_EQ(label.text(), "\xE5\x85\xB3\xE5\x8D\xA1" "1");
    EXPECT_EQ(Utf8::Length(label.text()), 3u);
    EXPECT_FALSE(Log::Contains("not valid UTF-8"));

    label.SetText("ok\xFF!");
    EXPECT_EQ(label.text(), "ok\xEF\xBF\xBD!");
    EXPECT_TRUE(Log::Contains("not valid UTF-8"));
}

TEST(Utf8, RejectsMalformedSequences) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xE5\x85\xB3\xE5\x8D\xA1", true},  // 关卡
        {"\xF0\x9F\x8F\x81", true},          // a four-byte code point
        {"\xC0\xAF", false},                  // overlong '/'
        {"\xED\xA0\x80", false},              // surrogate
        {"\xE5\x85", false},                  // cut short
        {"\xF4\x90\x80\x80", false},          // past U+10FFFF
        {"\x80", false},                      // stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.text;
        EXPECT_TRUE(Utf8::IsValid(Utf8::Sanitise(c.text))) << c.text;
    }
}

}  // namespace
