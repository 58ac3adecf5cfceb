// The flattened picture of every visible UI widget for one frame, in drawing order (first item
// is drawn first, so later items cover earlier ones). The renderer draws it as-is; the UI model
// builds it headless, which lets tests and the driver inspect exactly what would be drawn.
//
// Coordinates: screen pixels, origin at the top-left corner of the window, y grows downwards.
#pragma once

#include "engine/ui/UiStyle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;

struct UiDrawItem {
    enum class Kind { Image, Text } kind = Kind::Image;
    glm::vec2 min{0.0f};  // top-left corner of the widget's rectangle
    glm::vec2 max{0.0f};  // bottom-right corner
    glm::vec4 color{1.0f};  // tint (linear 0..1 RGBA); alpha already multiplied by group opacities

    // Image: sprite name (empty = plain coloured quad) and partial fill (see UiStyle.h).
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool clockwise = true;

    // Text: UTF-8 label, font size in pixels (canvas scale already applied), alignment inside
    // [min, max]. The model does not measure text: a label that does not fit overflows, unless
    // wrap is set, which asks the renderer to break its lines (and shrink it) to fit [min, max].
    std::string text;
    float fontSize = 14.0f;
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = false;

    // When set, only the part inside [clipMin, clipMax] is visible (scroll view viewports).
    bool clip = false;
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};

    // Extras beyond the basic picture.
    float rotationDegrees = 0.0f;  // clockwise on screen, about the pivot; [min, max] is unrotated
    glm::vec2 pivot{0.5f};         // pivot inside [min, max], 0..1 from the top-left
    bool flipX = false;            // mirrored (a negative scale): draw the sprite flipped left-right
    int canvasSortingOrder = 0;    // of the canvas the item belongs to
    // The widget's object: valid while the object lives (the frame the list was built in).
    const GameObject* object = nullptr;
    // The object's path such as "Canvas/Panel/Play", built when asked (warnings, tests, driver).
    std::string path() const;
};

// Walks every active Canvas of the current Runtime (lowest sortingOrder first, then root order)
// and returns its visible images and labels in drawing order for a screen of the given size.
// Widgets that end up fully transparent (tint alpha times group opacity is zero), have no area,
// or lie wholly outside their clip rectangle are left out.
std::vector<UiDrawItem> BuildUiDrawList(int screenW, int screenH);
// The same into a list the caller keeps from frame to frame: its items and their strings are
// reused, so a frame whose UI did not change shape allocates nothing.
void BuildUiDrawList(int screenW, int screenH, std::vector<UiDrawItem>& out);

}  // namespace engine
