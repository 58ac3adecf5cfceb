/*
 * Shows the frame time through a canvas and label that Awake creates below this object. Update
 * smooths `deltaTime`; LateUpdate turns it into text and layout through LabelFor and Format, which
 * hold no state. FpsToggle is a separate component, so disabling the display does not disable the
 * key that brings it back.
 */
#include "game/util/FPSDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace starlap {

namespace {

// Above every screen, the fade and the ad overlay: a diagnostic must never be covered.
constexpr int kSortingOrder = 32000;

}  // namespace

std::string FPSDisplay::Format(float dt) {
    // Halves round away from zero, as the label's "0.0" and "0." patterns do.
    const double ms = std::round(static_cast<double>(dt) * 1000.0 * 10.0) / 10.0;
    if (dt <= 0.0f) return fmt::format("{:.1f} ms (-- fps)", ms);
    // A frame of 2.0 s gives a rate of 0.5, which rounds up and shows as 1 fps.
    return fmt::format("{:.1f} ms ({:.0f} fps)", ms, std::round(1.0 / static_cast<double>(dt)));
}

FPSDisplay::Label FPSDisplay::LabelFor(int w, int h, float smoothedDeltaTime) {
    Label l;
    // Multiplying before the integer division loses less: at 1920 x 1080 the font size is 38 and
    // the label height 21, where 1080 / 100 * 2 would give 20.
    l.fontSize = (w * kPercentOfScreen) / 100;
    l.rect = {0, 0, w, (h * kPercentOfScreen) / 100};
    l.text = Format(smoothedDeltaTime);
    return l;
}

void FPSDisplay::Awake() {
    auto* canvasObject = engine::GameObject::Create("FPSCanvas", &transform());
    auto& canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.overrideSorting = true;
    engine::RectTransform::Of(*canvasObject).Stretch();
    auto* labelObject = engine::GameObject::Create("txt_fps", &canvasObject->transform());
    auto& rect = engine::RectTransform::Of(*labelObject);
    // Anchors and pivot share the upper-left corner, so LateUpdate can place the label by its
    // offset from there.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
    auto& text = labelObject->AddComponent<engine::Text>();
    text.color = {1, 1, 1, 1};
    text.alignment = engine::TextAlign::UpperLeft;
    canvas_ = canvasObject;
    text_ = &text;
}

void FPSDisplay::OnEnable() {
    if (canvas_) canvas_->SetActive(true);
}

void FPSDisplay::OnDisable() {
    if (canvas_) canvas_->SetActive(false);
}

// With steady 0.016 s frames the value goes 0, 0.0016, 0.00304 and on towards 0.016.
void FPSDisplay::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * kSmoothing; }

void FPSDisplay::LateUpdate() {
    if (!text_) return;
    const Label l = LabelFor(engine::Screen::width(), engine::Screen::height(), deltaTime);
    auto& rect = engine::RectTransform::Of(text_->gameObject());
    // The label's y counts downwards and the anchored position upwards, hence the minus sign.
    rect.anchoredPosition = {static_cast<float>(l.rect.x), -static_cast<float>(l.rect.y)};
    rect.sizeDelta = {static_cast<float>(l.rect.z), static_cast<float>(l.rect.w)};
    text_->fontSize = static_cast<float>(l.fontSize);
    if (text_->text() != l.text) text_->SetText(l.text);
}

void FpsToggle::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::F3)) return;
    if (auto* display = GetComponent<FPSDisplay>()) display->SetEnabled(!display->enabled());
}

FPSDisplay& InstallFpsDisplay(bool shown) {
    auto* go = engine::GameObject::Create("FPSDisplay");
    engine::GameObject::DontDestroyOnLoad(*go);
    auto& display = go->AddComponent<FPSDisplay>();
    go->AddComponent<FpsToggle>();
    // The toggle stays enabled whatever `shown` is, so F3 can reveal a display that starts hidden.
    display.SetEnabled(shown);
    return display;
}

}  // namespace starlap
