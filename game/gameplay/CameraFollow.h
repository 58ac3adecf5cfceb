// Chase camera that the level manager points at the chosen car: each physics step it turns
// toward a point 1.9 units above the car and eases toward a point fixed in the car's own frame.
// It moves once per drawn frame, after the physics, so it follows the car's drawn pose (bodies
// are drawn interpolated between physics steps) without judder.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace starlap {

// Once the run has ended in a crash the chase cameras stop going down with the wreck: they stand
// no lower than the height they had at the crash, nor lower than `kAboveSea` m over the sea, and
// keep turning to watch where the car went in (no lower than the sea's surface), so a car that
// fell is seen splashing from above. A run that reached the finish is left alone.
class CrashHeightFloor {
public:
    static constexpr float kAboveSea = 4.0f;

    // Takes the floor from the camera's `height` the first time the run is seen ended in a crash.
    void Check(float height);
    // Where to stand: `aim`, no lower than the floor.
    glm::vec3 Stand(glm::vec3 aim) const;
    // Where to look: `at`, no lower than the sea's surface.
    glm::vec3 Watch(glm::vec3 at) const;

private:
    std::optional<float> floor_;
    std::optional<float> surface_;
};

class CameraFollow : public engine::Component {
public:
    static constexpr float kLookAbove = 1.9f;

    engine::Ref<engine::Transform> transToFollow;
    float lookSpeed = 5.0f;    // per second
    float followSpeed = 4.0f;  // per second
    glm::vec3 offset{0.0f, 2.6f, -6.5f};  // right, up, forward in the car's frame

    // Puts the camera on its follow point, looking at the car (scene start).
    void Snap();
    // One step of `dt` seconds: turn, then move.
    void Step(float dt);

    void LateUpdate() override;

private:
    glm::vec3 FollowPoint() const;
    CrashHeightFloor crashFloor_;
};

// The second, self-contained chase camera: finds the "Player" object's "focus" child by tag,
// offers three viewing distances that Tab cycles, and blends its position half way each step.
class cameraController : public engine::Component {
public:
    float fieldOfView = 68.0f;
    float bandEffect = 300.0f;
    std::vector<glm::vec2> cameraPos;  // x: distance behind the target, y: height above it

    int locationIndicator() const { return locationIndicator_; }
    engine::Transform* target() const { return target_.Get(); }

    void Start() override;
    void LateUpdate() override;
    // One step of the chase: Tab, then the blend toward the viewing point.
    void Step();
    // Finds the car again (the level restarted with a new one) and stands at once where it
    // watches it from, keeping the distance chosen with Tab.
    void Retarget();

private:
    void FindTarget();
    engine::Ref<engine::GameObject> atachedVehicle_;
    int locationIndicator_ = 1;
    engine::Ref<engine::Camera> camera_;
    float bias_ = 0.0f;
    float smoothTime_ = 0.5f;
    float smoothTimemin_ = 0.5f;
    float max_ = 0.9f;
    glm::vec3 newPos_{0.0f};
    engine::Ref<engine::Transform> target_;
    CrashHeightFloor crashFloor_;
};

}  // namespace starlap
