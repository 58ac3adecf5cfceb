/*
 * Ties a collider's life to the physics system: OnEnable registers it, OnDisable and LeaveWorld
 * take it out, and the setters go through ShapeChanged, which asks for a Rehome only while the
 * collider is registered. A change made before that is simply stored.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine {

Collider::Collider() = default;

// A runtime torn down without hooks still has to take the shape out of Bullet.
Collider::~Collider() { LeaveWorld(); }

void Collider::LeaveWorld() {
    // Disable comes first, while the shape and its Bullet object still exist.
    if (registered_ && system_) system_->Disable(*this);
    ReleaseShape();
}

void Collider::SetTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& local) {
    center_ = local;
    ShapeChanged();
}

void Collider::SyncTransform() { ShapeChanged(); }

void Collider::OnEnable() { PhysicsSystem::Get().Enable(*this); }

void Collider::OnDisable() {
    if (registered_ && system_) system_->Disable(*this);
}

void Collider::ShapeChanged() {
    if (registered_ && system_) system_->Rehome(*this);
}

bool Collider::Build(const ShapePose& pose) {
    ReleaseShape();
    pose_ = pose;
    volume_ = Volume(pose.scale);
    shape_ = BuildShape(pose.scale);
    return shape_ != nullptr;
}

void Collider::ReleaseShape() {
    // The object goes first because it points at the shape.
    object_.reset();
    shape_.reset();
    objectInWorld_ = false;
}

}  // namespace engine
