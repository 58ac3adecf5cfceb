/*
 * Keeps a value and a handle size, both from 0 to 1, and shows them through the handle's anchors
 * along the slide axis. Pointer input is turned into a distance along the track, already flipped
 * for reversed directions, so the press and drag code works in value order. A press sets the grab
 * offset that later drags subtract.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::Awake() { RectTransform::Of(gameObject()); }
void Scrollbar::Start() { UpdateVisuals(); }

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    // std::clamp would let NaN through, and it would end up in the anchors.
    if (std::isnan(s)) return;
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

bool Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warning("Scrollbar {}: value is not a number, kept at {}", path(), value_);
        return false;
    }
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    // Runs after the value and handle are updated, so listeners see the new state.
    if (changed && notify) onValueChanged.Invoke(path() + "/onValueChanged", value_);
    return changed;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const int axis = SlideAxis(direction);
    // The handle's start can only travel over what its size leaves free: size 0.2 and value 0.25
    // give 0.2, or 0.6 when reversed.
    const float start = (1.0f - size_) * (SlideReversed(direction) ? 1.0f - value_ : value_);
    handle->anchorMin[axis] = start;
    handle->anchorMax[axis] = start + size_;
}

// Position of the pointer along the track, in track units from the start of the value range.
bool Scrollbar::PointerOnTrack(const PointerEvent& e, float& along, float& trackLength) {
    // The handle's anchors are fractions of its parent, so the pointer must be measured against
    // that same rectangle.
    RectTransform* track = handleRect ? handleRect->parentRect() : nullptr;
    if (!track) track = &RectTransform::Of(gameObject());
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, local)) return false;
    const UiRect r = track->rect();
    const int axis = SlideAxis(direction);
    trackLength = r.size()[axis];
    if (trackLength <= 0.0f) return false;
    along = local[axis] - r.min[axis];
    if (SlideReversed(direction)) along = trackLength - along;
    return true;
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    float along = 0.0f, length = 0.0f;
    if (!PointerOnTrack(e, along, length)) return;
    const float handleStart = (1.0f - size_) * value_ * length;
    const float handleLength = size_ * length;
    if (along >= handleStart && along <= handleStart + handleLength) {
        grabOffset_ = along - handleStart;  // keep the handle where the finger took it
        return;
    }
    // A press beside the handle jumps it there, centred under the finger.
    grabOffset_ = handleLength * 0.5f;
    OnDrag(e);
}

void Scrollbar::OnDrag(const PointerEvent& e) {
    float along = 0.0f, length = 0.0f;
    if (!PointerOnTrack(e, along, length)) return;
    const float free = (1.0f - size_) * length;
    // A handle as long as the track has nowhere to go, and the division below would be by zero.
    if (free <= 0.0f) return;
    // On a track of 200 with size 0.2, a press at 100 beside the handle has offset 20 and free
    // length 160, giving 0.5. Drags past either end are clamped in Set.
    SetValue((along - grabOffset_) / free);
}

}  // namespace engine
