// A capsule collider: `height` is the full length including both caps, along local axis
// `direction` (0 = X, 1 = Y, 2 = Z); `radius` scales with the larger of the other two axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;

private:
    void Dimensions(const glm::vec3& scale, float& radius, float& cylinder) const;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
