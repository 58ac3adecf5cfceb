// A box collider: `size` is the full edge length along each local axis, before scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;

private:
    glm::vec3 HalfExtents(const glm::vec3& scale) const;
    glm::vec3 size_{1.0f};
};

}  // namespace engine
