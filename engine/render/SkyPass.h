// SkyPass: the sky gradient (zenith, horizon, ground) with the sun's disc and glow, drawn after
// the opaque geometry so it only shades the pixels nothing else covered. Far enough below the
// horizon (and away from the sun) the sky is the plain ground colour: the frame is cleared to
// that colour and the sky is drawn only as a dome over the directions where it differs, so the
// rasteriser visits the lower screen once, in the clear, instead of again for every sky pixel
// hidden behind the scene.
#pragma once

#include "engine/render/GlProgram.h"
#include "engine/render/RenderSettings.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class SkyPass {
public:
    bool Init();
    GlProgram& program() { return program_; }
    void Release();
    // What the sky shows where the dome does not reach: the frame's clear colour under a sky.
    static glm::vec3 BelowColor(const RenderSettings& settings) { return settings.groundColor; }
    // Sine of the lowest elevation the dome covers: below it the sky equals BelowColor() to well
    // under one step of an 8-bit channel (the sun's glow included, whatever its height).
    static float LowestSine(const RenderSettings& settings, const glm::vec3& sunDir, const glm::vec3& sunColor);
    // `view` and `proj` of the camera; `sunDir` towards the sun.
    void Draw(const glm::mat4& view, const glm::mat4& proj, const RenderSettings& settings, const glm::vec3& sunDir,
              const glm::vec3& sunColor);

private:
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace engine
