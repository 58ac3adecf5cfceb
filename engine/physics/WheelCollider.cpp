/*
 * Links the wheel settings that game code edits to the ray-cast model the physics step works on.
 * Inputs pass through ReadTuning into the model's tuning, WheelSet's step turns them into forces
 * and leaves contact, compression and spin in the same model, and the getters translate that state
 * for game code. What they report is therefore as old as the last step.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = 0.017453292f;

// Replaces a value that would break the model; says so once per wheel.
float Clean(float value, float low, float fallback, const char* what, const std::string& owner, bool& warned) {
    // NaN and infinity fail here as well as values below `low`; `low` itself passes, so a spring
    // of 0 is kept.
    if (std::isfinite(value) && value >= low) return value;
    // All fields of a wheel share this flag: after the first warning, a second bad field is
    // replaced silently.
    if (!warned) {
        Log::Warning("wheel on '{}': {} {} cannot be used, using {}", owner, what, value, fallback);
        warned = true;
    }
    return fallback;
}

// For signed inputs: a negative torque or angle passes, and only a non-finite value reaches Clean,
// which then yields 0.
float CleanInput(float value, const char* what, const std::string& owner, bool& warned) {
    if (std::isfinite(value)) return value;
    return Clean(value, 0.0f, 0.0f, what, owner, warned);
}

WheelFriction CleanFriction(const WheelFriction& f, const std::string& owner, bool& warned) {
    return {Clean(f.grip, 0.0f, 1.0f, "grip", owner, warned), Clean(f.slideGrip, 0.0f, 0.8f, "slide grip", owner, warned),
            Clean(f.stiffness, 0.0f, 1.0f, "friction stiffness", owner, warned)};
}

}  // namespace

void WheelCollider::ReadTuning() {
    const std::string& n = gameObject().name;
    WheelTuning& t = wheel_.tuning;
    // The lower bound must stay above zero, because WheelSet divides by the radius to get drive,
    // brake and rolling speed.
    t.radius = Clean(radius, 0.01f, 0.5f, "radius", n, warned_);
    t.mass = Clean(mass, 0.01f, 20.0f, "mass", n, warned_);
    t.dampingRate = Clean(wheelDampingRate, 0.0f, 0.25f, "damping rate", n, warned_);
    t.suspensionDistance = Clean(suspensionDistance, 0.0f, 0.3f, "suspension distance", n, warned_);
    t.forceAppPointDistance = CleanInput(forceAppPointDistance, "force point", n, warned_);
    t.suspensionSpring.spring = Clean(suspensionSpring.spring, 0.0f, 35000.0f, "spring", n, warned_);
    t.suspensionSpring.damper = Clean(suspensionSpring.damper, 0.0f, 4500.0f, "damper", n, warned_);
    t.suspensionSpring.targetPosition = Clean(suspensionSpring.targetPosition, 0.0f, 0.5f, "target position", n, warned_);
    t.forwardFriction = CleanFriction(forwardFriction, n, warned_);
    t.sidewaysFriction = CleanFriction(sidewaysFriction, n, warned_);
    t.motorTorque = CleanInput(motorTorque, "motor torque", n, warned_);
    t.brakeTorque = CleanInput(brakeTorque, "brake torque", n, warned_);
    t.steerAngle = CleanInput(steerAngle, "steer angle", n, warned_);
}

// The wheel meets the world through its ray only.
std::unique_ptr<btCollisionShape> WheelCollider::BuildShape(const glm::vec3&) { return nullptr; }

float WheelCollider::rpm() const { return wheel_.angularVelocity * 60.0f / 6.2831853f; }

// Equal split, matching the share WheelSet preloads the springs with: 1200 kg on four wheels gives
// 300 each.
float WheelCollider::sprungMass() const {
    Rigidbody* body = attachedRigidbody();
    if (!body || body->isKinematic()) return 0.0f;
    return body->wheelCount() > 0 ? body->mass() / static_cast<float>(body->wheelCount()) : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // On false, `hit` is left untouched.
    if (!wheel_.grounded || !inWorld()) return false;
    hit.point = ToGlm(wheel_.contactPoint);
    hit.normal = ToGlm(wheel_.contactNormal);
    hit.forwardDir = ToGlm(wheel_.forwardDir);
    hit.sidewaysDir = ToGlm(wheel_.sidewaysDir);
    hit.force = wheel_.suspensionForce;
    hit.forwardSlip = wheel_.forwardSlip;
    hit.sidewaysSlip = wheel_.sidewaysSlip;
    hit.collider = PhysicsSystem::ColliderOf(wheel_.ground, wheel_.groundPart);
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const float travel = wheel_.tuning.suspensionDistance;
    glm::vec3 top;
    glm::quat frame;
    // The mount pose is relative to the body's object, as in WheelSet's ray setup; without a body
    // the wheel's own Transform serves.
    if (Rigidbody* body = attachedRigidbody()) {
        const glm::quat bodyRotation = body->transform().rotation();
        top = body->transform().position() + bodyRotation * ToGlm(wheel_.mountPosition);
        frame = bodyRotation * ToGlm(wheel_.mountRotation);
    } else {
        top = transform().position();
        frame = transform().rotation();
    }
    // An airborne wheel has zero compression and hangs at full travel. With 0.3 travel and 0.1
    // compression the centre sits 0.2 below the top.
    const float hang = inWorld() ? travel - wheel_.compression : travel;
    position = top - frame * glm::vec3(0.0f, hang, 0.0f);
    // Rolling forward (-Z) turns the top of the wheel forward: a negative turn about +X.
    const glm::quat steer = glm::angleAxis(-steerAngle * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat spin = glm::angleAxis(-wheel_.spinAngle, glm::vec3(1, 0, 0));
    // Applied right to left: spin about the axle first, then steer, then the mount. Swapping spin
    // and steer would make the steering axis roll with the wheel.
    rotation = frame * steer * spin;
}

}  // namespace engine
