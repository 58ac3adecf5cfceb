#include "engine/render/SkyPass.h"

#include "engine/render/GlTiming.h"
#include "engine/render/ShaderSources.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// A cap: rings at equal angles from its rim to its axis (the zenith for the dome, the sun for
// the glow), cut into segments around. Its flat faces lie inside the sphere: a point on one is
// within 0.15 % of unit length, so the gradient reads the height of its direction without
// normalising it (under a fifth of an 8-bit step), and seen from the centre the rim between two
// ring points sits nearer the axis than the ring, so a rim above the horizon is set out by that.
constexpr int kSegments = 96;
constexpr int kRings = 24;
const float kChord = std::cos(glm::pi<float>() / kSegments);
// The gradient reaches the ground colour this far below the horizon (its slope); the dome's rim
// goes a little lower, where the faces' inward dip only takes it further down.
constexpr float kGroundSine = -1.0f / 6.0f;
const float kDomeRim = std::acos(kGroundSine - 0.02f);
// Half an 8-bit step: a sun glow weaker than this cannot change a pixel.
constexpr float kInvisible = 0.5f / 255.0f;
constexpr float kGlowShare = 0.25f;  // the shader's glow weight
}  // namespace

bool SkyPass::Init() {
    gradient_.Define("sky", ShaderSources::kSkyVertex, ShaderSources::kSkyFragment, "#define SKY_SUN 0\n");
    sun_.Define("sun", ShaderSources::kSkyVertex, ShaderSources::kSkyFragment, "#define SKY_SUN 1\n");
    return true;
}

// Made when the sky is first drawn: a loading screen's first frame has none to show.
void SkyPass::EnsureMesh() {
    if (vao_) return;
    // (azimuth in radians, 0..1 from the rim to the axis); the shader makes directions.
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
}

void SkyPass::Release() {
    gradient_.Release();
    sun_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

float SkyPass::SunReachCosine(const RenderSettings& s, const glm::vec3& sunColor) {
    const float brightest = std::max({sunColor.r, sunColor.g, sunColor.b});
    if (!s.sunDisc || brightest <= 0.0f) return 1.0f;
    // The glow is d^64 of the cosine d to the sun.
    return std::pow(std::min(kInvisible / (kGlowShare * brightest), 1.0f), 1.0f / 64.0f);
}

int SkyPass::Draw(const glm::mat4& view, const glm::mat4& proj, const RenderSettings& s, const glm::vec3& sunDir,
                  const glm::vec3& sunColor) {
    if (!gradient_.valid()) return 0;
    EnsureMesh();
    // Directions only: the camera's turn without its place.
    const glm::mat4 viewProjDir = proj * glm::mat4(glm::mat3(view));
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    gradient_.Use();
    gradient_.Set("uViewProjDir", viewProjDir);
    gradient_.Set("uTopColor", s.skyTopColor);
    gradient_.Set("uHorizonColor", s.fog ? s.fogColor : s.skyHorizonColor);
    gradient_.Set("uGroundColor", BelowColor(s));
    DrawCap(gradient_, glm::mat3(1.0f), kDomeRim);
    int calls = 1;
    const float reach = SunReachCosine(s, sunColor);
    if (reach < 1.0f && sun_.valid()) {
        // Added on top: the gradient and the glow meet in the frame's colour, as they did summed.
        const glm::vec3 axis = glm::normalize(sunDir);
        const glm::vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
        sun_.Use();
        sun_.Set("uViewProjDir", viewProjDir);
        sun_.Set("uSunDir", axis);
        sun_.Set("uSunColor", sunColor);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        const float angle = std::acos(reach);
        const float rim = angle < 1.5f ? std::atan(std::tan(angle) / kChord) + 0.01f : glm::pi<float>();
        DrawCap(sun_, glm::mat3(side, axis, glm::cross(side, axis)), rim);
        glDisable(GL_BLEND);
        ++calls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return calls;
}

void SkyPass::DrawCap(GlProgram& p, const glm::mat3& axes, float rim) {
    p.Set("uAxes", axes);
    p.Set("uRim", rim);
    GlTiming::Scope t;
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
