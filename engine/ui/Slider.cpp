/*
 * Turns a pointer position into a value between the two limits and lays out the fill and handle to
 * match. Pointer input goes through FollowPointer and SetNormalizedValue to Set, which clamps the
 * value, refreshes the visuals and then tells the listeners.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Awake() { RectTransform::Of(gameObject()); }

void Slider::Start() { UpdateVisuals(); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // Equal limits give 0 instead of a division by zero. A range that runs downwards works too:
    // minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 = 0.25.
    return span == 0.0f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

bool Slider::Set(float v, bool notify) {
    // NaN would pass through std::clamp and compare unequal to any stored value, so it is turned
    // away first.
    if (std::isnan(v)) {
        Log::Warning("Slider {}: value is not a number, kept at {}", path(), value_);
        return false;
    }
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    const float clamped = std::clamp(v, lo, hi);
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();  // also for an unchanged value: the handle may have been assigned since
    if (!changed) return false;
    // Runs last, so a handler that reads the slider finds the new value and visuals in place.
    if (notify) onValueChanged.Invoke(path() + "/onValueChanged", value_);
    return true;
}

void Slider::UpdateVisuals() {
    const int axis = SlideAxis(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // With n = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
        fill->anchorMin[axis] = SlideReversed(direction) ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = SlideReversed(direction) ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = SlideReversed(direction) ? 1.0f - n : n;
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

void Slider::FollowPointer(const PointerEvent& e) {
    // Measure along the handle's track when there is one, so the handle stays under the finger.
    RectTransform* track = handleRect ? handleRect->parentRect() : nullptr;
    if (!track && fillRect) track = fillRect->parentRect();
    if (!track) track = &RectTransform::Of(gameObject());
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, local)) return;
    const UiRect r = track->rect();
    const int axis = SlideAxis(direction);
    const float length = r.size()[axis];
    if (length <= 0.0f) return;
    // A track from -50 to 150 with the pointer at 0 gives 50 / 200 = 0.25, or 0.75 when reversed.
    float n = std::clamp((local[axis] - r.min[axis]) / length, 0.0f, 1.0f);
    if (SlideReversed(direction)) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) { FollowPointer(e); }
void Slider::OnDrag(const PointerEvent& e) { FollowPointer(e); }

}  // namespace engine
