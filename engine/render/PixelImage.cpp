/*
 * Moves pictures between PNG data and a tightly packed array of four bytes per pixel. LoadPng
 * reads the file and leaves decoding to DecodePng; failures come back as an empty optional or
 * false, and only saving logs them here.
 */
#include "engine/render/PixelImage.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>

namespace engine {

glm::u8vec4 PixelImage::At(int x, int y) const {
    // Coordinates outside the picture read as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool PixelImage::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height * 4)) {
        Log::Error("Screenshot '{}' not written: the image is empty", path);
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported on its own; the write below then fails and logs it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("Screenshot '{}' could not be written", path);
        return false;
    }
    return true;
}

std::optional<PixelImage> PixelImage::DecodePng(std::string_view bytes) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the source holds, so the channel count in n is not
    // needed.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    PixelImage img;
    img.width = w;
    img.height = h;
    // The decoder owns its buffer, so the pixels are copied before it is freed.
    img.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<PixelImage> PixelImage::LoadPng(const std::string& path) {
    auto bytes = Paths::TryReadFile(path);
    if (!bytes) return std::nullopt;
    return DecodePng(*bytes);
}

}  // namespace engine
