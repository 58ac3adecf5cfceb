// Frustum: the six planes of a view-projection, for skipping objects that cannot be seen.
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

namespace engine {

struct Frustum {
    glm::vec4 planes[6];  // inward-facing: dot(plane.xyz, p) + plane.w >= 0 inside

    static Frustum FromMatrix(const glm::mat4& viewProj) {
        Frustum f;
        const glm::mat4 m = glm::transpose(viewProj);
        f.planes[0] = m[3] + m[0];
        f.planes[1] = m[3] - m[0];
        f.planes[2] = m[3] + m[1];
        f.planes[3] = m[3] - m[1];
        f.planes[4] = m[3] + m[2];
        f.planes[5] = m[3] - m[2];
        for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
        return f;
    }

    // Conservative: a box touching the frustum, or near a corner of it, counts as visible.
    bool Intersects(const Bounds& b) const {
        const glm::vec3 c = b.center(), e = b.extents();
        for (const glm::vec4& p : planes) {
            const float r = glm::dot(glm::abs(glm::vec3(p)), e);
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

}  // namespace engine
