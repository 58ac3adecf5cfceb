// FPSDisplay: a diagnostic overlay that shows the smoothed frame time and frame rate as one line
// of white text in the top-left corner, e.g. "16.7 ms (60 fps)".
//
// The frame time is smoothed from 0: every frame it moves a tenth of the way to the real
// (unscaled) frame time, so the shown values settle over a few dozen frames and pausing the game
// does not change them. The label is re-laid every frame for the current screen: font size
// 2 % of the width, label height 2 % of the height (whole pixels). A frame time of exactly 0
// (nothing measured yet) shows "0.0 ms (-- fps)" rather than an infinite rate.
//
// The label is drawn on a canvas of its own, above every screen. FpsToggle, on the same object,
// switches the display with F3; InstallFpsDisplay makes that object for the whole run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace starlap {

class FPSDisplay : public engine::Component {
public:
    // What one draw of the overlay shows, for a screen of w x h pixels.
    struct Label {
        int fontSize = 0;
        glm::ivec4 rect{0};  // x, y, width, height in pixels from the top-left corner
        std::string text;
    };
    static constexpr float kSmoothing = 0.1f;  // share of the remaining difference taken per frame
    static constexpr int kPercentOfScreen = 2;

    float deltaTime = 0.0f;  // smoothed frame time, seconds

    static Label LabelFor(int w, int h, float smoothedDeltaTime);
    static std::string Format(float smoothedDeltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // The label object (for tests and the driver).
    engine::Text* label() const { return text_.Get(); }

private:
    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::Text> text_;
};

// Switches the FPSDisplay on its object on and off with F3.
class FpsToggle : public engine::Component {
public:
    void Update() override;
};

// Creates the run-wide "FPSDisplay" object (kept across scenes), shown or hidden at first.
FPSDisplay& InstallFpsDisplay(bool shown);

}  // namespace starlap
