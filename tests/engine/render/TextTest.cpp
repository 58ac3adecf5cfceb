// Text without GL: the system fonts cover Latin and Chinese, glyphs are rasterised at the size
// they are shown at, labels sit where their alignment puts them, and a full atlas is reported
// instead of overwriting glyphs in use.
#include "engine/render/FontSet.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using engine::GlyphQuad;
using engine::TextAlign;
using engine::TextLayout;

// The fonts are static and loaded once per suite, since loading them for each test would be
// wasteful. Alignment derives from this class and is a suite of its own, so it loads and frees
// them again; clearing the pointer after delete keeps a stale one from being left between suites.
// Each test makes its own GlyphCache, so atlas contents are never shared.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = new engine::FontSet();
        fonts->LoadSystemFonts();
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    // Packs the smallest corner into x and y and the largest into z and w. With no quads it
    // returns the inside-out start values, so callers check the count first.
    static glm::vec4 Extent(const std::vector<GlyphQuad>& quads) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return {lo, hi};
    }
    static engine::FontSet* fonts;
};
engine::FontSet* TextTest::fonts = nullptr;

TEST_F(TextTest, TheUiFontsCoverLatinAndChinese) {
    ASSERT_GE(fonts->faceCount(), 1u);
    for (char32_t c : {U'A', U'g', U'7', U'关', U'卡', U'换'}) {
        EXPECT_TRUE(fonts->HasGlyph(c)) << "no installed font has U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheSizeTheyAreShownAt) {
    engine::GlyphCache cache(*fonts);
    const auto* small = cache.Get(U'关', 20);
    // The first pointer is still used after this call, so adding a glyph must not move those
    // already cached.
    const auto* big = cache.Get(U'关', 60);
    ASSERT_TRUE(small && big);
    // 60 over 20 is 3. Glyph sizes are whole pixels, so rounding shifts the ratio a little: 19 and
    // 56 pixels give 2.95.
    EXPECT_NEAR(static_cast<float>(big->size.y) / static_cast<float>(small->size.y), 3.0f, 0.35f);
    EXPECT_EQ(cache.Get(U'关', 20), small) << "cached, not rasterised again";
    // The glyph's pixels really landed in the atlas.
    int inked = 0;
    const int n = cache.atlasSize();
    // UVs are fractions of the atlas, so multiplying by its side length gives the pixel of the
    // glyph's top row and left column.
    const glm::ivec2 at(big->uvMin * static_cast<float>(n));
    for (int y = 0; y < big->size.y; ++y)
        for (int x = 0; x < big->size.x; ++x) inked += cache.pixels()[static_cast<std::size_t>((at.y + y) * n + at.x + x)] > 128;
    // At least a tenth of the glyph's box must be more than half covered; a blank or misplaced
    // glyph would stay near zero.
    EXPECT_GT(inked, big->size.x * big->size.y / 10);
}

struct AlignCase {
    const char* name;
    TextAlign align;
    int h, v;  // 0 start, 1 middle, 2 end
};

class Alignment : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, PutsTheTextWhereItsAlignmentSays) {
    engine::GlyphCache cache(*fonts);
    std::vector<GlyphQuad> quads;
    // A box of 400 x 200 pixels with y growing downwards, so the top gap is measured from min.y
    // and the bottom gap from max.y.
    const glm::vec2 min(100, 100), max(500, 300);
    ASSERT_TRUE(TextLayout::Layout(cache, "Hello 关卡", 40.0f, GetParam().align, min, max, quads));
    ASSERT_EQ(quads.size(), 7u) << "one quad per visible glyph, none for the space";
    const glm::vec4 e = Extent(quads);
    const float left = e.x - min.x, right = max.x - e.z, top = e.y - min.y, bottom = max.y - e.w;
    const float slack = 12.0f;  // glyph side bearings and the line's leading
    switch (GetParam().h) {
        case 0: EXPECT_NEAR(left, 0.0f, slack); break;
        // Centred text leaves equal gaps on both sides, so the test needs no knowledge of the
        // text's width.
        case 1: EXPECT_NEAR(left, right, slack); break;
        default: EXPECT_NEAR(right, 0.0f, slack);
    }
    switch (GetParam().v) {
        case 0: EXPECT_NEAR(top, 0.0f, slack); break;
        case 1: EXPECT_NEAR(top, bottom, slack); break;
        default: EXPECT_NEAR(bottom, 0.0f, slack);
    }
    for (const auto& q : quads) EXPECT_EQ(q.min.x, std::round(q.min.x)) << "glyphs sit on whole pixels";
}

// UpperRight, MiddleLeft and LowerCenter use different positions on the two axes, so mixing up
// horizontal and vertical would fail.
INSTANTIATE_TEST_SUITE_P(All, Alignment,
                         ::testing::Values(AlignCase{"UpperLeft", TextAlign::UpperLeft, 0, 0},
                                           AlignCase{"MiddleCenter", TextAlign::MiddleCenter, 1, 1},
                                           AlignCase{"LowerRight", TextAlign::LowerRight, 2, 2},
                                           AlignCase{"UpperRight", TextAlign::UpperRight, 2, 0},
                                           AlignCase{"MiddleLeft", TextAlign::MiddleLeft, 0, 1},
                                           AlignCase{"LowerCenter", TextAlign::LowerCenter, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, LinesBreakAtNewlinesOnly) {
    engine::GlyphCache cache(*fonts);
    const glm::vec2 one = TextLayout::Measure(cache, "AB AB", 30.0f);
    const glm::vec2 two = TextLayout::Measure(cache, "AB\nAB", 30.0f);
    EXPECT_NEAR(two.y, 2.0f * one.y, 0.5f);
    // The width is that of the longest line, so AB on two lines is narrower than AB AB on one.
    EXPECT_LT(two.x, one.x);
}

TEST_F(TextTest, AFullAtlasIsReportedAndStartsAfreshOnReset) {
    engine::GlyphCache cache(*fonts, 128);
    int placed = 0;
    const engine::CachedGlyph* g = nullptr;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        g = cache.Get(c, 60);
        // Leaves g null for the check below. If all 26 letters fitted, g would still point to Z
        // and the check would fail.
        if (!g) break;
        ++placed;
    }
    ASSERT_EQ(g, nullptr) << "26 big glyphs cannot fit in 128x128";
    // Tells a full atlas from one that never took a glyph at all.
    EXPECT_GT(placed, 0);
    cache.Reset();
    EXPECT_EQ(cache.glyphCount(), 0u);
    // Z cannot have been stored before the reset, because the loop stopped at or before it, so
    // this glyph is newly placed.
    EXPECT_NE(cache.Get(U'Z', 60), nullptr);
}

TEST_F(TextTest, BrokenUtf8DrawsReplacementCharactersInsteadOfFailing) {
    const std::u32string text = TextLayout::Decode("ok\xff\xfe关");
    // The bytes ff and fe never occur in valid UTF-8. Four characters is the least possible: o, k,
    // one replacement for both bytes and the Chinese character; one replacement per byte gives
    // five.
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.front(), U'o');
    // Decoding must pick up again at the next good character instead of swallowing it.
    EXPECT_EQ(text.back(), U'关');
    EXPECT_NE(text.find(U'\uFFFD'), std::u32string::npos);
}

}  // namespace
