// UiRenderer: draws the UI draw list over the 3D picture in one pass: images (tint, partial
// fills, sprite textures or built-in shapes) and text from the glyph atlas. Quads are batched
// into as few draw calls as the sprite textures and clip rectangles allow; fills and shapes are
// worked out per pixel in the shader so they cost no extra geometry, clip rectangles by the
// scissor.
#pragma once

#include "engine/render/FontSet.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiDrawList.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class UiRenderer {
public:
    bool Init();
    void Release();
    // Draws items [first, end) into the bound framebuffer of `width` x `height` pixels; returns
    // the draw calls used.
    int Draw(const std::vector<UiDrawItem>& items, int width, int height, std::size_t first = 0);
    // The last item that covers the whole screen in one opaque plain colour (a loading screen's
    // or a menu's backdrop), or -1: what lies under it, the 3D picture included, never shows,
    // so the frame is cleared to its colour and drawn from the item after it.
    int CoveringItem(const std::vector<UiDrawItem>& items, int width, int height);
    // Waits for the system fonts the first time (they are found beside the rest of start-up).
    GlyphCache* glyphs();
    // Variant for a kind (0 shape, 1 sprite, 2 text) and fill, for warming up.
    GlProgram& program(int kind, bool fill) { return programs_[kind][fill ? 1 : 0]; }
    GlProgram& anyKindProgram() { return any_; }

private:
    struct Vertex {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;
        glm::vec4 fill;
        glm::vec4 shape;
    };
    struct QuadStyle {
        glm::vec4 color;
        glm::vec4 fill;
        glm::vec4 shape;
        float rotation;  // degrees, clockwise on screen
        glm::vec2 pivot;
    };

    // A label's quads as last laid out, and what they were laid out from.
    struct LaidOutText {
        std::string text;
        float fontSize = 0.0f;
        TextAlign align = TextAlign::UpperLeft;
        bool wrap = false;
        glm::vec2 min{0.0f}, max{0.0f};
        int atlasResets = -1;
        std::uint64_t frame = 0;  // last drawn
        std::vector<GlyphQuad> quads;
    };

    void DrawImage(const UiDrawItem& item, const QuadStyle& style);
    void DrawText(const UiDrawItem& item, QuadStyle style);
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const QuadStyle& s);
    void Flush();
    // Switches to the program variant for a kind (0 shape, 1 sprite, 2 text) and fill.
    void UseProgram(int kind, bool fill);
    void WaitForFonts();

    // Readies one unfilled variant a frame (its draw-time code) while the first frames use any_.
    void WarmNextVariant();

    // Whether the list has a sprite texture, which only any_ draws.
    bool NeedsSprites(std::span<const UiDrawItem> items);
    // Sets the scissor to the item's clip rectangle (or none), drawing what is queued first when
    // it changes; false when the rectangle keeps no pixel.
    bool ClipTo(const UiDrawItem& item, int height);

    GlProgram programs_[3][2];
    GlProgram any_;          // every kind, no fill: the first frames draw with this one program
    GlProgram lean_;         // shapes and text only: a first frame without sprites
    GlProgram* first_ = nullptr;  // this frame's stand-in for variants not readied yet
    int variantsReady_ = 0;  // unfilled variants readied so far, in kWarmOrder
    glm::vec2 screen_{1.0f};
    std::optional<glm::ivec4> scissor_;  // the clip rectangle in force (GL's x, y, width, height)
    GlProgram* current_ = nullptr;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint atlasTexture_ = 0;
    GLuint boundSprite_ = 0;
    GLuint whiteTexture_ = 0;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::future<void> fontsLoading_;
    SpriteLibrary sprites_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<GlyphQuad> glyphQuads_;
    std::unordered_map<const GameObject*, LaidOutText> laidOut_;  // by the label's object
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
