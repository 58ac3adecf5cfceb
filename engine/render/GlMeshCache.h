// GPU copies of meshes: uploaded on first draw, re-uploaded when the mesh's version changes, and
// freed once the last shared_ptr to the mesh has gone. Like every GL wrapper here, GPU objects are
// freed by Release() (the renderer's shutdown, while its context is current), never by the
// destructor: by then the context, and the objects with it, may already be gone.
#pragma once

#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace engine {

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::uint64_t version = 0;
    std::weak_ptr<Mesh> source;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GlMesh& Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the GPU copies of meshes nobody holds any more.
    void Sweep();
    void Release();
    std::size_t size() const { return meshes_.size(); }

private:
    static void Upload(GlMesh& gl, const Mesh& mesh);
    static void Free(GlMesh& gl);
    std::unordered_map<std::uint64_t, GlMesh> meshes_;
};

}  // namespace engine
