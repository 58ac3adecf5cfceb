/*
 * Decodes a label to code points, cuts it into lines, measures them and places one quad per
 * visible glyph. Line breaking and measuring work in raster pixels at a whole font size, and a
 * scale factor then brings the results to the requested size. The lines are views into the decoded
 * string, so that string has to outlive them. A null glyph from the cache means its atlas is full:
 * Layout then stops and returns false, while Measure goes on with the width reached so far.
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

// Callers divide the wanted size by this result to get their scale: 14.4 is rasterised at 14 and
// scaled by about 1.03, while 300 is held at 200 and scaled by 1.5.
int RasterSize(float fontSize) { return std::clamp(static_cast<int>(std::lround(fontSize)), 1, TextLayout::kMaxRasterSize); }

// Advance of a line in raster pixels; false if the atlas filled.
bool LineWidth(GlyphCache& cache, std::u32string_view line, int px, float& width) {
    width = 0.0f;
    GlyphId prev;
    for (char32_t c : line) {
        const CachedGlyph* g = cache.Get(c, px);
        if (!g) return false;
        width += cache.fonts().Kerning(prev, g->id, px) + g->advance;
        prev = g->id;
    }
    return true;
}

// There is at least one line in the result, as empty text yields one empty line. A trailing
// newline adds an empty last line, which counts towards the block's height.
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

// Breaks each line wider than maxWidth (raster pixels) at its last space that fits, or between
// two characters when a word alone is too wide (text without spaces, such as Chinese). The space
// a line breaks at is dropped. False if the atlas filled.
bool WrapLines(GlyphCache& cache, std::vector<Line>& lines, int px, float maxWidth) {
    std::vector<Line> out;
    for (const Line& line : lines) {
        std::u32string_view rest = line.text;
        float width = 0.0f;
        std::size_t i = 0, space = std::u32string_view::npos;
        GlyphId prev;
        while (i < rest.size()) {
            const CachedGlyph* g = cache.Get(rest[i], px);
            if (!g) return false;
            width += cache.fonts().Kerning(prev, g->id, px) + g->advance;
            prev = g->id;
            // A space never forces a break, it only marks a place for one. With glyphs 10 wide and
            // a limit of 50, "abc defg" overflows at "e", so "abc" is pushed and the scan starts
            // again at "defg".
            if (rest[i] == U' ') {
                space = i;
            } else if (width > maxWidth && i > 0) {
                // The i > 0 test above leaves at least one character on each line, so a box
                // narrower than a single glyph still makes progress.
                const bool atSpace = space != std::u32string_view::npos;
                out.push_back({rest.substr(0, atSpace ? space : i)});
                rest.remove_prefix(atSpace ? space + 1 : i);
                width = 0.0f;
                i = 0;
                space = std::u32string_view::npos;
                prev = GlyphId();
                continue;
            }
            ++i;
        }
        out.push_back({rest});
    }
    // Widths are measured afresh because the running width also counted the characters that moved
    // to the next line.
    for (Line& l : out) {
        if (!LineWidth(cache, l.text, px, l.width)) return false;
    }
    lines = std::move(out);
    return true;
}

}  // namespace

std::u32string TextLayout::Decode(std::string_view utf8) {
    const std::string clean = Utf8::Sanitise(utf8);
    std::u32string out;
    out.reserve(clean.size());
    for (std::size_t i = 0; i < clean.size();) {
        const auto b = static_cast<unsigned char>(clean[i]);
        // The lead byte gives the sequence length, and each following byte adds six bits: C3 A9
        // becomes 3, then 3 * 64 + 0x29 = 0xE9.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < clean.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(clean[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        // Dropping '\r' makes a "\r\n" pair break the line once and leaves no stray glyph.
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
                        const glm::vec2& max, std::vector<GlyphQuad>& out, bool wrap) {
    // Written as a negated test so that NaN is turned away along with zero and negative sizes;
    // having nothing to draw counts as success.
    if (!(fontSize > 0.0f)) return true;
    const std::u32string text = Decode(utf8);
    const glm::vec2 box = max - min;
    int px = 0;
    float scale = 1.0f, lineH = 0.0f, blockH = 0.0f;
    LineMetrics m;
    std::vector<Line> lines;
    // A wrapped label that is still too tall (or has a word too wide) for its box is tried again
    // a step smaller, down to a fraction of its size; below that it overflows rather than vanish.
    for (float size = fontSize;; size *= kShrinkStep) {
        px = RasterSize(size);
        scale = size / static_cast<float>(px);
        lines = SplitLines(text);
        if (wrap && box.x > 0.0f) {
            if (!WrapLines(cache, lines, px, box.x / scale)) return false;
        } else {
            for (Line& l : lines) {
                if (!LineWidth(cache, l.text, px, l.width)) return false;
            }
        }
        float widest = 0.0f;
        for (Line& l : lines) {
            l.width *= scale;
            widest = std::max(widest, l.width);
        }
        m = cache.fonts().Metrics(px);
        lineH = m.lineHeight * scale;
        blockH = lineH * static_cast<float>(lines.size());
        const bool fits = blockH <= box.y + 0.5f && widest <= box.x + 0.5f;
        // For a 40-pixel label the sizes run 40, 36, 32.4 and so on to about 21.3, where the next
        // step would fall below 20 and the loop ends.
        if (!wrap || fits || size * kShrinkStep < fontSize * kSmallestFit) break;
    }
    const int vpart = VerticalPart(align), hpart = HorizontalPart(align);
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
            if (g->size.x > 0 && g->size.y > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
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
