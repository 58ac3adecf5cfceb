// CanvasScaler: makes a canvas's layout follow the window size. With ScaleWithScreenSize the
// canvas is laid out at referenceResolution and scaled to the screen, matching its width (0),
// its height (1) or a blend; Expand / Shrink fit the whole reference area inside / around it.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    MatchMode screenMatchMode = MatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 = width, 1 = height

    // Canvas units to pixels for the given screen; a broken setup falls back to 1.
    float ScaleFor(glm::vec2 screen) const;
};

}  // namespace engine
