// Where a collider's shape sits: a rigid pose (no scale) and the scale that has to be baked into
// the shape's dimensions, because Bullet poses carry no scale. Built from a scene matrix that
// may hold the object's and its parents' scale.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct ShapePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    // Splits an affine matrix into translation, rotation and per-axis scale (shear is dropped).
    static ShapePose FromMatrix(const glm::mat4& m);
    // The pose of a point `localOffset` given in the scaled local frame (a collider's centre).
    ShapePose Offset(const glm::vec3& localOffset) const;
    glm::mat4 RigidMatrix() const;
};

}  // namespace engine
