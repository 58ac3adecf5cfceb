// A triangle-mesh collider for track pieces and other static geometry (also allowed on kinematic
// bodies; a dynamic body leaves it out, as Bullet cannot move a concave mesh freely). Vertices
// are in the object's local frame; every three indices make one triangle. The tree Bullet
// builds over the triangles is kept and shared: a level loaded again (the next play of it)
// finds its pieces' trees built, the same ones, bit for bit, it would build anew.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

class btOptimizedBvh;
class btTriangleIndexVertexArray;

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Indices outside the vertex list drop their triangle, with a warning.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3&) const override { return 0.0f; }
    bool CanMoveFreely() const override { return false; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    // What the built shape points at: the vertices with the scale baked in.
    std::vector<float> scaled_;
    std::vector<int> triangles_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::shared_ptr<const btOptimizedBvh> tree_;  // the shape's tree, shared with any mesh of the same triangles
};

}  // namespace engine
