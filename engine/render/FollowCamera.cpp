/*
 * Moves a Transform towards a followed target and turns it towards a second one. A snap and an
 * ordinary LateUpdate both go through Step, which moves first and aims second, so the aim is taken
 * from the position just reached. No damped step runs until a first snap has set snapped_.
 */
#include "engine/render/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/InterpolatedPoses.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

namespace {
// Share of the remaining gap closed in `dt` for a time constant `damping`.
float Blend(float damping, float dt) { return damping <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / damping); }

glm::quat LookRotation(const glm::vec3& dir) {
    glm::vec3 up(0, 1, 0);
    // A direction parallel to up leaves the look-at basis undefined, so within about 2.6 degrees
    // of vertical +Z serves as up.
    if (std::abs(glm::dot(glm::normalize(dir), up)) > 0.999f) up = glm::vec3(0, 0, 1);
    return glm::quatLookAt(glm::normalize(dir), up);
}
}  // namespace

Transform* FollowCamera::Driven() const {
    if (Camera* c = target.Get()) return &c->transform();
    return &transform();
}

glm::vec3 FollowCamera::GoalPosition() const {
    Transform* f = follow.Get();
    if (!f) return Driven()->position();
    // The target as drawn: a body between its physics steps moves smoothly, and so does the camera.
    const glm::mat4 pose = InterpolatedPoses::PoseMatrix(*f);
    glm::quat frame(1, 0, 0, 0);
    if (binding == Binding::LockToTarget) {
        frame = glm::quat_cast(glm::mat3(pose));
    } else if (binding == Binding::LockToTargetWithWorldUp) {
        // Column 2 is the target's +Z, so its negative is forward. Facing +X gives atan2(-1, 0), a
        // yaw of -90 degrees, which swings an offset of +6 on Z round to -6 on X, still behind.
        const glm::vec3 fwd = -glm::vec3(pose[2]);
        const float yaw = std::atan2(-fwd.x, -fwd.z);
        frame = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    }
    return glm::vec3(pose[3]) + frame * offset;
}

void FollowCamera::SnapToTarget() {
    snapped_ = true;
    Step(-1.0f);
}

void FollowCamera::Start() {
    if (follow) SnapToTarget();
}

void FollowCamera::LateUpdate() {
    // If Start found nothing to follow, the first frame with a target jumps to it rather than
    // gliding in.
    if (!snapped_) {
        if (follow) SnapToTarget();
        return;
    }
    Step(Time::deltaTime());
}

// A negative dt means "no damping this time".
void FollowCamera::Step(float dt) {
    Transform* cam = Driven();
    if (follow) {
        // With damping 0.25, a 0.25 s step closes 1 - 1/e, about 63% of the gap.
        const float k = dt < 0.0f ? 1.0f : Blend(positionDamping, dt);
        cam->SetPosition(glm::mix(cam->position(), GoalPosition(), k));
    }
    if (Transform* l = lookAt.Get()) {
        const glm::vec3 dir = InterpolatedPoses::Position(*l) + lookAtOffset - cam->position();
        // An aim point on top of the camera gives no direction to normalise, so the rotation
        // stays.
        if (glm::dot(dir, dir) < 1e-8f) return;
        const float k = dt < 0.0f ? 1.0f : Blend(rotationDamping, dt);
        cam->SetRotation(glm::slerp(cam->rotation(), LookRotation(dir), k));
    }
}

}  // namespace engine
