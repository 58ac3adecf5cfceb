#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>

namespace engine {

namespace {

std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Bit for bit (0 and -0 are not the same here).
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Trees built lately, keyed by everything a tree is built from (the triangles as the shape sees
// them, and their bounds), compared in full: a mesh that differs in one bit gets its own tree.
// The least recently used go first past a few megabytes, about what all the shipped levels need.
class TreeCache {
public:
    std::shared_ptr<const btOptimizedBvh> Get(const std::vector<float>& vertices, const std::vector<int>& triangles,
                                              btStridingMeshInterface& mesh, const btVector3& lo, const btVector3& hi) {
        const float bounds[6] = {lo.x(), lo.y(), lo.z(), hi.x(), hi.y(), hi.z()};
        std::uint64_t key = Mix(0xcbf29ce484222325ull, vertices.data(), vertices.size() * sizeof(float));
        key = Mix(key, triangles.data(), triangles.size() * sizeof(int));
        key = Mix(key, bounds, sizeof bounds);
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key != key || !SameBytes(it->vertices, vertices) || !SameBytes(it->triangles, triangles) ||
                std::memcmp(it->bounds, bounds, sizeof bounds) != 0) {
                continue;
            }
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().tree;
        }
        // As btBvhTriangleMeshShape builds its own: quantized, over the shape's local bounds.
        auto tree = std::make_shared<btOptimizedBvh>();
        tree->build(&mesh, true, lo, hi);
        const std::size_t bytes = (vertices.size() + triangles.size()) * 4 +
                                  static_cast<std::size_t>(tree->getQuantizedNodeArray().size()) * sizeof(btQuantizedBvhNode);
        Entry e{key, vertices, triangles, {}, tree, bytes};
        std::memcpy(e.bounds, bounds, sizeof bounds);
        entries_.push_front(std::move(e));
        kept_ += bytes;
        while (kept_ > kBudget && entries_.size() > 1) {
            kept_ -= entries_.back().bytes;
            entries_.pop_back();
        }
        return tree;
    }

private:
    static constexpr std::size_t kBudget = 8u << 20;
    struct Entry {
        std::uint64_t key;
        std::vector<float> vertices;
        std::vector<int> triangles;
        float bounds[6];
        std::shared_ptr<const btOptimizedBvh> tree;
        std::size_t bytes;
    };
    std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
    std::size_t kept_ = 0;
};

TreeCache& Trees() {
    static TreeCache cache;
    return cache;
}

}  // namespace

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
    triangles_.assign(indices_.begin(), indices_.end());
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles_.size() / 3), triangles_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), scaled_.data(), static_cast<int>(3 * sizeof(float)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true, false);
    tree_ = Trees().Get(scaled_, triangles_, *mesh_, shape->getLocalAabbMin(), shape->getLocalAabbMax());
    // Bullet only reads the tree it is lent (queries never change it) and leaves freeing it to us.
    shape->setOptimizedBvh(const_cast<btOptimizedBvh*>(tree_.get()));
    return shape;
}

}  // namespace engine
