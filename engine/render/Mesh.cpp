/*
 * Hands out mesh ids from a shared counter and keeps bounds, sub-mesh ranges and version in step
 * with the public arrays. Append and Sanitize edit the arrays and end with MarkChanged; code that
 * edits them directly has to call it too, or bounds and version stay stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : id_(g_nextMeshId++) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(g_nextMeshId++) {}

void Mesh::MarkChanged() {
    ++version_;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(-std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = {lo, hi};
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(indices.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling; it
    // needs a transform that can be inverted.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : other.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMat * v.normal);
        vertices.push_back(v);
    }
    // Shifts indices past the vertices already here: with 8 present, the other mesh's index 2
    // becomes 10.
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    if (other.subMeshes.empty()) {
        subMeshes.push_back({firstIndex, static_cast<std::uint32_t>(other.indices.size())});
    } else {
        for (SubMesh s : other.subMeshes) subMeshes.push_back({firstIndex + s.firstIndex, s.indexCount});
    }
    MarkChanged();
}

bool Mesh::Sanitize() {
    bool changed = false;
    const auto count = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t& i : indices) {
        // A bad index is pointed at vertex 0 instead of removed, which keeps the triples and the
        // sub-mesh ranges aligned.
        if (i >= count) {
            i = 0;
            changed = true;
        }
    }
    if (count == 0 && !indices.empty()) {
        indices.clear();
        changed = true;
    }
    const auto total = static_cast<std::uint32_t>(indices.size());
    for (SubMesh& s : subMeshes) {
        const std::uint32_t first = std::min(s.firstIndex, total);
        // Cuts the count to what is left, then down to whole triangles: first 6 and count 8 with
        // 11 indices in all gives 5, then 3.
        const std::uint32_t n = std::min(s.indexCount, total - first) / 3 * 3;
        if (first != s.firstIndex || n != s.indexCount) changed = true;
        s = {first, n};
    }
    if (subMeshes.empty() && total > 0) subMeshes.push_back({0, total / 3 * 3});
    MarkChanged();
    // True means nothing had to be corrected; adding the sub-mesh above does not count.
    return !changed;
}

}  // namespace engine
