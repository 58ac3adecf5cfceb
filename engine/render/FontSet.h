// FontSet: the typefaces UI text is drawn with, found through fontconfig and opened with
// FreeType. The first face is the Latin UI face; later faces are fallbacks picked for the scripts
// the game shows (Chinese level names such as "关卡"), used for any character the first lacks.
// Headless-safe: nothing here touches GL.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine {

struct GlyphId {
    int face = 0;
    std::uint32_t index = 0;  // 0 = the face's "missing" box
};

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // bitmap offset from the pen position, pixels right
    int top = 0;   // bitmap offset from the baseline, pixels up
    float advance = 0.0f;
    std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
};

struct LineMetrics {
    float ascender = 0.0f;   // pixels above the baseline
    float descender = 0.0f;  // pixels below the baseline (positive)
    float lineHeight = 0.0f;
};

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Looks up the UI face and a Chinese fallback; logs what it found. False when no face at all
    // could be opened (text then draws nothing rather than crashing).
    bool LoadSystemFonts();
    bool AddFace(const std::string& file, int index);

    GlyphId Find(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return Find(codepoint).index != 0; }
    bool Render(GlyphId glyph, int pixelSize, GlyphBitmap& out) const;
    float Kerning(GlyphId left, GlyphId right, int pixelSize) const;
    LineMetrics Metrics(int pixelSize) const;

    std::size_t faceCount() const { return faces_.size(); }
    const std::vector<std::string>& faceFiles() const { return files_; }

private:
    bool SetSize(FT_Face face, int pixelSize) const;

    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
    std::vector<std::string> files_;
};

}  // namespace engine
