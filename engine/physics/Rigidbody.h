// Rigidbody: makes a scene object a moving body. Its colliders (on the object and on child
// objects without a Rigidbody of their own) form one compound shape. Dynamic bodies are moved
// by the simulation, which writes their pose back to the Transform after each fixed step;
// setting the Transform of a dynamic body teleports it, while moving its parent does not carry
// it along (it lives in world space). Kinematic bodies follow their Transform: movers and
// animations move them, and they push dynamic bodies and touch triggers on the way.
//
// Drag works as in common engines: every fixed step the velocity is multiplied by
// max(0, 1 - drag × dt), so 0.05 barely slows a coasting car and 5 stops it within a second.
// Units: kg, m, s, N; axes: +Y up, forward -Z.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/WheelSet.h"

#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsSystem;
class WheelCollider;

enum class ForceMode {
    Force,           // N, acts over the next fixed step
    Acceleration,    // m/s², over the next fixed step, whatever the mass
    Impulse,         // N·s, changes the velocity at once
    VelocityChange,  // m/s, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);

    // Centre of mass in the body's own frame (its object's position and rotation, not scale).
    // Until it is set, it follows the colliders' shapes (weighted by volume).
    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& w);
    float speed() const { return glm::length(velocity()); }
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // Forces and torques are ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Wheels currently driving this body.
    int wheelCount() const { return static_cast<int>(wheels_.size()); }

    bool IsSleeping() const;
    void WakeUp();

    // Drawn between its last two stepped poses (see InterpolatedPoses.h): on by default; only
    // dynamic bodies interpolate. Game logic always reads the stepped pose.
    bool interpolate() const { return interpolate_; }
    void SetInterpolate(bool on) { interpolate_ = on; }
    // The drawn pose at `alpha` (0 = the step before the last, 1 = the last) when this body
    // interpolates and still stands where the last step put it; false otherwise.
    bool DrawnPose(float alpha, glm::vec3& position, glm::quat& rotation) const;

    // The Bullet body, for diagnostics and tools; the component owns it.
    btRigidBody& bulletBody() { return *body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class ContactTracker;

    // --- called by the physics system ------------------------------------------------------
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Attach(WheelCollider& w);
    void Detach(WheelCollider& w);
    std::vector<Collider*> TakeAll();  // detaches every collider and wheel, for re-homing
    Collider* ChildCollider(int index) const;
    void PrepareStep(float dt);
    void WriteBack();
    void PlaceTriggers();
    void LeaveWorld();
    void Rebuild();
    void BuildCompound(glm::vec3& autoCenter);
    void BuildTriggers();
    void BuildWheels();
    void ApplyMassAndFlags();
    void AddToWorld();
    int group() const;
    glm::mat4 ObjectPose() const;  // the object's world position and rotation, no scale
    void SetBulletPose(const glm::vec3& position, const glm::quat& rotation, bool resetMotion);
    void ApplyAccumulatedForces();
    void StepWheels(float dt);
    void ApplyVelocityChange(const glm::vec3& dv);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool centerSet_ = false;
    glm::vec3 center_{0.0f};  // in use: set by hand, or from the colliders
    btVector3 inertia_{1, 1, 1};

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;          // attached solid colliders, in attach order
    std::vector<Collider*> children_;        // collider of each compound child, same order
    std::vector<Collider*> triggers_;        // attached trigger colliders
    std::vector<WheelCollider*> wheels_;
    WheelSet wheelSet_;

    PhysicsSystem* system_ = nullptr;
    bool registered_ = false;
    bool inWorld_ = false;
    bool dirty_ = true;
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
    glm::vec3 velocityBeforeStep_{0.0f};
    // The local pose last written back: a different one means game code moved the body.
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // World poses of the object before and after the last step, for drawing in between.
    bool interpolate_ = true;
    bool stepped_ = false;
    glm::vec3 stepFromPosition_{0.0f}, stepToPosition_{0.0f};
    glm::quat stepFromRotation_{1.0f, 0.0f, 0.0f, 0.0f}, stepToRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
