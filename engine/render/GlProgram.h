// GlProgram: one linked GLSL program with its uniform locations looked up once by name. Compile
// and link errors are logged with the driver's message and leave the program unusable (valid()
// false) instead of aborting, so a broken driver shows a clear line rather than a crash.
// Release() frees it; the destructor does not touch GL (the context may be gone by then).
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Sources without a #version line get "#version 330 core" and then `defines` (lines such as
    // "#define KIND 1"), so one source can be built into several branch-free variants.
    bool Build(const std::string& label, const char* vertexSource, const char* fragmentSource, const std::string& defines = "");
    // Keeps the sources and builds on first Use() or Warm(), so start-up compiles only what the
    // first frames draw with. `onBuilt` runs once, with the program in use (sampler units).
    void Define(std::string label, const char* vertexSource, const char* fragmentSource, std::string defines = "",
                std::function<void(GlProgram&)> onBuilt = {});
    // Builds a defined program now; true when this call built it.
    bool Warm();
    bool pending() const { return pending_; }
    void Release();
    // Usable: built, or defined and not yet tried.
    bool valid() const { return id_ != 0 || pending_; }
    void Use() {
        if (pending_) Warm();
        glUseProgram(id_);
    }

    GLint Location(const char* name);
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, &v[0]); }
    void Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, &v[0]); }
    void Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, &v[0]); }
    void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    bool pending_ = false;
    std::string label_, defines_;
    const char* vertexSource_ = nullptr;
    const char* fragmentSource_ = nullptr;
    std::function<void(GlProgram&)> onBuilt_;
    std::unordered_map<const char*, GLint> locations_;  // keys are the string literals of callers
};

}  // namespace engine
