// GlyphCache: glyphs rasterised at the exact pixel size they are shown at, packed into one
// coverage atlas (rows of shelves). Text stays crisp at any window size because nothing is
// scaled. When the atlas fills, Get() says so and the caller draws what it has, then Reset()s.
// CPU only: the renderer uploads the dirty rows to its texture before drawing.
#pragma once

#include "engine/render/FontSet.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

struct CachedGlyph {
    GlyphId id;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::ivec2 size{0};     // bitmap pixels
    glm::ivec2 bearing{0};  // left, top (up from the baseline)
    float advance = 0.0f;
};

class GlyphCache {
public:
    explicit GlyphCache(const FontSet& fonts, int atlasSize = 1024);

    // nullptr when the atlas has no room left for this glyph.
    const CachedGlyph* Get(char32_t codepoint, int pixelSize);
    void Reset();

    const FontSet& fonts() const { return fonts_; }
    int atlasSize() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Rows changed since the last MarkUploaded(), as [begin, end).
    bool dirty() const { return dirtyEnd_ > dirtyBegin_; }
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void MarkUploaded();
    std::size_t glyphCount() const { return glyphs_.size(); }
    int resets() const { return resets_; }

private:
    bool Place(int w, int h, glm::ivec2& at);

    const FontSet& fonts_;
    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, CachedGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
    int resets_ = 0;
};

}  // namespace engine
