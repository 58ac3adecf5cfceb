// How a body's mass spreads over its collider shapes: the shares go by volume, which gives the
// automatic centre of mass and the inertia about any chosen centre (parallel-axis sums). Bullet
// keeps a diagonal inertia in the body frame, so the off-diagonal terms of a lopsided body are
// dropped.
#pragma once

#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

class btCollisionShape;

namespace engine {

struct MassPart {
    const btCollisionShape* shape = nullptr;
    glm::vec3 position{0.0f};  // shape centre in the body's object frame
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float volume = 0.0f;
};

class CompoundMass {
public:
    // Volume-weighted centre; the object origin when there is nothing to weigh.
    static glm::vec3 Centroid(const std::vector<MassPart>& parts);
    // Diagonal inertia about `center` for `mass` spread over the parts (a unit-cube body when
    // it has no parts, so it still turns sensibly).
    static btVector3 Inertia(const std::vector<MassPart>& parts, float mass, const glm::vec3& center);
};

}  // namespace engine
