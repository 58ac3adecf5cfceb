// SpriteLibrary: what a UI sprite name draws. "assets/ui/<name>.png" when that file exists (a
// GPU texture, loaded once); otherwise the built-in shapes: "" or "white" a plain quad,
// "rounded" a rounded rectangle, "circle" a disc. An unknown name is logged once and drawn as a
// plain quad, so a missing file never blanks a button.
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

namespace engine {

struct SpriteInfo {
    enum class Shape { Plain, Texture, Rounded, Circle };
    Shape shape = Shape::Plain;
    GLuint texture = 0;
    glm::ivec2 size{0};
};

class SpriteLibrary {
public:
    const SpriteInfo& Resolve(const std::string& name);
    void Release();
    // Names are asset-relative paths: no "..", no absolute paths, no backslashes.
    static bool IsSafeName(const std::string& name);
    static SpriteInfo::Shape BuiltInShape(const std::string& name, bool& known);

private:
    SpriteInfo Load(const std::string& name);
    std::unordered_map<std::string, SpriteInfo> sprites_;
};

}  // namespace engine
