// RectTransformUtility: conversions between the three UI spaces — screen points (pixels,
// origin top-left, y down), world points of the overlay (pixels, origin bottom-left, y up) and
// a rectangle's local space (origin at its pivot, y up, canvas units). Used by scroll views,
// sliders and the joystick, and by game code that lines widgets up with each other.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class RectTransformUtility {
public:
    // --- with the current screen --------------------------------------------------------------
    // False when the rectangle has no usable local space (scaled to zero); `local` is untouched.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screenPoint, glm::vec2& local);
    // The world point on the rectangle's plane under the screen point.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, glm::vec2 screenPoint, glm::vec3& world);
    static bool RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint);
    static glm::vec2 LocalPointToScreenPoint(RectTransform& rect, glm::vec2 local);
    static glm::vec2 WorldToScreenPoint(glm::vec3 world);
    static glm::vec3 ScreenToWorldPoint(glm::vec2 screenPoint);

    // --- pure math, for a given frame and screen size -----------------------------------------
    static glm::vec2 ScreenToWorld(glm::vec2 screenPoint, glm::vec2 screen) {
        return {screenPoint.x, screen.y - screenPoint.y};
    }
    static glm::vec2 WorldToScreen(glm::vec2 world, glm::vec2 screen) { return {world.x, screen.y - world.y}; }
    // Solves localToWorld * (local, 0, 1) = world on the rectangle's plane (looking along z).
    static bool WorldToLocal(const glm::mat4& localToWorld, glm::vec2 world, glm::vec2& local);
    static std::array<glm::vec3, 4> WorldCorners(const RectFrame& frame);
    static UiRect ScreenBounds(const RectFrame& frame, glm::vec2 screen);
    static bool FrameContainsScreenPoint(const RectFrame& frame, glm::vec2 screenPoint, glm::vec2 screen);
};

}  // namespace engine
