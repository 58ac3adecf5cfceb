// Collider: the solid or trigger shape of a scene object. A collider under a Rigidbody (on the
// same object or any parent) belongs to that body: solid ones form its compound shape, trigger
// ones ride along with it. A collider with no Rigidbody above it is static level geometry,
// placed from its Transform when it is switched on (move things with a kinematic Rigidbody, or
// call SyncTransform after moving a static one by hand). Triggers report OnTriggerEnter and never
// push anything. A switched-off collider (or one on an inactive object) takes part in nothing.
// Shapes are sized from the object's scale when the collider joins the world.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ShapePose.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool value);
    // Offset of the shape from the object's origin, in the object's own (scaled) frame.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& local);

    // The body this collider moves with; null for static geometry.
    Rigidbody* attachedRigidbody() const { return body_; }
    // True while the collider takes part in the physics world.
    bool inWorld() const { return registered_; }
    // Orders contact delivery: colliders are numbered in the order they first join the world.
    std::uint32_t id() const { return id_; }
    // Re-reads the Transform of a static collider that was moved by hand.
    void SyncTransform();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape at the given scale, centred on the collider's origin (centre already applied by
    // the caller); null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) = 0;
    // Volume at the given scale, for sharing a body's mass between its colliders.
    virtual float Volume(const glm::vec3& scale) const = 0;
    // Triangle meshes can only be static or kinematic.
    virtual bool CanMoveFreely() const { return true; }
    // Subclasses call this when a dimension changes, so the shape is rebuilt.
    void ShapeChanged();
    // Takes the collider out of the world now; for subclass destructors whose members the
    // shape still points at.
    void LeaveWorld();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    friend class ContactTracker;

    // Builds the shape for `pose` (relative to its body, or the world when static).
    bool Build(const ShapePose& pose);
    void ReleaseShape();

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;

    PhysicsSystem* system_ = nullptr;
    bool registered_ = false;
    std::uint32_t id_ = 0;
    Rigidbody* body_ = nullptr;
    ShapePose pose_;      // shape pose: relative to the body's object frame, or world when static
    float volume_ = 0.0f;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own Bullet object: static, or a body's trigger
    bool objectInWorld_ = false;
};

}  // namespace engine
