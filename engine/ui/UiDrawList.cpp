/*
 * Turns the visible widgets into a flat list of images, texts and focus bars in screen pixels with
 * y down. The walker hands over each node with its frame, alpha, clip and layer; each enabled
 * graphic on it is tinted, placed, culled and written into the next free item. The caller's vector
 * is reused between calls, so a counter, not the vector's size, says how many items are valid
 * until the final resize. The focus ring is added last.
 */
#include "engine/ui/UiDrawList.h"


#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiWalker.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

std::string PathOf(const GameObject& obj) {
    std::string p = obj.name;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

// A disabled Selectable leaves the graphic at its own colour, since white multiplies to no change.
glm::vec4 TintOf(const GameObject& obj) {
    const Selectable* s = FindComponent<Selectable>(obj);
    return s && s->enabled() ? s->CurrentTint() : glm::vec4(1.0f);
}

// Places the item's unrotated rectangle, pivot, rotation and mirroring from the frame. Returns
// false for a rectangle without area.
bool Place(const RectFrame& f, glm::vec2 screen, UiDrawItem& item, float& verticalScale) {
    const glm::mat4& m = f.localToWorld;
    glm::vec2 ax(m[0]), ay(m[1]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    const float sx = glm::length(ax), sy = glm::length(ay);
    // Written as negated comparisons so that NaN lengths are rejected along with zero ones.
    if (!(sx > 0.0f) || !(sy > 0.0f) || !std::isfinite(det)) return false;
    // A negative determinant means the axes are mirrored. The mirror is taken out of the x axis
    // before the angle is measured; a vertical mirror therefore comes out as flipX plus a half
    // turn.
    item.flipX = det < 0.0f;
    if (item.flipX) ax = -ax;
    // Negated because the angle is measured with y up and the item lives in a y-down space.
    item.rotationDegrees = -std::atan2(ax.y, ax.x) * 180.0f / std::numbers::pi_v<float>;
    const glm::vec2 p = RectTransformUtility::WorldToScreen(glm::vec2(m[3]), screen);
    const UiRect r{glm::min(f.rect.min, f.rect.max), glm::max(f.rect.min, f.rect.max)};
    // Mirroring swaps the sides around the pivot. With x from -10 to 30 and a scale of 2, a
    // flipped item runs from p.x - 60 to p.x + 20, which puts its pivot at 60 / 80 = 0.75.
    const float left = item.flipX ? -r.max.x : r.min.x;
    const float right = item.flipX ? -r.min.x : r.max.x;
    // The local top edge gives the smaller screen y, hence max.y in the minimum corner.
    item.min = {p.x + left * sx, p.y - r.max.y * sy};
    item.max = {p.x + right * sx, p.y - r.min.y * sy};
    const glm::vec2 size = item.max - item.min;
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
    item.pivot = (p - item.min) / size;
    verticalScale = sy;
    return true;
}

// Fills the next free item of `out` (reusing its strings) and keeps it when the widget shows.
void Emit(const UiNode& node, const Graphic& g, glm::vec2 screen, std::vector<UiDrawItem>& out, std::size_t& used) {
    if (used == out.size()) out.emplace_back();
    // The slot may hold a widget from an earlier call, so each path that keeps it must set all the
    // fields below, including those of the other kind. An early return leaves `used` alone, and
    // the half-written slot is overwritten next or cut off by the resize.
    UiDrawItem& item = out[used];
    item.color = g.color * TintOf(*node.object);
    item.color.a *= node.alpha;
    if (!(item.color.a > 0.0f)) return;
    float scale = 1.0f;
    if (!Place(node.frame, screen, item, scale)) return;
    item.clip = false;
    item.clipMin = item.clipMax = glm::vec2(0.0f);
    if (node.clipped) {
        // Uses the bounds of the transformed corners, because item.min and item.max ignore
        // rotation and could cull a turned widget that still shows.
        const UiRect bounds = RectTransformUtility::ScreenBounds(node.frame, screen);
        if (!bounds.Overlaps(node.clip)) return;
        item.clip = true;
        item.clipMin = node.clip.min;
        item.clipMax = node.clip.max;
    }
    if (const auto* img = dynamic_cast<const Image*>(&g)) {
        if (img->fillMethod != FillMethod::None && img->fillAmount() <= 0.0f) return;
        item.kind = UiDrawItem::Kind::Image;
        item.sprite = img->sprite;
        item.fillMethod = img->fillMethod;
        item.fillAmount = img->fillAmount();
        item.fillOrigin = img->fillOrigin;
        item.clockwise = img->fillClockwise;
        item.text.clear();
        item.fontSize = 14.0f;
        item.align = TextAlign::UpperLeft;
        item.wrap = false;
    } else if (const auto* txt = dynamic_cast<const Text*>(&g)) {
        if (txt->text().empty()) return;
        item.kind = UiDrawItem::Kind::Text;
        item.text = txt->text();
        // Canvas units to pixels by the vertical scale: size 14 at scale 2 gives 28.
        item.fontSize = txt->fontSize * scale;
        item.align = txt->alignment;
        item.wrap = txt->wrap;
        item.sprite.clear();
        item.fillMethod = FillMethod::None;
        item.fillAmount = 1.0f;
        item.fillOrigin = 0;
        item.clockwise = true;
    } else {
        return;  // a graphic kind the renderer does not know
    }
    item.canvasSortingOrder = node.layer ? node.layer->sortingOrder : 0;
    item.object = node.object;
    ++used;
}

// Four bars of `width` just outside `r`.
void EmitFrame(const UiRect& r, float width, const glm::vec4& color, std::vector<UiDrawItem>& out, std::size_t& used) {
    // The first two bars include the corners and the side bars stop at r's height, so no two bars
    // overlap and a translucent colour is not blended twice.
    const UiRect bars[] = {
        {{r.min.x - width, r.min.y - width}, {r.max.x + width, r.min.y}},
        {{r.min.x - width, r.max.y}, {r.max.x + width, r.max.y + width}},
        {{r.min.x - width, r.min.y}, {r.min.x, r.max.y}},
        {{r.max.x, r.min.y}, {r.max.x + width, r.max.y}},
    };
    for (const UiRect& b : bars) {
        if (used == out.size()) out.emplace_back();
        UiDrawItem& item = out[used++];
        item = UiDrawItem{};
        item.min = b.min;
        item.max = b.max;
        item.color = color;
        item.canvasSortingOrder = std::numeric_limits<int>::max();
        item.object = UiFocus::Focused();
    }
}

// The keys' focus: a frame of four bars around the focused widget, over everything, with a
// dark edge on both sides, so it shows on a button of its own colour and on a light backdrop.
void EmitFocusRing(glm::vec2 screen, std::vector<UiDrawItem>& out, std::size_t& used) {
    // Sizes are meant for a 1080 pixel high screen and stop shrinking below 540.
    const float scale = std::max(screen.y / 1080.0f, 0.5f);
    const float bar = 6.0f * scale;
    const float edge = 3.0f * scale;
    UiRect r;
    if (!UiFocus::RingRect(screen, 8.0f * scale, r)) return;
    // At scale 1 the edge frame starts 3 pixels inside r and is 12 wide, reaching 9 outside. The 6
    // pixel bar then covers 0 to 6, leaving 3 of edge on either side. The edge must be emitted
    // first or it would cover the bar.
    const UiRect inner{r.min + glm::vec2(edge), r.max - glm::vec2(edge)};
    EmitFrame(inner, 2.0f * edge + bar, UiFocus::ringEdgeColor(), out, used);
    EmitFrame(r, bar, UiFocus::ringColor(), out, used);
}

}  // namespace

std::string UiDrawItem::path() const { return object ? PathOf(*object) : std::string(); }

// Pass the same vector each frame to keep its items and their string buffers. Without a current
// Runtime the list comes back empty.
void BuildUiDrawList(int screenW, int screenH, std::vector<UiDrawItem>& out) {
    // One captured pointer keeps the visitor inside std::function's own storage (no allocation).
    struct Pass {
        glm::vec2 screen;
        std::vector<UiDrawItem>& out;
        std::size_t used = 0;
    } pass{{static_cast<float>(std::max(1, screenW)), static_cast<float>(std::max(1, screenH))}, out};
    if (Runtime::HasCurrent()) {
        UiWalker::Walk(pass.screen, [p = &pass](const UiNode& node) {
            ForEachComponent<Graphic>(*node.object, [&](const Graphic& g) {
                if (g.enabled()) Emit(node, g, p->screen, p->out, p->used);
            });
        });
        EmitFocusRing(pass.screen, out, pass.used);
    }
    out.resize(pass.used);
}

std::vector<UiDrawItem> BuildUiDrawList(int screenW, int screenH) {
    std::vector<UiDrawItem> items;
    BuildUiDrawList(screenW, screenH, items);
    return items;
}

}  // namespace engine
