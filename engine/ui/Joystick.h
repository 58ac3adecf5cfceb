// Joystick: an on-screen stick. While a finger holds it, the offset from its centre (limited to
// `radius`, canvas units; 0 = half the rectangle's smaller side) becomes a direction -1..1 that
// feeds the input axes through the "joystick" source; on release, or when the stick is hidden,
// the axes go back to 0 so the car never keeps steering on its own.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Joystick : public Selectable {
public:
    Joystick() { tintTransition = false; }

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis;  // empty: the stick feeds no vertical axis
    float radius = 0.0f;
    float deadZone = 0.0f;     // fraction of the radius that still reads as 0
    // Moved with the finger; anchor it at the stick's centre.
    Ref<RectTransform> handleRect;

    void Awake() override;
    void OnDisable() override;

    glm::vec2 direction() const { return direction_; }

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    void Follow(glm::vec2 screenPoint);
    void Feed(glm::vec2 dir);

    glm::vec2 direction_{0.0f};
    int holder_ = -1;  // pointer that holds the stick; other fingers are ignored
};

}  // namespace engine
