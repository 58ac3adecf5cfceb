/*
 * Builds each curve point from nested blends, the cubic from two quadratics over neighbouring
 * point triples.
 */
#include "game/gameplay/Bezier.h"

#include <algorithm>

namespace starlap {

namespace {

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

glm::vec3 Bezier::EvaluateQuadratic(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float t) {
    // At t = 0.5 the weights of a, b and c come to 1/4, 1/2 and 1/4.
    return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

glm::vec3 Bezier::EvaluateCubic(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t) {
    return Lerp(EvaluateQuadratic(a, b, c, t), EvaluateQuadratic(b, c, d, t), t);
}

}  // namespace starlap
