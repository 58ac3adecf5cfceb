/*
 * Rasterises glyphs on first request and packs them into one atlas. On a miss Get() renders the
 * bitmap, has Place() reserve a spot, copies the coverage and widens the dirty rows, which stay
 * marked until MarkUploaded(). Reset() empties everything, so pointers and texture coordinates
 * obtained earlier must not be used after it.
 */
#include "engine/render/GlyphCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kPad = 1;  // keeps linear filtering from bleeding neighbours in
}

GlyphCache::GlyphCache(const FontSet& fonts, int atlasSize)
    : fonts_(fonts), size_(std::max(atlasSize, 64)), pixels_(static_cast<std::size_t>(size_ * size_), 0) {
    // The whole atlas starts dirty, so the first upload covers every row.
    dirtyEnd_ = size_;
}

void GlyphCache::Reset() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfH_ = 0;
    dirtyBegin_ = 0;
    dirtyEnd_ = size_;
    ++resets_;
}

void GlyphCache::MarkUploaded() { dirtyBegin_ = dirtyEnd_ = 0; }

// On an empty atlas a 10 x 12 bitmap lands at (1, 1), moves shelfX_ to 11 and makes the shelf 13
// high. When a row is full, the next shelf starts below its tallest glyph.
bool GlyphCache::Place(int w, int h, glm::ivec2& at) {
    if (w + kPad > size_ || h + kPad > size_) return false;
    if (shelfX_ + w + kPad > size_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kPad > size_) return false;
    at = {shelfX_ + kPad, shelfY_ + kPad};
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h + kPad);
    return true;
}

const CachedGlyph* GlyphCache::Get(char32_t codepoint, int pixelSize) {
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    CachedGlyph g;
    g.id = fonts_.Find(codepoint);
    GlyphBitmap bm;
    if (!fonts_.Render(g.id, pixelSize, bm)) bm = {};
    glm::ivec2 at(0);
    // Glyphs without pixels, such as a space, take no room but are cached for their advance.
    if (bm.width > 0 && bm.height > 0) {
        if (!Place(bm.width, bm.height, at)) return nullptr;
        for (int y = 0; y < bm.height; ++y) {
            std::memcpy(&pixels_[static_cast<std::size_t>((at.y + y) * size_ + at.x)], &bm.coverage[static_cast<std::size_t>(y * bm.width)],
                        static_cast<std::size_t>(bm.width));
        }
        // An empty range is replaced, not merged: its begin of 0 would pull in all rows above.
        dirtyBegin_ = dirty() ? std::min(dirtyBegin_, at.y) : at.y;
        dirtyEnd_ = std::max(dirtyEnd_, at.y + bm.height);
    }
    const float inv = 1.0f / static_cast<float>(size_);
    g.uvMin = glm::vec2(at) * inv;
    g.uvMax = glm::vec2(at + glm::ivec2(bm.width, bm.height)) * inv;
    g.size = {bm.width, bm.height};
    g.bearing = {bm.left, bm.top};
    g.advance = bm.advance;
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
