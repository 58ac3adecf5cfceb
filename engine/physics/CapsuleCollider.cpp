/*
 * Turns a radius, a full height and an axis into a scaled Bullet capsule and its volume. The
 * setters reject bad input with a warning and keep the old value; accepted values go through
 * ShapeChanged. BuildShape and Volume both take their sizes from Dimensions, so the two agree.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("capsule collider on '{}': radius is not a number, kept {}", gameObject().name, radius_);
        return;
    }
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) {
        Log::Warning("capsule collider on '{}': height is not a number, kept {}", gameObject().name, height_);
        return;
    }
    height_ = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("capsule collider on '{}': axis {} is not 0, 1 or 2, kept {}", gameObject().name, axis, direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Dimensions(const glm::vec3& scale, float& radius, float& cylinder) const {
    const glm::vec3 s = glm::abs(scale);
    // The modulo picks the two axes other than direction_. With direction 1, scale (2, 3, 1),
    // radius 0.5 and height 2: radius = 0.5 * 2 = 1, cylinder = 2 * 3 - 2 = 4.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    radius = std::max(radius_ * across, 0.001f);
    // Bullet wants the length between the cap centres; a height under two radii gives 0, a sphere.
    cylinder = std::max(height_ * s[direction_] - 2.0f * radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) {
    float r = 0.0f;
    float h = 0.0f;
    Dimensions(scale, r, h);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    float r = 0.0f;
    float h = 0.0f;
    Dimensions(scale, r, h);
    return 3.14159265f * r * r * (h + 4.0f * r / 3.0f);
}

}  // namespace engine
