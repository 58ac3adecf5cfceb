/*
 * Sizes a Bullet sphere from a stored radius and the object's scale, with one helper giving the
 * radius for both shape and volume.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("sphere collider on '{}': radius is not a number, kept {}", gameObject().name, radius_);
        return;
    }
    radius_ = std::fabs(radius);
    ShapeChanged();
}

// Radius 0.5 with scale (1, -3, 2) gives 1.5; the 0.001 floor keeps a zero radius or collapsed
// scale from giving an empty sphere.
float SphereCollider::ScaledRadius(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    return std::max(radius_ * std::max({s.x, s.y, s.z}), 0.001f);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    const float r = ScaledRadius(scale);
    return 4.18879f * r * r * r;
}

}  // namespace engine
