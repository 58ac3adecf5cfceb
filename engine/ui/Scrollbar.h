// Scrollbar: a value 0..1 moved by dragging along its track, with a handle that covers `size`
// of the track (the showroom's camera bars, a scroll view's bar). Like the slider, onValueChanged
// runs only on a real change.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiStyle.h"

namespace engine {

class Scrollbar : public Selectable {
public:
    using Direction = SlideDirection;

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    void Awake() override;
    void Start() override;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Fraction of the track the handle covers, 0..1.
    float size() const { return size_; }
    void SetSize(float s);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    bool Set(float v, bool notify);
    bool PointerOnTrack(const PointerEvent& e, float& along, float& trackLength);
    void UpdateVisuals();

    float value_ = 0.0f;
    float size_ = 0.2f;
    float grabOffset_ = 0.0f;  // where on the handle the finger holds it, track units
};

}  // namespace engine
