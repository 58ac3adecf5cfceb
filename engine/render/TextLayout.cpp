/*
 * Decodes a label to code points, splits it into lines, measures each line, then walks a pen along
 * it to emit quads. Glyphs are fetched at a whole raster size and scaled to the requested font
 * size. Measure and Layout share the same decoding, splitting and width steps, so their sizes
 * agree.
 */
#include "engine/render/TextLayout.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Line {
    std::u32string_view text;
    float width = 0.0f;
};

// 14.4 rasterises at 14 and is scaled by about 1.03; 300 is capped at 200 and scaled by 1.5.
int RasterSize(float fontSize) { return std::clamp(static_cast<int>(std::lround(fontSize)), 1, TextLayout::kMaxRasterSize); }

// Advance of a line in raster pixels; false if the atlas filled.
bool LineWidth(GlyphCache& cache, std::u32string_view line, int px, float& width) {
    width = 0.0f;
    GlyphId prev;
    for (char32_t c : line) {
        const CachedGlyph* g = cache.Get(c, px);
        if (!g) return false;
        // Layout advances its pen by the same kerning plus advance; if the two differed, centred
        // and right-aligned lines would drift.
        width += cache.fonts().Kerning(prev, g->id, px) + g->advance;
        prev = g->id;
    }
    return true;
}

// The lines are views into text, which must outlive them. Empty text gives one empty line and
// "a\n" gives two, so a trailing newline adds height.
std::vector<Line> SplitLines(const std::u32string& text) {
    std::vector<Line> lines;
    std::u32string_view rest(text);
    while (true) {
        const auto nl = rest.find(U'\n');
        lines.push_back({rest.substr(0, nl)});
        if (nl == std::u32string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return lines;
}

}  // namespace

std::u32string TextLayout::Decode(std::string_view utf8) {
    const std::string clean = Utf8::Sanitise(utf8);
    std::u32string out;
    out.reserve(clean.size());
    for (std::size_t i = 0; i < clean.size();) {
        const auto b = static_cast<unsigned char>(clean[i]);
        // The lead byte alone sets the length, relying on Sanitise for well-formed input. Bytes E2
        // 82 AC start at 2, become 0x82 and end as 0x20AC.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < clean.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(clean[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        // Dropping carriage returns makes "\r\n" break a line just as "\n" does.
        if (cp != U'\r') out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

glm::vec2 TextLayout::Measure(GlyphCache& cache, std::string_view utf8, float fontSize) {
    const int px = RasterSize(fontSize);
    const float scale = fontSize / static_cast<float>(px);
    const std::u32string text = Decode(utf8);
    const auto lines = SplitLines(text);
    float widest = 0.0f;
    for (const Line& l : lines) {
        float w = 0.0f;
        LineWidth(cache, l.text, px, w);
        widest = std::max(widest, w);
    }
    return {widest * scale, cache.fonts().Metrics(px).lineHeight * scale * static_cast<float>(lines.size())};
}

bool TextLayout::Layout(GlyphCache& cache, std::string_view utf8, float fontSize, TextAlign align, const glm::vec2& min,
                        const glm::vec2& max, std::vector<GlyphQuad>& out) {
    // Written as a negation so NaN is caught too. Drawing nothing is not a full atlas, hence true.
    if (!(fontSize > 0.0f)) return true;
    const int px = RasterSize(fontSize);
    const float scale = fontSize / static_cast<float>(px);
    const std::u32string text = Decode(utf8);
    std::vector<Line> lines = SplitLines(text);
    for (Line& l : lines) {
        // Measuring comes first, so a glyph that fails here ends the call before a quad is added.
        if (!LineWidth(cache, l.text, px, l.width)) return false;
        l.width *= scale;
    }
    const LineMetrics m = cache.fonts().Metrics(px);
    const float lineH = m.lineHeight * scale;
    const float blockH = lineH * static_cast<float>(lines.size());
    const int vpart = VerticalPart(align), hpart = HorizontalPart(align);
    // Y grows downward. Two lines of height 20 in a box from 100 to 200 start at 130 when centred.
    float top = vpart == 0 ? min.y : vpart == 1 ? (min.y + max.y - blockH) * 0.5f : max.y - blockH;
    // Centre the glyph box (ascender + descender) inside each line's height.
    const float baselineInLine = (lineH - (m.ascender + m.descender) * scale) * 0.5f + m.ascender * scale;
    for (const Line& l : lines) {
        float pen = hpart == 0 ? min.x : hpart == 1 ? (min.x + max.x - l.width) * 0.5f : max.x - l.width;
        pen = std::round(pen);
        const float baseline = std::round(top + baselineInLine);
        GlyphId prev;
        for (char32_t c : l.text) {
            const CachedGlyph* g = cache.Get(c, px);
            if (!g) return false;
            pen += cache.fonts().Kerning(prev, g->id, px) * scale;
            // A blank glyph such as a space yields no quad but still moves the pen.
            if (g->size.x > 0 && g->size.y > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded; the pen keeps its fraction. Advances of 7.4
                // land at 0, 7 and 15, so rounding errors do not add up.
                q.min = {std::round(pen) + static_cast<float>(g->bearing.x) * scale, baseline - static_cast<float>(g->bearing.y) * scale};
                q.max = q.min + glm::vec2(g->size) * scale;
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                out.push_back(q);
            }
            pen += g->advance * scale;
            prev = g->id;
        }
        top += lineH;
    }
    return true;
}

}  // namespace engine
