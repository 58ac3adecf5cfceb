#include "engine/render/SkyPass.h"

#include "engine/render/GlTiming.h"
#include "engine/render/ShaderSources.h"

namespace engine {

bool SkyPass::Init() {
    program_.Define("sky", ShaderSources::kSkyVertex, ShaderSources::kSkyFragment);
    glGenVertexArrays(1, &vao_);  // core profile draws need a bound VAO even without attributes
    return true;
}

void SkyPass::Release() {
    program_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
}

void SkyPass::Draw(const glm::mat4& viewProj, const glm::vec3& cameraPos, const RenderSettings& s, const glm::vec3& sunDir,
                   const glm::vec3& sunColor) {
    if (!program_.valid()) return;
    program_.Use();
    program_.Set("uInvViewProj", glm::inverse(viewProj));
    program_.Set("uCameraPos", cameraPos);
    program_.Set("uTopColor", s.skyTopColor);
    program_.Set("uHorizonColor", s.fog ? s.fogColor : s.skyHorizonColor);
    program_.Set("uGroundColor", s.groundColor);
    program_.Set("uSunDir", sunDir);
    program_.Set("uSunColor", sunColor);
    program_.Set("uSunDisc", s.sunDisc && glm::dot(sunColor, sunColor) > 0.0f ? 1 : 0);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    {
        GlTiming::Scope t;
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
