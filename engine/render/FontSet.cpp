/*
 * Finds fonts through fontconfig, opens them with FreeType, and turns characters into glyph ids,
 * bitmaps and metrics. LoadSystemFonts fills the face list in order of preference, and Find
 * returns a position in that list, so reordering it would break glyph ids already handed out. The
 * pixel size is state on the shared face, so Render, Kerning and Metrics each set it again before
 * reading anything.
 */
#include "engine/render/FontSet.h"

#include "engine/core/Log.h"

#include <fmt/ranges.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine {

namespace {

struct FontFile {
    std::string path;
    int index = 0;
};

// Asks fontconfig for the best face for `pattern` that really holds `probe` (fontconfig happily
// returns a Latin face for a Chinese request on a machine without CJK fonts).
std::optional<FontFile> Match(const char* pattern, char32_t probe) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return std::nullopt;
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, probe);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    // Both substitutions must come before FcFontMatch, which expects a pattern with the
    // configuration rules and defaults filled in.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::optional<FontFile> out;
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, probe)) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The path points into the match, so it is copied into a string before the match is
        // destroyed below.
        out = FontFile{reinterpret_cast<const char*>(file), index};
    }
    if (match) FcPatternDestroy(match);
    // The pattern holds its own reference to the set, so this drops only ours. The matched file
    // name and character set belong to the match and are not freed separately.
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return out;
}

}  // namespace

FontSet::FontSet() {
    if (FT_Init_FreeType(&library_) != 0) {
        // A null library marks the failed start: AddFace then refuses every file and the
        // destructor skips the shutdown.
        library_ = nullptr;
        Log::Error("FreeType could not start; UI text will not be drawn");
    }
}

FontSet::~FontSet() {
    // Faces go first, because closing the library also destroys the faces still open in it.
    for (FT_Face f : faces_) FT_Done_Face(f);
    if (library_) FT_Done_FreeType(library_);
}

bool FontSet::AddFace(const std::string& file, int index) {
    if (!library_) return false;
    // A face already open counts as success, so both requests in LoadSystemFonts may match the
    // same font without loading it twice.
    if (std::find(files_.begin(), files_.end(), file + "#" + std::to_string(index)) != files_.end()) return true;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) {
        Log::Warning("Font '{}' (face {}) could not be opened", file, index);
        return false;
    }
    // Makes the lookup in Find take Unicode code points.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    faces_.push_back(face);
    files_.push_back(file + "#" + std::to_string(index));
    return true;
}

bool FontSet::LoadSystemFonts() {
    if (!FcInit()) Log::Warning("fontconfig did not initialise; looking for fonts anyway");
    if (auto latin = Match("sans-serif:weight=bold", U'A')) AddFace(latin->path, latin->index);
    if (auto cjk = Match("sans-serif:lang=zh-cn", U'关')) {
        AddFace(cjk->path, cjk->index);
    } else {
        Log::Error("No installed font covers Chinese text (install fonts-wqy-microhei or fonts-noto-cjk); such labels show boxes");
    }
    if (faces_.empty()) {
        Log::Error("No usable font was found; UI text will not be drawn");
        return false;
    }
    Log::Info("UI fonts: {}", fmt::join(files_, ", "));
    return true;
}

GlyphId FontSet::Find(char32_t codepoint) const {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        // The first face holding the character wins; index 0 means this face lacks it.
        if (FT_UInt g = FT_Get_Char_Index(faces_[i], codepoint); g != 0) return {static_cast<int>(i), g};
    }
    // Falls back to the first face's missing box. With no faces loaded, Render rejects this id by
    // its range check.
    return {0, 0};
}

bool FontSet::SetSize(FT_Face face, int pixelSize) const {
    // Width 0 tells FreeType to use the height for both.
    return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(pixelSize, 1))) == 0;
}

bool FontSet::Render(GlyphId glyph, int pixelSize, GlyphBitmap& out) const {
    if (glyph.face < 0 || static_cast<std::size_t>(glyph.face) >= faces_.size()) return false;
    FT_Face face = faces_[static_cast<std::size_t>(glyph.face)];
    if (!SetSize(face, pixelSize) || FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // FreeType gives 26.6 fixed point, 64 units to a pixel, so 640 means 10 pixels.
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    out.coverage.assign(static_cast<std::size_t>(out.width * out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // Pitch is the byte distance between rows and can exceed the width, so rows are copied one
        // at a time into a tightly packed buffer. An empty glyph such as a space copies nothing
        // but keeps its advance.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(y * out.width), row, static_cast<std::size_t>(out.width));
    }
    return true;
}

float FontSet::Kerning(GlyphId left, GlyphId right, int pixelSize) const {
    // Kerning tables cover pairs within one face, so a pair split across fonts gets none.
    if (left.face != right.face || left.index == 0 || right.index == 0) return 0.0f;
    FT_Face face = faces_[static_cast<std::size_t>(left.face)];
    if (!FT_HAS_KERNING(face) || !SetSize(face, pixelSize)) return 0.0f;
    FT_Vector k{};
    if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) / 64.0f;
}

LineMetrics FontSet::Metrics(int pixelSize) const {
    LineMetrics m;
    // Without a usable face, layout still gets plausible numbers: size 20 yields 16, 4 and 24.
    if (faces_.empty() || !SetSize(faces_[0], pixelSize)) {
        m.ascender = static_cast<float>(pixelSize) * 0.8f;
        m.descender = static_cast<float>(pixelSize) * 0.2f;
        m.lineHeight = static_cast<float>(pixelSize) * 1.2f;
        return m;
    }
    const FT_Size_Metrics& s = faces_[0]->size->metrics;
    m.ascender = static_cast<float>(s.ascender) / 64.0f;
    // FreeType's descender is negative below the baseline; LineMetrics stores it positive, so -320
    // becomes 5.
    m.descender = -static_cast<float>(s.descender) / 64.0f;
    m.lineHeight = static_cast<float>(s.height) / 64.0f;
    return m;
}

}  // namespace engine
