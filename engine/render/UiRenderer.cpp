/*
 * Draws a list of UI items back to front by collecting quads in one vertex and index array and
 * sending them in as few draw calls as the order allows. Draw sets the GL state and walks the
 * items; each passes ClipTo and then DrawImage or DrawText, which choose a program and append
 * quads through AddQuad. The queued quads share one program, sprite texture and scissor box, so
 * whoever changes one of these calls Flush first. The same holds for a reset of the glyph atlas,
 * whose texture coordinates the queued text still uses. Init must come before drawing, and the
 * fonts it starts loading are waited for by the first text.
 */
#include "engine/render/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/GlTiming.h"
#include "engine/render/ShaderSources.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <span>
#include <future>
#include <cmath>
#include <cstddef>
#include <optional>

namespace engine {

namespace {
constexpr int kAtlasSize = 1024;

// The code travels in the first component of each vertex's shape attribute. The value 2 is missing
// here because DrawText writes it for glyphs.
float ShapeKind(SpriteInfo::Shape s) {
    switch (s) {
        case SpriteInfo::Shape::Plain: return 0.0f;
        case SpriteInfo::Shape::Texture: return 1.0f;
        case SpriteInfo::Shape::Rounded: return 3.0f;
        case SpriteInfo::Shape::Circle: return 4.0f;
    }
    return 0.0f;
}

float FillCode(FillMethod m) {
    switch (m) {
        case FillMethod::None: return 0.0f;
        case FillMethod::Horizontal: return 1.0f;
        case FillMethod::Vertical: return 2.0f;
        case FillMethod::Radial360: return 3.0f;
    }
    return 0.0f;
}

// The unfilled variants in the order they are readied after the first frame (shapes, text,
// sprites: the loading screen and menus draw them in about that order of need).
constexpr int kWarmOrder[3] = {0, 2, 1};

// With two variants readied, kinds 0 and 2 pass and kind 1 does not, as the count runs along
// kWarmOrder and not along the kind numbers.
bool Ready(int kind, int readied) {
    for (int i = 0; i < readied; ++i) {
        if (kWarmOrder[i] == kind) return true;
    }
    return false;
}

// The pointer is recorded in the bound vertex array together with the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound before the call.
template <class T>
void Attrib(GLuint index, int count, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(T), reinterpret_cast<const void*>(offset));
}
}  // namespace

bool UiRenderer::Init() {
    for (int kind = 0; kind < 3; ++kind) {
        for (int fill = 0; fill < 2; ++fill) {
            const std::string defines = "#define KIND " + std::to_string(kind) + "\n#define FILL " + std::to_string(fill) + "\n";
            programs_[kind][fill].Define("ui " + std::to_string(kind) + "/" + std::to_string(fill), ShaderSources::kUiVertex,
                                         ShaderSources::kUiFragment, defines, [](GlProgram& p) {
                                             p.Set("uSprite", 0);
                                             p.Set("uAtlas", 1);
                                         });
        }
    }
    auto samplers = [](GlProgram& p) {
        p.Set("uSprite", 0);
        p.Set("uAtlas", 1);
    };
    any_.Define("ui any", ShaderSources::kUiVertex, ShaderSources::kUiFragment, "#define KIND 3\n#define FILL 0\n", samplers);
    lean_.Define("ui shapes and text", ShaderSources::kUiVertex, ShaderSources::kUiFragment, "#define KIND 4\n#define FILL 0\n", samplers);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding belongs to the vertex array, so it is made while that array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    Attrib<Vertex>(0, 2, offsetof(Vertex, pos));
    Attrib<Vertex>(1, 2, offsetof(Vertex, uv));
    Attrib<Vertex>(2, 4, offsetof(Vertex, color));
    Attrib<Vertex>(3, 2, offsetof(Vertex, local));
    Attrib<Vertex>(4, 4, offsetof(Vertex, fill));
    Attrib<Vertex>(5, 4, offsetof(Vertex, shape));
    glBindVertexArray(0);

    // Finding the system fonts (fontconfig reads its caches) runs beside the rest of start-up;
    // the first text drawn waits for it.
    fonts_ = std::make_unique<FontSet>();
    // The task works through a raw pointer to the font set, so fonts_ must stay alive and
    // untouched until WaitForFonts has collected the result.
    fontsLoading_ = std::async(std::launch::async, [fonts = fonts_.get()] { fonts->LoadSystemFonts(); });
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Only storage is reserved here; Flush uploads the rows that glyphs have been written to.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // A single texel is already a complete mipmap chain, so this texture works with the default
    // filter and needs no parameters.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return true;
}

void UiRenderer::Release() {
    any_.Release();
    lean_.Release();
    first_ = nullptr;
    variantsReady_ = 0;
    for (auto& row : programs_) {
        for (GlProgram& p : row) p.Release();
    }
    current_ = nullptr;
    sprites_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    vao_ = vbo_ = ibo_ = atlasTexture_ = whiteTexture_ = 0;
    // The loading task has to end before its font set is destroyed. The glyph cache goes first
    // because it was built on that font set.
    WaitForFonts();
    glyphs_.reset();
    fonts_.reset();
}

// Taking the result leaves the future invalid, so later calls return at once and the glyph cache
// is built once per Init. Before Init there is nothing to wait for and glyphs() gives null.
void UiRenderer::WaitForFonts() {
    if (!fontsLoading_.valid()) return;
    fontsLoading_.get();
    glyphs_ = std::make_unique<GlyphCache>(*fonts_, kAtlasSize);
}

GlyphCache* UiRenderer::glyphs() {
    WaitForFonts();
    return glyphs_.get();
}

// Finds the last item that hides everything drawn before it: an opaque, unrotated, fully filled
// plain quad over the whole screen. The index can serve as Draw's `first`, but -1 has to be turned
// into 0 for that, since as an unsigned value it lies past the end of the list and Draw would show
// nothing.
int UiRenderer::CoveringItem(const std::vector<UiDrawItem>& items, int width, int height) {
    for (std::size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        if (item.kind != UiDrawItem::Kind::Image || item.color.a < 1.0f || item.rotationDegrees != 0.0f) continue;
        if (item.fillMethod != FillMethod::None && item.fillAmount < 1.0f) continue;
        if (item.min.x > 0.0f || item.min.y > 0.0f || item.max.x < static_cast<float>(width) || item.max.y < static_cast<float>(height)) continue;
        if (item.clip && (item.clipMin.x > 0.0f || item.clipMin.y > 0.0f || item.clipMax.x < static_cast<float>(width) ||
                          item.clipMax.y < static_cast<float>(height))) {
            continue;
        }
        // Tested last because looking up a new name may load its file. Textures, discs and rounded
        // rectangles do not qualify, as they can leave pixels uncovered.
        if (sprites_.Resolve(item.sprite).shape == SpriteInfo::Shape::Plain) return static_cast<int>(i);
    }
    return -1;
}

int UiRenderer::Draw(const std::vector<UiDrawItem>& all, int width, int height, std::size_t first) {
    drawCalls_ = 0;
    ++frame_;
    if (!programs_[0][0].valid() || first >= all.size()) return 0;
    const std::span<const UiDrawItem> items(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: half-transparent over opaque gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    screen_ = glm::vec2(static_cast<float>(width), static_cast<float>(height));
    // Other passes may have bound their own program since the last frame, and the screen size may
    // have changed; forgetting the current one makes UseProgram bind and set uScreen again.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Unit 0 stays active from here on, because DrawImage binds sprites without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    boundSprite_ = whiteTexture_;
    glBindTexture(GL_TEXTURE_2D, boundSprite_);
    // Until every per-kind variant is readied, one program stands in for them: the smaller one
    // while no sprite needs the other (the first picture waits for its code).
    if (variantsReady_ < 3) first_ = NeedsSprites(items) ? &any_ : &lean_;
    // The remembered box and the GL state are cleared together, as ClipTo skips its GL calls when
    // the two boxes match.
    scissor_.reset();
    glDisable(GL_SCISSOR_TEST);
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0.0f) continue;
        // Text may overflow an empty rectangle; an image has nothing to show in one.
        const bool empty = item.max.x <= item.min.x || item.max.y <= item.min.y;
        if (empty && item.kind == UiDrawItem::Kind::Image) continue;
        if (!ClipTo(item, height)) continue;
        QuadStyle s;
        s.color = item.color;
        s.fill = glm::vec4(0.0f);
        s.shape = glm::vec4(0.0f);
        s.rotation = item.rotationDegrees;
        // The item's pivot is a fraction of its rectangle: (0.5, 0.5) in a rectangle from (100,
        // 50) to (300, 90) gives (200, 70).
        s.pivot = item.min + item.pivot * (item.max - item.min);
        if (item.kind == UiDrawItem::Kind::Image) {
            DrawImage(item, s);
        } else {
            DrawText(item, s);
        }
    }
    // The last batch must go out while its own scissor box is still set.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    // At most one variant is warmed per call, and before blending is switched off, so that it
    // meets the same blend state as real UI draws.
    if (frame_ > 1) WarmNextVariant();
    glDisable(GL_BLEND);
    // Labels no longer drawn give their layouts up.
    std::erase_if(laidOut_, [&](const auto& entry) { return entry.second.frame != frame_; });
    return drawCalls_;
}

void UiRenderer::DrawImage(const UiDrawItem& item, const QuadStyle& base) {
    const SpriteInfo& sprite = sprites_.Resolve(item.sprite);
    const bool textured = sprite.shape == SpriteInfo::Shape::Texture;
    UseProgram(textured ? 1 : 0, item.fillMethod != FillMethod::None && item.fillAmount < 1.0f);
    // Built-in shapes keep whatever texture is bound, so a plain quad between two uses of a sprite
    // causes no rebinding.
    const GLuint tex = textured ? sprite.texture : boundSprite_;
    if (tex != boundSprite_) {
        Flush();
        boundSprite_ = tex;
        glBindTexture(GL_TEXTURE_2D, tex);
    }
    QuadStyle s = base;
    const glm::vec2 size = item.max - item.min;
    // The radius follows the shorter side: 200 by 50 gives 11.
    const float radius = std::min(size.x, size.y) * 0.22f;
    s.shape = glm::vec4(ShapeKind(sprite.shape), size.x, size.y, radius);
    s.fill = glm::vec4(FillCode(item.fillMethod), item.fillAmount, static_cast<float>(item.fillOrigin), item.clockwise ? 1.0f : 0.0f);
    AddQuad(item.min, item.max, {0, 0}, {1, 1}, s);
}

// A label is laid out again only when its text, size, alignment, wrapping or rectangle changed, or the
// glyph atlas was reset since (its glyphs moved); otherwise last frame's quads are drawn again.
void UiRenderer::DrawText(const UiDrawItem& item, QuadStyle s) {
    // Empty text is tested first so that a blank label does not make the frame wait for the fonts.
    if (item.text.empty() || !glyphs() || glyphs_->fonts().faceCount() == 0) return;
    s.shape = glm::vec4(2.0f, 0.0f, 0.0f, 0.0f);
    UseProgram(2, false);
    LaidOutText* cached = nullptr;
    if (item.object) {
        cached = &laidOut_[item.object];
        cached->frame = frame_;
        // Colour and rotation are absent from this comparison because AddQuad applies them anew
        // each frame; a fading or turning label keeps its layout.
        if (cached->atlasResets == glyphs_->resets() && cached->fontSize == item.fontSize && cached->align == item.align &&
            cached->wrap == item.wrap && cached->min == item.min && cached->max == item.max && cached->text == item.text) {
            for (const GlyphQuad& q : cached->quads) AddQuad(q.min, q.max, q.uvMin, q.uvMax, s);
            return;
        }
    }
    bool complete = false;
    // A first failure may only mean that other labels filled the atlas, so the second attempt
    // starts with an empty one.
    for (int attempt = 0; attempt < 2 && !complete; ++attempt) {
        // Layout appends to the list, so the quads of a failed attempt must go first.
        glyphQuads_.clear();
        complete = TextLayout::Layout(*glyphs_, item.text, item.fontSize, item.align, item.min, item.max, glyphQuads_,
                                        item.wrap);
        if (complete) break;
        // The atlas is full: draw what is queued with the glyphs it has, then start afresh.
        Flush();
        glyphs_->Reset();
        if (attempt == 1) Log::Warning("Label '{}' needs more glyphs than the atlas holds; part of it is not drawn", item.path());
    }
    for (const GlyphQuad& q : glyphQuads_) AddQuad(q.min, q.max, q.uvMin, q.uvMax, s);
    if (!cached) return;
    cached->text = item.text;
    cached->fontSize = item.fontSize;
    cached->align = item.align;
    cached->wrap = item.wrap;
    cached->min = item.min;
    cached->max = item.max;
    cached->quads = glyphQuads_;
    cached->atlasResets = complete ? glyphs_->resets() : -1;  // a partial layout is tried again
}

// The software rasteriser generates a program's machine code for the pipeline state of its
// first draw; a zero-area triangle in the UI pass's state does that now without drawing a pixel,
// so the variant takes over from the next frame without a stall of its own on first use.
void UiRenderer::WarmNextVariant() {
    if (variantsReady_ >= 3) return;
    // Just the unfilled variants are warmed; UseProgram takes the filled ones directly, whatever
    // the count.
    GlProgram& p = programs_[kWarmOrder[variantsReady_]][0];
    ++variantsReady_;
    if (!p.valid()) return;
    p.Use();
    p.Set("uScreen", screen_);
    current_ = nullptr;
    const Vertex v{};
    const std::uint32_t zero[3] = {0, 0, 0};
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Overwriting the shared buffers loses nothing: Draw has flushed by now, and Flush uploads
    // both buffers in full each time.
    glBufferData(GL_ARRAY_BUFFER, sizeof v, &v, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof zero, zero, GL_STREAM_DRAW);
    GlTiming::Scope timing;
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Clip rectangles are the scissor's, not the shader's: on the software rasteriser a test in the
// shader costs every pixel of every widget, clipped or not, while the scissor only narrows the
// area drawn. A pixel is kept when its centre lies inside the rectangle, edges included.
bool UiRenderer::ClipTo(const UiDrawItem& item, int height) {
    std::optional<glm::ivec4> box;
    if (item.clip) {
        const auto first = [](float edge) { return static_cast<int>(std::ceil(static_cast<double>(edge) - 0.5)); };
        const auto last = [](float edge) { return static_cast<int>(std::floor(static_cast<double>(edge) - 0.5)); };
        // Pixel i has its centre at i + 0.5, so edges 10 and 20 keep pixels 10 to 19.
        const int x0 = first(item.clipMin.x), x1 = last(item.clipMax.x);
        const int top = first(item.clipMin.y), bottom = last(item.clipMax.y);  // rows from the top
        if (x1 < x0 || bottom < top) return false;
        // On a screen 600 high, rows 30 to 49 from the top become y = 600 - 1 - 49 = 550 with
        // height 20. The test above keeps width and height at 1 or more.
        box = glm::ivec4(x0, height - 1 - bottom, x1 - x0 + 1, bottom - top + 1);  // GL rows run upwards
    }
    // Two unclipped items compare equal as well, so neighbours with the same clipping stay in one
    // batch.
    if (box == scissor_) return true;
    Flush();
    scissor_ = box;
    if (box) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box->x, box->y, box->z, box->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    return true;
}

bool UiRenderer::NeedsSprites(std::span<const UiDrawItem> items) {
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0.0f) continue;
        if (item.kind == UiDrawItem::Kind::Image && sprites_.Resolve(item.sprite).shape == SpriteInfo::Shape::Texture) return true;
    }
    return false;
}

void UiRenderer::UseProgram(int kind, bool fill) {
    GlProgram* want = &programs_[kind][fill ? 1 : 0];
    if (!fill && !Ready(kind, variantsReady_)) want = first_;
    if (want == current_) return;
    Flush();
    current_ = want;
    current_->Use();
    // Uniforms belong to a program, so the screen size is set at every switch.
    current_->Set("uScreen", screen_);
}

void UiRenderer::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const QuadStyle& s) {
    glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // With y running down the screen, positive angles turn clockwise: at 90 degrees a corner 100
    // to the right of the pivot moves to 100 below it.
    if (s.rotation != 0.0f) {
        const float a = glm::radians(s.rotation), c = std::cos(a), sn = std::sin(a);
        for (glm::vec2& p : corners) {
            const glm::vec2 d = p - s.pivot;
            p = s.pivot + glm::vec2(d.x * c - d.y * sn, d.x * sn + d.y * c);
        }
    }
    const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    // These run from 0 to 1 across the quad whatever its texture coordinates or rotation.
    const glm::vec2 locals[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], s.color, locals[i], s.fill, s.shape});
    // Indices count from the vertices already queued, so the second quad of a batch uses 4, 5, 6
    // and 4, 6, 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Uploads changed glyph rows, then draws and empties the queue. The upload comes before the empty
// test, so new glyphs reach the texture even with no quads waiting, and before the draw, so queued
// text finds its glyphs there.
void UiRenderer::Flush() {
    GlTiming::Scope timing;
    if (glyphs_ && glyphs_->dirty()) {
        // The end row is exclusive: rows 32 to 64 upload 32 full rows, starting 32 * 1024 bytes
        // into the pixels.
        const int y0 = glyphs_->dirtyBegin(), rows = glyphs_->dirtyEnd() - y0;
        glActiveTexture(GL_TEXTURE1);
        // Rows are tightly packed single bytes, while the default alignment of 4 expects row
        // lengths padded to a multiple of four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, glyphs_->atlasSize(), rows, GL_RED, GL_UNSIGNED_BYTE,
                        glyphs_->pixels().data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(glyphs_->atlasSize()));
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Sprite binds rely on unit 0 being active again.
        glActiveTexture(GL_TEXTURE0);
        glyphs_->MarkUploaded();
    }
    if (indices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
