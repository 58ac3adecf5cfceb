// InstanceBuffer: the frame's per-instance data (model and normal matrices) as one buffer texture
// of RGBA32F texels, uploaded once a frame and read by the lit and shadow programs with
// texelFetch. The storage grows to the largest frame seen and is orphaned on each upload, so the
// driver never waits for the previous frame's draws to finish with it.
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <vector>

namespace engine {

class InstanceBuffer {
public:
    InstanceBuffer() = default;
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    void Upload(const std::vector<glm::vec4>& texels);
    // Binds the buffer texture to texture unit `unit`.
    void Bind(int unit) const;
    void Release();

private:
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    std::size_t capacity_ = 0;  // texels
};

}  // namespace engine
