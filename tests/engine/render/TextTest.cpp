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

// The fonts are loaded once per test suite, while each test builds its own GlyphCache over them,
// so no atlas state passes from one test to the next. Alignment and Wrapping inherit the static
// set-up and tear-down and run them again for their own suites; each suite deletes its set before
// the next one loads.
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
    // The box comes back as (min x, min y, max x, max y), so z is the right edge and w the bottom
    // one. An empty list leaves the inverted start values, 1e9 and -1e9, which no caller can use
    // as an extent.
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
    // This pointer is compared again after the 60-pixel glyph has been added, so an entry must
    // keep its address while the cache takes in others.
    const auto* small = cache.Get(U'关', 20);
    const auto* big = cache.Get(U'关', 60);
    ASSERT_TRUE(small && big);
    // 60 / 20 is 3, but bitmap heights are whole pixels: 18 against 55 already gives 3.06, hence
    // the wide tolerance.
    EXPECT_NEAR(static_cast<float>(big->size.y) / static_cast<float>(small->size.y), 3.0f, 0.35f);
    EXPECT_EQ(cache.Get(U'关', 20), small) << "cached, not rasterised again";
    // The glyph's pixels really landed in the atlas.
    int inked = 0;
    const int n = cache.atlasSize();
    // uvMin is a fraction of the atlas side, so multiplying by the side gives the texel of the
    // glyph's first corner. The loop below then reads rows of n pixels each from there.
    const glm::ivec2 at(big->uvMin * static_cast<float>(n));
    for (int y = 0; y < big->size.y; ++y)
        for (int x = 0; x < big->size.x; ++x) inked += cache.pixels()[static_cast<std::size_t>((at.y + y) * n + at.x + x)] > 128;
    // A tenth of the box well above half coverage is enough to tell strokes from an empty or
    // barely touched area, whatever font was found.
    EXPECT_GT(inked, big->size.x * big->size.y / 10);
}

struct AlignCase {
    const char* name;
    TextAlign align;
    int h, v;  // 0 start, 1 middle, 2 end
};

// TextTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Alignment : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, PutsTheTextWhereItsAlignmentSays) {
    engine::GlyphCache cache(*fonts);
    std::vector<GlyphQuad> quads;
    const glm::vec2 min(100, 100), max(500, 300);
    ASSERT_TRUE(TextLayout::Layout(cache, "Hello 关卡", 40.0f, GetParam().align, min, max, quads));
    ASSERT_EQ(quads.size(), 7u) << "one quad per visible glyph, none for the space";
    const glm::vec4 e = Extent(quads);
    const float left = e.x - min.x, right = max.x - e.z, top = e.y - min.y, bottom = max.y - e.w;
    const float slack = 12.0f;  // glyph side bearings and the line's leading
    switch (GetParam().h) {
        case 0: EXPECT_NEAR(left, 0.0f, slack); break;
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
    // The same letters are on two lines here, so the height doubles while the width is that of the
    // widest line, a single "AB". A break at the space in the first text would make the two
    // heights equal.
    const glm::vec2 two = TextLayout::Measure(cache, "AB\nAB", 30.0f);
    EXPECT_NEAR(two.y, 2.0f * one.y, 0.5f);
    EXPECT_LT(two.x, one.x);
}

struct WrapCase {
    const char* name;
    const char* text;
    glm::vec2 box;
    bool shrinks;  // the wrapped lines are too tall at the given size
};

class Wrapping : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

// A wrapping label keeps every glyph inside its rectangle: long sentences break at spaces, text
// without spaces breaks between characters, and a block still too tall is drawn smaller.
TEST_P(Wrapping, KeepsTheTextInsideItsRectangle) {
    engine::GlyphCache cache(*fonts);
    // max is built from min in the same declaration, which works because declarators are
    // initialised from left to right.
    const glm::vec2 min(50, 40), max = min + GetParam().box;
    const float size = 22.0f;
    std::vector<GlyphQuad> plain, wrapped;
    ASSERT_TRUE(TextLayout::Layout(cache, GetParam().text, size, TextAlign::MiddleCenter, min, max, plain));
    // The last argument turns wrapping on; everything else matches the plain call, so differences
    // between the two lists come from wrapping alone.
    ASSERT_TRUE(TextLayout::Layout(cache, GetParam().text, size, TextAlign::MiddleCenter, min, max, wrapped, true));
    const glm::vec4 p = Extent(plain), w = Extent(wrapped);
    EXPECT_GT(p.z - p.x, max.x - min.x) << "the fixture must overflow without wrapping";
    const float bearing = 2.0f;  // a glyph's ink may start a pixel or two outside its pen box
    EXPECT_GE(w.x, min.x - bearing);
    EXPECT_LE(w.z, max.x + bearing);
    EXPECT_GE(w.y, min.y - bearing);
    EXPECT_LE(w.w, max.y + bearing);
    // Spaces make no quads, so one swallowed at a line break does not change the count, but a
    // dropped letter does.
    EXPECT_EQ(wrapped.size(), plain.size()) << "no visible glyph is lost at a break";
    const float plainHeight = Extent(plain).w - Extent(plain).y;
    // The plain layout is a single line, so its ink height serves as the unit; a second line adds
    // a full line advance and takes the block past one and a half.
    EXPECT_GT(w.w - w.y, plainHeight * 1.5f) << "more than one line";
    // Shrinking shows in the glyphs' size: compare the tallest quad of each layout.
    float tallPlain = 0.0f, tallWrapped = 0.0f;
    for (const auto& q : plain) tallPlain = std::max(tallPlain, q.max.y - q.min.y);
    for (const auto& q : wrapped) tallWrapped = std::max(tallWrapped, q.max.y - q.min.y);
    if (GetParam().shrinks) {
        // The tallest glyph must lose at least a twentieth, more than rounding to whole pixels
        // would explain on its own at this size. The other cases must stay within one pixel, so a
        // block that fits is not shrunk needlessly.
        EXPECT_LT(tallWrapped, tallPlain * 0.95f);
    } else {
        EXPECT_NEAR(tallWrapped, tallPlain, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Wrapping,
    ::testing::Values(WrapCase{"SentenceInAWideBox", "The fourth car corners like it is on rails. Try it today.", {540, 200}, false},
                      WrapCase{"ChineseWithoutSpaces", "第四辆车转弯像在轨道上一样稳定今天就试试吧", {160, 200}, false},
                      WrapCase{"TooTallShrinks", "Save up for the top car and beat every three-star time.", {230, 60}, true},
                      WrapCase{"OneWordWiderThanTheBox", "Unbelievablyfastcornering car", {150, 200}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, AFullAtlasIsReportedAndStartsAfreshOnReset) {
    engine::GlyphCache cache(*fonts, 128);
    int placed = 0;
    const engine::CachedGlyph* g = nullptr;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        // g ends up null only if the loop broke off early. Had all 26 letters fitted, it would
        // still point at Z and the assertion below would fail.
        g = cache.Get(c, 60);
        if (!g) break;
        ++placed;
    }
    ASSERT_EQ(g, nullptr) << "26 big glyphs cannot fit in 128x128";
    EXPECT_GT(placed, 0);
    cache.Reset();
    EXPECT_EQ(cache.glyphCount(), 0u);
    // Z was not placed before the reset, since the loop stopped at it or earlier, so this has to
    // rasterise into the emptied atlas and cannot be a leftover entry.
    EXPECT_NE(cache.Get(U'Z', 60), nullptr);
}

TEST_F(TextTest, BrokenUtf8DrawsReplacementCharactersInsteadOfFailing) {
    // Neither 0xFF nor 0xFE can occur in UTF-8. At least four characters are asked for, so both
    // one replacement for the pair (4) and one for each byte (5) pass, while the valid text on
    // either side must survive.
    const std::u32string text = TextLayout::Decode("ok\xff\xfe关");
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.front(), U'o');
    EXPECT_EQ(text.back(), U'关');
    EXPECT_NE(text.find(U'\uFFFD'), std::u32string::npos);
}

}  // namespace
