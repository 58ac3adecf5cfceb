#include "engine/physics/ShapePose.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

ShapePose ShapePose::FromMatrix(const glm::mat4& m) {
    ShapePose p;
    p.position = glm::vec3(m[3]);
    glm::vec3 axes[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    for (int i = 0; i < 3; ++i) {
        p.scale[i] = glm::length(axes[i]);
        // A collapsed axis has no direction to keep: fall back to the unit axis.
        axes[i] = p.scale[i] > 1e-8f ? axes[i] / p.scale[i] : glm::vec3(i == 0, i == 1, i == 2);
    }
    // A mirrored frame cannot be a rotation: carry the flip in the scale instead.
    if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0.0f) {
        p.scale.x = -p.scale.x;
        axes[0] = -axes[0];
    }
    p.rotation = glm::normalize(glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2])));
    return p;
}

ShapePose ShapePose::Offset(const glm::vec3& localOffset) const {
    ShapePose p = *this;
    p.position = position + rotation * (scale * localOffset);
    return p;
}

glm::mat4 ShapePose::RigidMatrix() const {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

}  // namespace engine
