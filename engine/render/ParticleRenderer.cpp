/*
 * Turns live particles into quads on the CPU and draws them in at most two calls, the blended ones
 * first and the additive ones second. Draw sets up the shared state, then for each mode Build
 * refills vertices_ and indices_ and Submit uploads and draws them. Both passes reuse the same
 * arrays and GL buffers, so a pass has to be submitted before the next is built. Init must have
 * run before the first Draw.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/render/GlTiming.h"
#include "engine/render/ShaderSources.h"

#include <cstddef>

namespace engine {

bool ParticleRenderer::Init() {
    program_.Define("particles", ShaderSources::kParticleVertex, ShaderSources::kParticleFragment);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // The attribute pointers below capture whichever array buffer is bound when they are set, and
    // the vertex array also records the index buffer, so both are bound before the layout is
    // described.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, center)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, size)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::Release() {
    program_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

void ParticleRenderer::Build(const std::vector<ParticleSystem*>& systems, bool additive) {
    vertices_.clear();
    indices_.clear();
    static const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleSystem* ps : systems) {
        if ((ps->blend == BlendMode::Additive) != additive) continue;
        for (const Particle& p : ps->particles()) {
            if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            for (const glm::vec2& c : corners) vertices_.push_back({p.position, c, p.size, p.color});
            // Two triangles share the quad's diagonal: the second particle has base 4 and gets
            // indices 4, 5, 6 and 4, 6, 7.
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void ParticleRenderer::Submit(bool additive) {
    if (indices_.empty()) return;
    // Adds up over both passes; Draw resets it to zero first.
    lastCount_ += static_cast<int>(vertices_.size() / 4);
    program_.Set("uAdditive", additive ? 1 : 0);
    if (additive) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        // Alpha has its own factors so that coverage builds up properly: 0.5 drawn over 0 leaves
        // 0.5, where GL_SRC_ALPHA would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    GlTiming::Scope timing;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

int ParticleRenderer::Draw(const std::vector<ParticleSystem*>& systems, const ParticleView& view) {
    lastCount_ = 0;
    if (!program_.valid() || systems.empty()) return 0;
    program_.Use();
    program_.Set("uViewProj", view.viewProj);
    program_.Set("uCamRight", view.right);
    program_.Set("uCamUp", view.up);
    program_.Set("uCameraPos", view.cameraPos);
    program_.Set("uFogBounds", view.fogBounds);
    glEnable(GL_BLEND);
    // Particles do not write depth, so overlapping quads cannot cut holes in each other. The mask
    // is switched back on afterwards because it would also block a later depth clear.
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    int calls = 0;
    for (bool additive : {false, true}) {
        Build(systems, additive);
        if (!indices_.empty()) ++calls;
        Submit(additive);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace engine
