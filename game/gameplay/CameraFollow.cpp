/*
 * Moves two kinds of chase camera in LateUpdate, placing them from the target's drawn pose.
 * CameraFollow is given its target, while cameraController searches the scene for one. Each owns a
 * CrashHeightFloor, which must see the camera's height before the camera moves and then limits
 * both where it stands and where it looks. Snap and Retarget skip the smoothing and clear that
 * floor.
 */
#include "game/gameplay/CameraFollow.h"


#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/InterpolatedPoses.h"
#include "engine/render/Camera.h"
#include "game/core/Bindings.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/Level.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace starlap {

namespace {

glm::quat LookRotation(const glm::vec3& direction) {
    // A zero direction cannot be normalised, so callers test the length against 1e-4 first and
    // otherwise keep the rotation they have.
    const glm::vec3 dir = glm::normalize(direction);
    // The engine's forward is -Z: a rotation whose -Z axis points along `dir`, up as close to +Y.
    return glm::quatLookAtRH(dir, glm::vec3(0, 1, 0));
}

// The first active object tagged `tag` in the scene, parents before children.
engine::GameObject* FindActiveWithTag(engine::Transform& t, std::string_view tag) {
    // An inactive object hides its whole subtree from the search.
    if (!t.gameObject().activeInHierarchy()) return nullptr;
    if (t.gameObject().CompareTag(tag)) return &t.gameObject();
    for (int i = 0; i < t.childCount(); ++i) {
        if (auto* found = FindActiveWithTag(*t.GetChild(i), tag)) return found;
    }
    return nullptr;
}

// Where `t` is drawn this frame (between physics steps in a window; its own pose otherwise).
struct DrawnPose {
    glm::vec3 position, forward, right, up;
    explicit DrawnPose(const engine::Transform& t) {
        // The matrix columns are the object's axes and position. Normalising removes any scale,
        // and the third column points backward, hence the minus sign for forward.
        const glm::mat4 m = engine::InterpolatedPoses::PoseMatrix(t);
        position = glm::vec3(m[3]);
        right = glm::normalize(glm::vec3(m[0]));
        up = glm::normalize(glm::vec3(m[1]));
        forward = -glm::normalize(glm::vec3(m[2]));
    }
};

}  // namespace

// --- CrashHeightFloor -------------------------------------------------------------------------

void CrashHeightFloor::Check(float height) {
    // The floor is taken once; later calls change nothing, so it cannot sink with the camera.
    if (floor_) return;
    const IngameManager* gm = IngameManager::ins.Get();
    if (!gm || !gm->finish || !gm->currentCar || !gm->currentCar->crashed()) return;
    floor_ = height;
    if (gm->currentLevel) {
        surface_ = gm->currentLevel->seaLevel;
        // With the sea at 0, a camera at height 2 gets a floor of 4, while one at height 10 keeps
        // 10.
        floor_ = std::max(height, *surface_ + kAboveSea);
    }
}

glm::vec3 CrashHeightFloor::Stand(glm::vec3 aim) const {
    if (floor_) aim.y = std::max(aim.y, *floor_);
    return aim;
}

glm::vec3 CrashHeightFloor::Watch(glm::vec3 at) const {
    // Without a crash, or without a level to give a sea level, the point passes through unchanged.
    if (surface_) at.y = std::max(at.y, *surface_);
    return at;
}

// --- CameraFollow -----------------------------------------------------------------------------

glm::vec3 CameraFollow::FollowPoint() const {
    const DrawnPose car(*transToFollow);
    // The offset runs along the car's own axes, so the point swings round with the car as it
    // turns, pitches or rolls. The default offset lies 6.5 behind and 2.6 above.
    return car.position + car.forward * offset.z + car.right * offset.x + car.up * offset.y;
}

void CameraFollow::Snap() {
    crashFloor_ = CrashHeightFloor{};  // a restarted level's camera is no longer over the last crash
    if (!transToFollow) return;
    transform().SetPosition(FollowPoint());
    const glm::vec3 dir = transToFollow->position() - transform().position() + glm::vec3(0, kLookAbove, 0);
    if (glm::length(dir) > 1e-4f) transform().SetRotation(LookRotation(dir));
}

void CameraFollow::Step(float dt) {
    if (!transToFollow) return;
    auto& t = transform();
    crashFloor_.Check(t.position().y);
    // The direction is taken from the position before this step's move, since the turn comes
    // first.
    const glm::vec3 dir = crashFloor_.Watch(DrawnPose(*transToFollow).position) - t.position() + glm::vec3(0, kLookAbove, 0);
    if (glm::length(dir) > 1e-4f) {
        // The weight grows with the frame time: at the default speed of 5, a 0.02 s frame blends a
        // tenth of the way. Clamping stops a frame longer than 0.2 s from overshooting.
        const float w = std::clamp(lookSpeed * dt, 0.0f, 1.0f);
        // A normalised linear blend of the two rotations, taking the short way round.
        glm::quat from = t.rotation();
        glm::quat to = LookRotation(dir);
        // A quaternion and its negative are the same rotation; flipping the sign when the dot
        // product is negative avoids blending the long way round.
        if (glm::dot(from, to) < 0.0f) to = -to;
        t.SetRotation(glm::normalize(from * (1.0f - w) + to * w));
    }
    const float k = std::clamp(followSpeed * dt, 0.0f, 1.0f);
    const glm::vec3 aim = crashFloor_.Stand(FollowPoint());
    t.SetPosition(t.position() + (aim - t.position()) * k);
}

void CameraFollow::LateUpdate() { Step(engine::Time::deltaTime()); }

// --- cameraController -------------------------------------------------------------------------

void cameraController::Start() {
    // These are the near, middle and far views. Start replaces whatever the list held before, and
    // Step indexes it with 0 to 2.
    cameraPos = {{2.0f, 0.0f}, {7.5f, 1.0f}, {8.4f, 1.6f}};
    camera_ = GetComponent<engine::Camera>();
    FindTarget();
    if (camera_) camera_->fieldOfView = fieldOfView;
}

void cameraController::FindTarget() {
    for (engine::GameObject* root : engine::Runtime::Current().RootObjects()) {
        if (auto* found = FindActiveWithTag(root->transform(), "Player")) {
            atachedVehicle_ = found;
            break;
        }
    }
    if (atachedVehicle_) target_ = atachedVehicle_->transform().Find("focus");
}

void cameraController::Step() {
    if (Bindings::Current().Down(Action::Camera)) {
        // The index runs 0, 1, 2 and back to 0; starting from the default 1, the first press
        // selects the far view.
        locationIndicator_ = (locationIndicator_ >= 2 || locationIndicator_ < 0) ? 0 : locationIndicator_ + 1;
    }
    // The car may be switched on after this camera started (same first frame).
    if (!target_) FindTarget();
    if (!target_) return;
    const glm::vec2 p = cameraPos[static_cast<std::size_t>(locationIndicator_)];
    const DrawnPose t(*target_);
    crashFloor_.Check(transform().position().y);
    newPos_ = crashFloor_.Stand(t.position - t.forward * p.x + t.up * p.y);
    // With smoothTime_ at 0.5 each step halves the remaining distance whatever the frame time: a
    // gap of 8 becomes 4, then 2.
    transform().SetPosition(newPos_ * (1.0f - smoothTime_) + transform().position() * smoothTime_);
    // Measured after the move, and applied below without a blend, so this camera faces the target
    // directly in every step.
    const glm::vec3 dir = crashFloor_.Watch(t.position) - transform().position();
    if (glm::length(dir) > 1e-4f) transform().SetRotation(LookRotation(dir));
    smoothTime_ = std::max(bias_, smoothTimemin_);
}

void cameraController::LateUpdate() { Step(); }

void cameraController::Retarget() {
    // Both references are dropped first, so a failed search does not leave the camera on the old
    // car.
    atachedVehicle_ = nullptr;
    target_ = nullptr;
    FindTarget();
    crashFloor_ = CrashHeightFloor{};
    // The list is empty until Start has run, and indexing it then would be out of bounds.
    if (!target_ || cameraPos.empty()) return;
    const glm::vec2 p = cameraPos[static_cast<std::size_t>(locationIndicator_)];
    const DrawnPose t(*target_);
    transform().SetPosition(t.position - t.forward * p.x + t.up * p.y);
    const glm::vec3 dir = t.position - transform().position();
    if (glm::length(dir) > 1e-4f) transform().SetRotation(LookRotation(dir));
}

}  // namespace starlap
