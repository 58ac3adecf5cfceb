/*
 * Checks a triangle list and turns it into a static Bullet mesh shape. SetMesh filters and stores
 * the list, and BuildShape later copies it, scaled, into scaled_ and triangles_. The mesh
 * interface and the shape only point into those copies, so the copies must stay put for as long as
 * the shape is in use.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>

namespace engine {

MeshCollider::MeshCollider() = default;

// The Bullet shape points into this object's arrays: it has to go before they do.
MeshCollider::~MeshCollider() { LeaveWorld(); }

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    // Eight indices hold two triangles and two leftovers, so the count starts at 2; if one
    // triangle is also out of range it ends at 5.
    std::size_t dropped = indices.size() % 3;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const bool inside = indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size();
        if (inside) kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        else dropped += 3;
    }
    for (const glm::vec3& v : vertices) {
        // The sum is not finite as soon as one component is NaN or infinite, so one test covers
        // all three. A single bad vertex empties the whole mesh.
        if (!std::isfinite(v.x + v.y + v.z)) {
            Log::Warning("mesh collider on '{}': a vertex is not a number; mesh ignored", gameObject().name);
            vertices.clear();
            kept.clear();
            break;
        }
    }
    if (dropped > 0) Log::Warning("mesh collider on '{}': {} indices left out (incomplete or out of range)", gameObject().name, dropped);
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) {
    if (indices_.empty()) return nullptr;
    // Baking the scale keeps the shape a plain BVH mesh (no scaled wrapper in every query).
    scaled_.clear();
    scaled_.reserve(vertices_.size() * 3);
    for (const glm::vec3& v : vertices_) scaled_.insert(scaled_.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    // Bullet reads the indices as int, hence a second copy beside indices_.
    triangles_.assign(indices_.begin(), indices_.end());
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles_.size() / 3), triangles_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), scaled_.data(), static_cast<int>(3 * sizeof(float)));
    // The flag asks for quantised bounding boxes, which make the BVH smaller.
    return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

}  // namespace engine
