// The showroom of the "Home" scene, on the yard: the five cars' display models on the turntable,
// the camera rig with its two scroll bars, a drag area over the car (drag to turn the camera,
// the mouse wheel to spin it) and the HomeManager that runs them.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {
class GameObject;
class Scrollbar;
}  // namespace engine

namespace starlap {

struct Stage;

// Turns the showroom camera through its scroll bars when the player drags over the car or turns
// the mouse wheel. It only moves the bars, so the bars stay the one source of the camera angles.
class ShowroomDrag : public engine::Selectable {
public:
    static constexpr float kYawDegreesPerPixel = 0.35f;
    static constexpr float kPitchDegreesPerPixel = 0.08f;
    static constexpr float kYawDegreesPerWheelStep = 12.0f;

    engine::Ref<engine::Scrollbar> horizontal;
    engine::Ref<engine::Scrollbar> vertical;

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnDrag(const engine::PointerEvent& e) override;
    void OnScroll(glm::vec2 delta) override;

private:
    void Turn(float yawDegrees, float pitchDegrees);
};

// Builds the showroom into the current scene; `stage` is the yard's camera and light.
engine::GameObject& BuildShowroom(const Stage& stage);

}  // namespace starlap
