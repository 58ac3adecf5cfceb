// A sphere collider of `radius` (before scale; the largest axis of the object's scale applies).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;
    float radius_ = 0.5f;
};

}  // namespace engine
