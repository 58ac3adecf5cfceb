#include "engine/render/SkyPass.h"

#include "engine/render/GlTiming.h"
#include "engine/render/ShaderSources.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// The dome: rings of equal elevation steps from the lowest drawn to the zenith, cut into
// segments around. Its flat faces lie inside the sphere, so seen from the centre its lower rim
// reaches a little further down than the lowest ring: never short of the sky it must cover.
constexpr int kSegments = 48;
constexpr int kRings = 12;
// The sky reaches the ground colour this far below the horizon (its gradient's slope).
constexpr float kGroundSine = -1.0f / 6.0f;
// Half an 8-bit step: a sun glow weaker than this cannot change a pixel.
constexpr float kInvisible = 0.5f / 255.0f;
constexpr float kGlowShare = 0.25f;  // the shader's glow weight
}  // namespace

bool SkyPass::Init() {
    program_.Define("sky", ShaderSources::kSkyVertex, ShaderSources::kSkyFragment);
    // (azimuth in radians, 0..1 from the lowest ring to the zenith); the shader makes directions.
    std::vector<glm::vec2> grid;
    for (int r = 0; r <= kRings; ++r) {
        for (int s = 0; s <= kSegments; ++s) {
            grid.emplace_back(glm::two_pi<float>() * static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings);
        }
    }
    std::vector<std::uint32_t> indices;
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * (kSegments + 1) + s), b = a + kSegments + 1;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    indexCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(glm::vec2)), grid.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    return true;
}

void SkyPass::Release() {
    program_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

float SkyPass::LowestSine(const RenderSettings& s, const glm::vec3& sunDir, const glm::vec3& sunColor) {
    float lowest = kGroundSine;
    const float brightest = std::max({sunColor.r, sunColor.g, sunColor.b});
    if (s.sunDisc && brightest > 0.0f) {
        // The glow is d^64 of the cosine d to the sun; it fades below kInvisible outside this cone.
        const float cosine = std::pow(std::min(kInvisible / (kGlowShare * brightest), 1.0f), 1.0f / 64.0f);
        const float reach = std::acos(std::clamp(cosine, -1.0f, 1.0f));
        const float sunElevation = std::asin(std::clamp(glm::normalize(sunDir).y, -1.0f, 1.0f));
        lowest = std::min(lowest, std::sin(std::max(sunElevation - reach, -glm::half_pi<float>())));
    }
    return std::max(lowest - 0.01f, -1.0f);
}

void SkyPass::Draw(const glm::mat4& view, const glm::mat4& proj, const RenderSettings& s, const glm::vec3& sunDir,
                   const glm::vec3& sunColor) {
    if (!program_.valid()) return;
    program_.Use();
    // Directions only: the camera's turn without its place.
    program_.Set("uViewProjDir", proj * glm::mat4(glm::mat3(view)));
    program_.Set("uLowest", LowestSine(s, sunDir, sunColor));
    program_.Set("uTopColor", s.skyTopColor);
    program_.Set("uHorizonColor", s.fog ? s.fogColor : s.skyHorizonColor);
    program_.Set("uGroundColor", BelowColor(s));
    program_.Set("uSunDir", sunDir);
    program_.Set("uSunColor", sunColor);
    program_.Set("uSunDisc", s.sunDisc && glm::dot(sunColor, sunColor) > 0.0f ? 1 : 0);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    {
        GlTiming::Scope t;
        glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
