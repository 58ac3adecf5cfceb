// Procedural meshes for the low-poly look: boxes, cylinders, spheres, wedges (ramps) and planes,
// centred on the origin with one sub-mesh each. Flat faces get their own vertices so edges stay
// crisp under the directional light.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshPrimitives {
public:
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // Axis along +Y; caps are flat, the side is smooth.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
    // A ramp inside the box of `size`: flat bottom, the slope rising from the low edge at +Z to
    // the high edge at -Z (the forward direction) and a vertical wall under the high edge, so a
    // car driving forward climbs it.
    static std::shared_ptr<Mesh> Wedge(const glm::vec3& size = glm::vec3(1.0f));
    // On the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
};

}  // namespace engine
