// Bezier: evaluation of quadratic and cubic Bezier curves by repeated straight-line blends (de
// Casteljau). Every blend limits t to 0..1, so t outside that range gives the end points.
#pragma once

#include <glm/glm.hpp>

namespace starlap {

class Bezier {
public:
    static glm::vec3 EvaluateQuadratic(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float t);
    static glm::vec3 EvaluateCubic(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t);
};

}  // namespace starlap
