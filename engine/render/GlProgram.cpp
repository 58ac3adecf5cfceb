/*
 * Turns a pair of GLSL sources into a linked program, at once through Build or later through
 * Define, which stores the sources, and Warm, which builds them. A failed compile or link leaves
 * id_ at 0 with pending_ already cleared, so a broken definition is tried once and not again on
 * each Use. Define and Build both begin with Release, which also drops the cached uniform
 * locations, since these hold for one linked program only.
 */
#include "engine/render/GlProgram.h"

#include "engine/core/Log.h"

#include <string_view>
#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length is 0 when there is no log; one zeroed char still makes a valid empty
    // string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

std::string WithHeader(const char* source, const std::string& defines) {
    // GLSL wants #version ahead of everything else, so the defines go after it. A source with its
    // own #version line is returned as it is, and `defines` is not applied to it.
    if (std::string_view(source).substr(0, 8) == "#version") return source;
    return "#version 330 core\n" + defines + source;
}

GLuint Compile(const std::string& label, GLenum kind, const std::string& text) {
    GLuint s = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader '{}' ({}) did not compile: {}", label, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(s, false));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

void GlProgram::Release() {
    if (id_ != 0) {
        // A deleted program stays in use until another replaces it, and its name then dies:
        // whoever reads GL_CURRENT_PROGRAM next and restores it (Warm) would pass a dead name.
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        if (static_cast<GLuint>(current) == id_) glUseProgram(0);
        glDeleteProgram(id_);
    }
    id_ = 0;
    pending_ = false;
    locations_.clear();
}

void GlProgram::Define(std::string label, const char* vertexSource, const char* fragmentSource, std::string defines,
                       std::function<void(GlProgram&)> onBuilt) {
    Release();
    label_ = std::move(label);
    // Only the pointers are kept, so both source texts must outlive the call until Warm has built
    // from them.
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    defines_ = std::move(defines);
    onBuilt_ = std::move(onBuilt);
    pending_ = true;
}

bool GlProgram::Warm() {
    if (!pending_) return false;
    pending_ = false;
    if (!Build(label_, vertexSource_, fragmentSource_, defines_)) return true;  // logged; stays unusable
    if (onBuilt_) {
        GLint previous = 0;
        // Uniform setters act on the program in use, so this one is bound for the callback and the
        // caller's put back, letting Warm run between draws.
        glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
        glUseProgram(id_);
        onBuilt_(*this);
        glUseProgram(static_cast<GLuint>(previous));
    }
    return true;
}

bool GlProgram::Build(const std::string& label, const char* vertexSource, const char* fragmentSource, const std::string& defines) {
    Release();
    GLuint vs = Compile(label, GL_VERTEX_SHADER, WithHeader(vertexSource, defines));
    GLuint fs = Compile(label, GL_FRAGMENT_SHADER, WithHeader(fragmentSource, defines));
    // Both stages are compiled before this check, so one attempt logs the errors of both; a stage
    // that did compile is deleted here.
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Detached, the shader objects are really deleted: the driver drops their compiled text and
    // keeps only the linked program.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader program '{}' did not link: {}", label, InfoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

GLint GlProgram::Location(const char* name) {
    // The key is the pointer, not the text: a buffer refilled with another name would get the old
    // location. A name the program lacks is cached as -1, which glUniform calls silently ignore.
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace engine
