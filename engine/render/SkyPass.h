// SkyPass: the sky gradient (zenith, horizon, ground) with the sun's disc, drawn after the
// opaque geometry so it only shades the pixels nothing else covered.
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
    void Draw(const glm::mat4& viewProj, const glm::vec3& cameraPos, const RenderSettings& settings, const glm::vec3& sunDir,
              const glm::vec3& sunColor);

private:
    GlProgram program_;
    GLuint vao_ = 0;
};

}  // namespace engine
