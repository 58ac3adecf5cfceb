/*
 * Keeps one set of GL buffers per mesh id and uploads again only when the mesh's version changes.
 * Get creates or refreshes an entry, Sweep frees those whose mesh has expired, and Release frees
 * them all. These calls need the GL context current.
 */
#include "engine/render/GlMeshCache.h"

#include <cstddef>

namespace engine {

const GlMesh& GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    // A new id gets an empty entry here, whose zero vao forces the first upload.
    GlMesh& gl = meshes_[mesh->id()];
    if (gl.vao == 0 || gl.version != mesh->version()) {
        Upload(gl, *mesh);
        gl.source = mesh;
    }
    return gl;
}

void GlMeshCache::Upload(GlMesh& gl, const Mesh& mesh) {
    if (gl.vao == 0) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    // Bound before the index buffer, because the vertex array records that binding.
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Unbinding stops later index buffer binds from changing this mesh's vertex array.
    glBindVertexArray(0);
    gl.version = mesh.version();
}

void GlMeshCache::Free(GlMesh& gl) {
    if (gl.vao) glDeleteVertexArrays(1, &gl.vao);
    if (gl.vbo) glDeleteBuffers(1, &gl.vbo);
    if (gl.ibo) glDeleteBuffers(1, &gl.ibo);
    gl = {};
}

void GlMeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            // Erasing invalidates the iterator, so the loop continues from the one returned.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Release() {
    for (auto& [_, gl] : meshes_) Free(gl);
    meshes_.clear();
}

}  // namespace engine
