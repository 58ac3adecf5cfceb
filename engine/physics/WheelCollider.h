// WheelCollider: one physics wheel of a car, on a child object of the car's Rigidbody. The
// object's position is the top of the suspension travel; the wheel hangs along the object's -Y
// by up to `suspensionDistance` and rolls along its -Z. It touches the world only through a ray
// (never triggers), so it has no shape of its own; switching it off drops the body onto its
// own colliders.
//
// Inputs, read every fixed step: `motorTorque` (N·m at the wheel: drives the body with
// torque / radius at the contact patch), `brakeTorque` (N·m: opposes the wheel's rolling either
// way, up to torque / radius), `steerAngle` (degrees about the wheel's up axis, positive turns
// right). Grip is limited by friction × load (see WheelTuning.h).
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastWheel.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// What a wheel stands on after the last fixed step.
struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 forwardDir{0.0f, 0.0f, -1.0f};
    glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
    float force = 0.0f;         // suspension force, N
    float forwardSlip = 0.0f;   // m/s, wheel surface speed minus ground speed along forwardDir
    float sidewaysSlip = 0.0f;  // m/s of sideways sliding
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
public:
    float radius = 0.5f;
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    SuspensionSpring suspensionSpring;
    WheelFriction forwardFriction;
    WheelFriction sidewaysFriction;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;

    bool isGrounded() const { return wheel_.grounded; }
    float rpm() const;
    // The body's weight share this wheel's spring carries (kg).
    float sprungMass() const;
    bool GetGroundHit(WheelHit& hit) const;
    // Pose of the visible wheel: centre where the suspension holds it, turned by steer and spin.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3&) override;
    float Volume(const glm::vec3&) const override { return 0.0f; }

private:
    friend class Rigidbody;
    // Copies the public tuning into the model, replacing values that cannot work.
    void ReadTuning();
    RaycastWheel wheel_;
    bool warned_ = false;
};

}  // namespace engine
