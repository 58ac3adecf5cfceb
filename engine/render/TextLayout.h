// TextLayout: turns a UTF-8 label into positioned glyph quads inside its rectangle, following
// the label's alignment. Lines break at '\n', and, for a label that wraps, where a line would run
// past the rectangle's right edge; a wrapped label too tall for its rectangle is drawn smaller
// (down to kSmallestFit of its size). Pen positions are snapped to whole pixels so glyphs land on
// the pixel grid they were rasterised for.
#pragma once

#include "engine/render/GlyphCache.h"
#include "engine/ui/UiStyle.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace engine {

struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

class TextLayout {
public:
    // The largest pixel size glyphs are rasterised at; bigger text scales those up.
    static constexpr int kMaxRasterSize = 200;
    // A wrapped label that does not fit shrinks by kShrinkStep at a time, to no less than
    // kSmallestFit of its font size.
    static constexpr float kShrinkStep = 0.9f;
    static constexpr float kSmallestFit = 0.5f;

    // False when the glyph atlas filled up part way (the quads so far are kept).
    static bool Layout(GlyphCache& cache, std::string_view utf8, float fontSize, TextAlign align, const glm::vec2& min,
                       const glm::vec2& max, std::vector<GlyphQuad>& out, bool wrap = false);
    // Width and height of the laid-out block.
    static glm::vec2 Measure(GlyphCache& cache, std::string_view utf8, float fontSize);
    static std::u32string Decode(std::string_view utf8);
};

}  // namespace engine
