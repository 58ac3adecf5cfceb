/*
 * Turns sprite names into a shape or a GL texture, caching each answer by name. Resolve is the
 * entry: on a miss it calls Load, which tries the PNG first and falls back to the shape from
 * BuiltInShape. Loading creates textures, so Resolve and Release need a current GL context.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/PixelImage.h"

#include <filesystem>

namespace engine {

SpriteInfo::Shape SpriteLibrary::BuiltInShape(const std::string& name, bool& known) {
    known = true;
    if (name.empty() || name == "white") return SpriteInfo::Shape::Plain;
    if (name == "rounded") return SpriteInfo::Shape::Rounded;
    if (name == "circle") return SpriteInfo::Shape::Circle;
    known = false;
    return SpriteInfo::Shape::Plain;
}

bool SpriteLibrary::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name)) {
        // Compares whole path components, so "a/../b" is refused while "a..b" passes.
        if (part == "..") return false;
    }
    return true;
}

const SpriteInfo& SpriteLibrary::Resolve(const std::string& name) {
    auto it = sprites_.find(name);
    // Failures are cached as well, so a missing file is looked up once. References into an
    // unordered_map survive rehashing, so the result stays valid until Release.
    if (it == sprites_.end()) it = sprites_.emplace(name, Load(name)).first;
    return it->second;
}

SpriteInfo SpriteLibrary::Load(const std::string& name) {
    bool builtIn = false;
    SpriteInfo info;
    info.shape = BuiltInShape(name, builtIn);
    std::optional<PixelImage> img;
    if (IsSafeName(name)) {
        try {
            const std::filesystem::path file = Paths::AssetRoot() / "ui" / (name + ".png");
            std::error_code ec;
            if (std::filesystem::exists(file, ec)) {
                img = PixelImage::LoadPng(file.string());
                if (!img) Log::Warning("Sprite '{}' could not be decoded ({}); drawn as a plain shape", name, file.string());
            }
        } catch (const std::exception& e) {
            Log::Warning("Sprite '{}' not looked up: {}", name, e.what());
        }
    }
    if (!img) {
        // A built-in name needs no file, so its absence is not reported.
        if (!builtIn) Log::Warning("Sprite '{}' has no file under assets/ui and is not a built-in shape; drawn as a plain quad", name);
        return info;
    }
    // A decoded file wins over a built-in shape: "circle.png" replaces the disc.
    info.shape = SpriteInfo::Shape::Texture;
    info.size = {img->width, img->height};
    glGenTextures(1, &info.texture);
    glBindTexture(GL_TEXTURE_2D, info.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return info;
}

void SpriteLibrary::Release() {
    for (auto& [_, s] : sprites_) {
        if (s.texture) glDeleteTextures(1, &s.texture);
    }
    // Dropping the entries with their textures makes a later Resolve load them again.
    sprites_.clear();
}

}  // namespace engine
