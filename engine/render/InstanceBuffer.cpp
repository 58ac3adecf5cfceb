/*
 * Streams vec4 texels into a buffer object that shaders read through an attached buffer texture.
 * Upload() creates both on first use, so it has to run before Bind(), and Release() returns to
 * that initial state.
 */
#include "engine/render/InstanceBuffer.h"

#include "engine/render/GlTiming.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kMinTexels = 1024;
}

void InstanceBuffer::Upload(const std::vector<glm::vec4>& texels) {
    if (!buffer_) {
        glGenBuffers(1, &buffer_);
        glGenTextures(1, &texture_);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
    const std::size_t need = std::max(texels.size(), kMinTexels);
    GlTiming::Scope t;
    if (need > capacity_) {
        // Growth at least doubles: from 1024 texels, a need of 1100 gives 2048, while 3000 gives
        // 3000.
        capacity_ = std::max(need, capacity_ * 2);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(glm::vec4)), nullptr, GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_BUFFER, texture_);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer_);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
    } else {
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(glm::vec4)), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (!texels.empty()) {
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(texels.size() * sizeof(glm::vec4)), texels.data());
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

void InstanceBuffer::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_BUFFER, texture_);
    // Unit 0 is made active again so later texture binds don't land on this unit.
    glActiveTexture(GL_TEXTURE0);
}

void InstanceBuffer::Release() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    buffer_ = texture_ = 0;
    // Zero capacity sends the next Upload() through the growth branch, which attaches the new
    // texture to its new buffer.
    capacity_ = 0;
}

}  // namespace engine
