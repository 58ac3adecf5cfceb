// Mesh: triangle geometry on the CPU, split into sub-meshes that map one-to-one onto a renderer's
// material slots. Shared between renderers through shared_ptr; the GPU copy is made lazily by the
// renderer and refreshed when the version changes, so headless runs never touch GL.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    // The tight axis-aligned box around this one moved by `m`.
    Bounds Transformed(const glm::mat4& m) const {
        const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
        const glm::vec3 e = extents();
        glm::vec3 r(0.0f);
        for (int i = 0; i < 3; ++i) r += glm::abs(glm::vec3(m[i])) * e[i];
        return {c - r, c + r};
    }
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string meshName);

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    // Call after editing the arrays: recomputes the bounds and tells the renderer to re-upload.
    void MarkChanged();
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Appends another mesh's geometry as a new sub-mesh (or several, keeping its split).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Drops indices that point past the vertex array and clamps sub-meshes to the index array,
    // so geometry from a file can never make the renderer read out of bounds.
    bool Sanitize();

private:
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
