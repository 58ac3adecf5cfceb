/*
 * Turns one pointer's position into a direction for the input axes and the handle. Press and drag
 * go through Follow, which measures the offset and passes it to Feed; release and disable send
 * Feed a zero. holder_ is -1 while the stick is free.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr const char* kSource = "joystick";
}

void Joystick::Awake() { RectTransform::Of(gameObject()); }

void Joystick::OnDisable() {
    Selectable::OnDisable();
    // Frees the stick, so a drag still arriving from the old pointer no longer matches.
    holder_ = -1;
    Feed(glm::vec2(0.0f));
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    // The first pointer keeps the stick until it lifts.
    if (holder_ >= 0) return;
    holder_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == holder_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != holder_) return;
    holder_ = -1;
    Feed(glm::vec2(0.0f));
}

void Joystick::Follow(glm::vec2 screenPoint) {
    RectTransform& self = RectTransform::Of(gameObject());
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(self, screenPoint, local)) return;
    const UiRect r = self.rect();
    const float reach = radius > 0.0f ? radius : std::min(r.width(), r.height()) * 0.5f;
    // An empty rectangle without a radius would otherwise cause a division by zero.
    if (reach <= 0.0f) return;
    glm::vec2 offset = local - r.center();
    const float length = glm::length(offset);
    // With reach 100, an offset of (300, 0) shrinks to (100, 0) and gives direction (1, 0).
    if (length > reach) offset *= reach / length;
    glm::vec2 dir = offset / reach;
    if (glm::length(dir) <= deadZone) dir = glm::vec2(0.0f);
    Feed(dir);
}

void Joystick::Feed(glm::vec2 dir) {
    direction_ = dir;
    if (!horizontalAxis.empty()) Input::SetAxisSource(horizontalAxis, kSource, dir.x);
    if (!verticalAxis.empty()) Input::SetAxisSource(verticalAxis, kSource, dir.y);
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    if (dir == glm::vec2(0.0f)) {
        handle->anchoredPosition = glm::vec2(0.0f);  // no layout needed, also while being torn down
        return;
    }
    const UiRect r = RectTransform::Of(gameObject()).rect();
    // Uses the same reach as Follow, so the handle stops at the rim.
    handle->anchoredPosition = dir * (radius > 0.0f ? radius : std::min(r.width(), r.height()) * 0.5f);
}

}  // namespace engine
