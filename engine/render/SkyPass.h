// SkyPass: the sky gradient (zenith, horizon, ground) with the sun's disc and glow, drawn after
// the opaque geometry so it only shades the pixels nothing else covered. Far enough below the
// horizon the gradient is the plain ground colour: the frame is cleared to that colour and the
// gradient is drawn only as a dome over the directions where it differs, so the rasteriser
// does not visit the lower screen again for sky hidden behind the scene. The sun's disc and glow
// are added by a second, small cap around the sun, so the rest of the sky does not pay for them.
#pragma once

#include "engine/render/GlProgram.h"
#include "engine/render/RenderSettings.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class SkyPass {
public:
    bool Init();
    GlProgram& program() { return gradient_; }
    GlProgram& sunProgram() { return sun_; }
    void Release();
    // What the sky shows where the dome does not reach: the frame's clear colour under a sky.
    static glm::vec3 BelowColor(const RenderSettings& settings) { return settings.groundColor; }
    // Cosine of the angle from the sun beyond which its glow is under half a step of an 8-bit
    // channel; 1 when there is no sun to draw.
    static float SunReachCosine(const RenderSettings& settings, const glm::vec3& sunColor);
    // `view` and `proj` of the camera; `sunDir` towards the sun. Returns the draw calls made.
    int Draw(const glm::mat4& view, const glm::mat4& proj, const RenderSettings& settings, const glm::vec3& sunDir,
             const glm::vec3& sunColor);

private:
    // `rim`: the angle from the cap's axis (the frame's second column) to its edge, radians.
    void DrawCap(GlProgram& p, const glm::mat3& axes, float rim);
    void EnsureMesh();

    GlProgram gradient_, sun_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace engine
