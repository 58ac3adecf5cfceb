/*
 * Converts points between screen, world and local space, with one matrix inversion, WorldToLocal,
 * behind all the conversions into local space. The overloads taking a RectTransform fetch its
 * frame and the current screen size, then hand over to the pure functions. Fetching the frame runs
 * the layout, so these calls can write to Transforms.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/UiScreen.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::WorldToLocal(const glm::mat4& m, glm::vec2 world, glm::vec2& local) {
    const glm::vec2 a(m[0]);  // where local x points in world
    const glm::vec2 b(m[1]);  // where local y points in world
    const glm::vec2 d = world - glm::vec2(m[3]);
    const float det = a.x * b.y - a.y * b.x;
    // A rectangle scaled to (nearly) nothing, or seen edge-on, has no point under the pointer.
    if (!std::isfinite(det) || std::abs(det) < 1e-8f) return false;
    // Cramer's rule on the two axis vectors. With scale 2 and origin (100, 50), world (120, 60)
    // gives d = (20, 10) and det = 4, so local is (10, 5).
    local = {(d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

std::array<glm::vec3, 4> RectTransformUtility::WorldCorners(const RectFrame& f) {
    const glm::vec2 lo = f.rect.min, hi = f.rect.max;
    // Callers rely on this order: bottom-left, top-left, top-right, bottom-right.
    const glm::vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    std::array<glm::vec3, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(f.localToWorld * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

UiRect RectTransformUtility::ScreenBounds(const RectFrame& f, glm::vec2 screen) {
    const auto corners = WorldCorners(f);
    // Starts inside out, so the first corner sets both ends.
    UiRect r{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3& c : corners) {
        // The y flip swaps top and bottom, and rotation can make any corner the extreme one, so
        // min and max are taken after conversion.
        const glm::vec2 s = WorldToScreen(glm::vec2(c), screen);
        r.min = glm::min(r.min, s);
        r.max = glm::max(r.max, s);
    }
    return r;
}

bool RectTransformUtility::FrameContainsScreenPoint(const RectFrame& f, glm::vec2 screenPoint, glm::vec2 screen) {
    glm::vec2 local;
    if (!WorldToLocal(f.localToWorld, ScreenToWorld(screenPoint, screen), local)) return false;
    // Rectangles with a negative size delta still cover the span between their corners.
    const UiRect r{glm::min(f.rect.min, f.rect.max), glm::max(f.rect.min, f.rect.max)};
    return r.Contains(local);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screenPoint,
                                                              glm::vec2& local) {
    return WorldToLocal(rect.Frame().localToWorld, ScreenToWorld(screenPoint, UiScreen::Size()), local);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, glm::vec2 screenPoint,
                                                              glm::vec3& world) {
    const RectFrame f = rect.Frame();
    glm::vec2 local;
    if (!WorldToLocal(f.localToWorld, ScreenToWorld(screenPoint, UiScreen::Size()), local)) return false;
    // Going back through the matrix gives the point the depth of the rectangle's plane, whereas
    // ScreenToWorldPoint returns z = 0.
    world = glm::vec3(f.localToWorld * glm::vec4(local, 0.0f, 1.0f));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint) {
    return FrameContainsScreenPoint(rect.Frame(), screenPoint, UiScreen::Size());
}

glm::vec2 RectTransformUtility::LocalPointToScreenPoint(RectTransform& rect, glm::vec2 local) {
    return WorldToScreenPoint(rect.TransformPoint(local));
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(glm::vec3 world) {
    return WorldToScreen(glm::vec2(world), UiScreen::Size());
}

glm::vec3 RectTransformUtility::ScreenToWorldPoint(glm::vec2 screenPoint) {
    return glm::vec3(ScreenToWorld(screenPoint, UiScreen::Size()), 0.0f);
}

}  // namespace engine
