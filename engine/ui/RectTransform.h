// RectTransform: the layout rectangle of a UI object. Its rectangle is placed inside the parent's
// rectangle by anchors (fractions of the parent), a pivot (a fraction of itself), a size delta and
// an anchored position, in the units of its canvas (reference pixels when the canvas scales).
//
// Spaces (see engine/ui/README.md):
//   local:  origin at the pivot, y up, canvas units; the object's Transform scale and rotation
//           apply on top.
//   world:  the overlay's world points: screen pixels, origin bottom-left, y up.
//   screen: pixels, origin top-left, y down (pointer input and the draw list).
//
// The layout is computed on demand from the parent chain and the current screen size, so every
// query is up to date. The result is written into the object's Transform (localPosition; for a
// canvas root also localScale); a move made through the Transform (a LocalMove tween, say) is
// folded back into anchoredPosition at the next layout (any layout query, ForceUpdate, a
// pointer event or the draw list), so read anchoredPosition after one of those.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class Canvas;

// A rectangle placed on the overlay: its rectangle in local space and the matrix from local
// space to overlay world points.
struct RectFrame {
    UiRect rect;
    glm::mat4 localToWorld{1.0f};
};

class RectTransform : public Component {
public:
    // The object's RectTransform, added if it has none yet.
    static RectTransform& Of(GameObject& object);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // The parent object's RectTransform, or null.
    RectTransform* parentRect() const;
    // The root canvas this object is drawn by (null outside any canvas).
    Canvas* canvas() const;

    // --- layout (computed now) -------------------------------------------------------------
    RectFrame Frame();
    UiRect rect() { return Frame().rect; }  // local space
    glm::vec2 size() { return rect().size(); }
    glm::vec3 position();  // the pivot, in world points
    glm::vec3 TransformPoint(glm::vec2 local);
    // False when the rectangle is degenerate (scaled to zero) and has no local space.
    bool InverseTransformPoint(glm::vec3 world, glm::vec2& local);
    // World points of the corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    // Bounds of the corners on screen (pixels, y down).
    UiRect ScreenRect();

    // Writes the layout of this object and its whole subtree into their Transforms now, so
    // code that reads Transform positions right after changing the UI sees the new layout.
    void ForceUpdate();

    // Sets sizeDelta so that the rectangle gets `size` under the current anchors.
    void SetSize(glm::vec2 size);
    // The same along one axis (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float length);
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();

    // --- used by the UI walkers, top-down --------------------------------------------------
    // True for the rectangle of a root canvas, which fills the screen instead of its parent.
    bool isCanvasRoot() const;
    RectFrame PlaceIn(const RectFrame& parent);
    RectFrame PlaceAsRoot(glm::vec2 screen, float scale);
    // A frame covering the screen at scale 1, for rectangles outside any canvas.
    static RectFrame ScreenFrame(glm::vec2 screen);
    // The frame of any object: an object without a RectTransform passes its parent's rectangle
    // on, moved by its own Transform, so plain grouping objects under a canvas keep working.
    static RectFrame FrameOf(GameObject& object);
    static RectFrame PassThrough(const RectFrame& parent, const Transform& t);
    // Lets a LinearLayout on `object` place its children before they are measured.
    static void ArrangeChildrenOf(GameObject& object);

private:
    void AbsorbTransformMove();
    void WriteLocalPosition(glm::vec2 p);

    bool placed_ = false;
    glm::vec2 lastWritten_{0.0f};
};

}  // namespace engine
