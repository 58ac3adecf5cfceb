// The wheel model: raycast wheels acting on a plain Bullet rigid body, run once per fixed step
// before the world steps. Per wheel a filtered ray (solid things only, never triggers or the
// body itself) finds the ground; a preloaded spring and damper push the body up; then the tyre
// impulses of all wheels are solved together in a few passes: drive (torque / radius), brake
// (cancels rolling, up to torque / radius) and sideways grip (cancels sliding), all inside each
// tyre's friction ellipse of grip × load.
#pragma once

#include "engine/physics/RayBatch.h"
#include "engine/physics/RaycastWheel.h"

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#include <vector>

class btCollisionWorld;
class btRigidBody;

namespace engine {

class WheelSet {
public:
    std::vector<RaycastWheel*> wheels;

    // `centerOfMass` is the body's centre of mass in its object frame: Bullet's body frame sits
    // at the centre of mass, the wheels' mounts are given in the object frame.
    void Step(const btCollisionWorld& world, btRigidBody& body, const btVector3& centerOfMass, float dt);

private:
    // One wheel's contact during the tyre passes: directions, effective masses, limits and the
    // impulses applied so far (N·s).
    struct Patch {
        btMatrix3x3 basis = btMatrix3x3::getIdentity();  // the wheel's frame in the world
        btVector3 top{0, 0, 0}, bottom{0, 0, 0};         // its ray
        bool active = false;
        btVector3 at{0, 0, 0};  // world point where tyre impulses act
        btVector3 forward{0, 0, -1}, side{1, 0, 0};
        btRigidBody* groundBody = nullptr;        // dynamic ground that takes the reaction
        const btRigidBody* groundMover = nullptr;  // any moving ground (for relative speed)
        float massForward = 0.0f, massSide = 0.0f;  // 1 / impulse denominator
        float drive = 0.0f, brakeCap = 0.0f, capForward = 0.0f, capSide = 0.0f;
        float brake = 0.0f, longitudinal = 0.0f, lateral = 0.0f;
        float demand = 0.0f;  // last pass: requested impulse over the grip ellipse (>1 slides)
    };
    void Aim(const RaycastWheel& w, Patch& p) const;
    void Probe(const btCollisionWorld& world, btRigidBody& body, RaycastWheel& w, Patch& p, float dt);
    void Drive(btRigidBody& body, Patch& p) const;
    void Solve(btRigidBody& body, Patch& p) const;
    void Finish(btRigidBody& body, RaycastWheel& w, const Patch& p, float dt) const;

    static constexpr int kPasses = 4;
    std::vector<Patch> patches_;
    RayBatch rays_;
    float sprungMass_ = 0.0f;
    btVector3 objectOrigin_{0, 0, 0};
    btQuaternion objectRotation_ = btQuaternion::getIdentity();
};

}  // namespace engine
