// FollowCamera: a virtual camera that chases a target and keeps another in view, and drives a
// real Camera with the result. The level manager hands it the car (follow and lookAt); the
// offset sits in the follow target's frame, so the camera stays behind the car as it turns.
// Damping values are time constants in seconds (0 = rigid): larger values lag more softly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace engine {

class Camera;

class FollowCamera : public Component {
public:
    enum class Binding {
        LockToTargetWithWorldUp,  // offset follows the target's heading only: no roll or pitch
        LockToTarget,             // offset follows the target's full rotation
        World                     // offset in world axes
    };

    Ref<Transform> follow;
    Ref<Transform> lookAt;
    glm::vec3 offset{0.0f, 2.5f, 6.0f};       // +Z is behind a target facing -Z
    glm::vec3 lookAtOffset{0.0f, 1.0f, 0.0f};  // aim point above the look-at target's origin
    Binding binding = Binding::LockToTargetWithWorldUp;
    float positionDamping = 0.25f;
    float rotationDamping = 0.1f;
    // The camera it drives: this object's own camera when left empty.
    Ref<Camera> target;

    // Jumps straight to the goal pose (scene start, after a teleport).
    void SnapToTarget();
    // Where the camera would be with no damping.
    glm::vec3 GoalPosition() const;

    void Start() override;
    void LateUpdate() override;

private:
    Transform* Driven() const;
    void Step(float dt);
    bool snapped_ = false;
};

}  // namespace engine
