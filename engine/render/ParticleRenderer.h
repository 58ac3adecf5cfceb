// ParticleRenderer: draws every live particle as a soft, camera-facing disc. All systems that
// blend the same way share one draw call; additive ones (sparks, fireworks) need no sorting.
#pragma once

#include "engine/render/GlProgram.h"
#include "engine/render/ParticleSystem.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct ParticleView {
    glm::mat4 viewProj{1.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 cameraPos{0.0f};
    glm::vec2 fogBounds{0.0f};  // fog start and end distance; equal turns the fade off
};

class ParticleRenderer {
public:
    bool Init();
    GlProgram& program() { return program_; }
    void Release();
    // Returns the draw calls used.
    int Draw(const std::vector<ParticleSystem*>& systems, const ParticleView& view);
    int lastParticleCount() const { return lastCount_; }

private:
    struct Vertex {
        glm::vec3 center;
        glm::vec2 corner;
        float size;
        glm::vec4 color;
    };
    void Build(const std::vector<ParticleSystem*>& systems, bool additive);
    void Submit(bool additive);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    int lastCount_ = 0;
};

}  // namespace engine
