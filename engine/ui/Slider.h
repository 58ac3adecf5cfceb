// Slider: a value between minValue and maxValue (0..1 by default) set by pressing or dragging
// along its rectangle. onValueChanged runs only when the value really changes, whether by the
// pointer or by SetValue; SetValueWithoutNotify moves it silently (for showing a stored value).
// Optional fillRect / handleRect children are stretched / moved to show the value.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiStyle.h"

namespace engine {

class Slider : public Selectable {
public:
    using Direction = SlideDirection;

    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    void Awake() override;
    void Start() override;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    bool Set(float v, bool notify);
    void FollowPointer(const PointerEvent& e);
    void UpdateVisuals();

    float value_ = 0.0f;
};

}  // namespace engine
