/*
 * Combines the parts of a compound body into a centre of mass and a diagonal inertia. Both results
 * weight each part by Share, so they assume the same split of mass.
 */
#include "engine/physics/CompoundMass.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine {

namespace {

float TotalVolume(const std::vector<MassPart>& parts) {
    float total = 0.0f;
    for (const MassPart& p : parts) total += p.volume;
    return total;
}

// Share of the mass for part i: by volume, or equal when the volumes say nothing.
float Share(const std::vector<MassPart>& parts, std::size_t i, float total) {
    // Volumes 3 and 1 share the mass as 0.75 and 0.25.
    return total > 0.0f ? parts[i].volume / total : 1.0f / static_cast<float>(parts.size());
}

}  // namespace

glm::vec3 CompoundMass::Centroid(const std::vector<MassPart>& parts) {
    if (parts.empty()) return glm::vec3(0.0f);
    const float total = TotalVolume(parts);
    glm::vec3 c(0.0f);
    for (std::size_t i = 0; i < parts.size(); ++i) c += parts[i].position * Share(parts, i, total);
    return c;
}

btVector3 CompoundMass::Inertia(const std::vector<MassPart>& parts, float mass, const glm::vec3& center) {
    // mass / 6 is the inertia of a solid cube with edge 1.
    if (parts.empty()) return btVector3(1, 1, 1) * (mass / 6.0f);
    const float total = TotalVolume(parts);
    glm::mat3 sum(0.0f);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const float m = mass * Share(parts, i, total);
        btVector3 local(0, 0, 0);
        parts[i].shape->calculateLocalInertia(m, local);
        const glm::mat3 r = glm::mat3_cast(parts[i].rotation);
        // Turns the part's own inertia from its axes into the body's.
        const glm::mat3 own = r * glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z())) *
                              glm::transpose(r);
        const glm::vec3 d = parts[i].position - center;
        // Parallel axis theorem: m = 2 and d = (3, 0, 0) add 0 about X and 18 about Y and Z.
        const glm::mat3 shift = m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        sum += own + shift;
    }
    // Only the diagonal is kept; the off-diagonal products are dropped.
    return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

}  // namespace engine
