// ShadowMap: the depth picture of the scene seen from the sun, and the light-space box it covers.
// The box is centred ahead of the camera, sized by RenderSettings::shadowDistance, and moves in
// whole texels so shadow edges do not shimmer while the camera drives along.
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class ShadowMap {
public:
    bool Ensure(int size);
    // Percentage-closer filtering of each lookup (the default), or the nearest texel alone.
    void SetFiltered(bool filtered);
    void Release();

    // Chooses the light's view-projection for a camera at `eye` looking along `forward`.
    void Fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& lightDir, float distance);
    void BeginPass() const;

    GLuint texture() const { return depth_; }
    int size() const { return size_; }
    // World to the light's clip space; the lit shader maps it to texture coordinates.
    const glm::mat4& lightViewProj() const { return viewProj_; }
    // Half the side of the covered box, around center().
    float radius() const { return radius_; }
    const glm::vec3& center() const { return center_; }

private:
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    bool filtered_ = true;
    glm::mat4 viewProj_{1.0f};
    glm::vec3 center_{0.0f};
    float radius_ = 1.0f;
};

}  // namespace engine
