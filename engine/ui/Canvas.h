// Canvas: marks the root of a UI tree drawn over the 3D view (a screen-space overlay). Its
// rectangle fills the screen, divided by the scale of its CanvasScaler if it has one. Canvases
// draw in order of sortingOrder (then hierarchy order); a canvas nested in another belongs to
// its parent's picture unless it sets overrideSorting, which makes it a layer of its own.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    void Awake() override;
    // An enabled canvas on an active object is listed for the UI pass, which therefore never
    // walks the scene to find canvases. A subclass that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;

    // No enabled Canvas above this one.
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself for a root).
    Canvas* rootCanvas();
    // Draws as a layer of its own: a root, or a nested canvas with overrideSorting.
    bool isLayer() const { return overrideSorting || isRootCanvas(); }
    // Canvas units to pixels for a screen of `screen` pixels (1 without a CanvasScaler).
    float ScaleFactorFor(glm::vec2 screen) const;
    float scaleFactor() const;

    // Brings every layout rectangle of every canvas up to date in its Transform at once.
    static void ForceUpdateCanvases();
    // The enabled canvases on active objects of the current Runtime, in the order they were
    // enabled, into `out` (cleared first).
    static void CollectEnabled(std::vector<Canvas*>& out);
};

}  // namespace engine
