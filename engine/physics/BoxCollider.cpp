#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    glm::vec3 clean = glm::abs(size);
    if (!std::isfinite(clean.x + clean.y + clean.z)) {
        Log::Warning("box collider on '{}': size is not a number, kept the old size", gameObject().name);
        return;
    }
    size_ = clean;
    ShapeChanged();
}

glm::vec3 BoxCollider::HalfExtents(const glm::vec3& scale) const {
    // A flat box still needs some thickness to collide.
    return glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(0.001f));
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) {
    const glm::vec3 half = HalfExtents(scale);
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The default margin would round off thin boxes: keep it under half the thinnest side.
    const float thinnest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(box->getMargin(), thinnest * 0.5f));
    return box;
}

float BoxCollider::Volume(const glm::vec3& scale) const {
    const glm::vec3 half = HalfExtents(scale);
    return 8.0f * half.x * half.y * half.z;
}

}  // namespace engine
