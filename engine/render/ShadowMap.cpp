/*
 * Creates the depth texture and framebuffer for the sun's view, and computes the matrix that view
 * is drawn and looked up with. Ensure comes before Fit, whose snapping step depends on size_, and
 * BeginPass then readies the target for the casters. The filter choice is kept apart from the GL
 * objects, so it outlives a change of size.
 */
#include "engine/render/ShadowMap.h"

#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

bool ShadowMap::Ensure(int size) {
    if (fbo_ && size == size_) return true;
    Release();
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Read through a comparing, filtering sampler (percentage-closer filtering); beyond the
    // edges the border is the far depth, which every depth in the box passes: lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered_ ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered_ ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farDepth[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farDepth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // With no colour attachment, both buffers must be GL_NONE or GL 3.3 may report the framebuffer
    // incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = size;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Shadow map {}x{} is incomplete (status 0x{:x}); shadows are off", size, size, status);
        // Zeroes fbo_ and size_ again, so the next Ensure retries instead of returning early.
        Release();
        return false;
    }
    return true;
}

void ShadowMap::SetFiltered(bool filtered) {
    if (filtered == filtered_) return;
    filtered_ = filtered;
    // Without a texture the flag alone is enough: Ensure applies it on creation.
    if (!depth_) return;
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
}

void ShadowMap::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
    size_ = 0;
}

void ShadowMap::Fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& lightDir, float distance) {
    // The centre lies one radius ahead of the eye, so a distance of 45 gives a radius of 22.5 and
    // a box reaching from the eye to 45 units ahead.
    radius_ = std::max(distance * 0.5f, 1.0f);
    const glm::vec3 dir = glm::normalize(lightDir);
    // lookAt breaks down when up is parallel to the view direction, as under a vertical sun.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 rot = glm::lookAt(glm::vec3(0.0f), dir, up);
    // Snap the centre to the texel grid in light space.
    glm::vec3 c = glm::vec3(rot * glm::vec4(eye + forward * radius_, 1.0f));
    // World size of one texel: radius 22.5 at size 1024 gives 45 / 1024, about 0.044.
    const float texel = 2.0f * radius_ / static_cast<float>(std::max(size_, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    center_ = glm::vec3(glm::inverse(rot) * glm::vec4(c, 1.0f));
    // Depth reaches well behind the box so tall casters outside it still throw shadows into it.
    const float back = radius_ * 3.0f + 50.0f;
    const glm::mat4 view = glm::lookAt(center_ - dir * back, center_, up);
    // For radius 22.5, back is 117.5 and the far plane 162.5, which is 45 units past the centre.
    const glm::mat4 proj = glm::ortho(-radius_, radius_, -radius_, radius_, 0.1f, back + radius_ * 2.0f);
    viewProj_ = proj * view;
}

void ShadowMap::BeginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // Clears only while depth writes are enabled.
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
