// The GLSL 3.30 core sources of the renderer's programs, kept in one place so the passes stay
// about state and data rather than shader text.
#pragma once

namespace engine {

struct ShaderSources {
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    static const char* const kParticleVertex;
    static const char* const kParticleFragment;
    static const char* const kUiVertex;
    static const char* const kUiFragment;
};

}  // namespace engine
