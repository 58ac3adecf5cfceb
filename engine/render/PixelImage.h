// PixelImage: an RGBA8 picture in memory, rows top to bottom: sprite files on their way to the
// GPU, and frames read back for screenshots and tests. PNG through the system's stb library.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::u8vec4 At(int x, int y) const;
    bool SavePng(const std::string& path) const;
    static std::optional<PixelImage> DecodePng(std::string_view bytes);
    static std::optional<PixelImage> LoadPng(const std::string& path);
};

}  // namespace engine
