/*
 * Visits UI objects in drawing order, handing each visit a UiNode with the object's frame,
 * opacity, input flags and clip. LayersInto picks and sorts the canvases that draw as layers,
 * Inherited gathers what a starting object gets from its ancestors, and Walker recurses from
 * there, parent before children. The node is copied at each level, so one branch's groups and
 * masks never leak into a sibling. A UiScreen::Scope lasts for the whole walk, so layout and clips
 * use one screen size.
 */
#include "engine/ui/UiWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiScreen.h"

#include <algorithm>

namespace engine {

namespace {

bool Visible(const GameObject& obj) { return obj.activeSelf() && !obj.IsDestroyPending(); }

// A disabled canvas hides what it holds.
bool HasDisabledCanvas(const GameObject& obj) {
    return AnyComponent<Canvas>(obj, [](const Canvas& c) { return !c.enabled(); });
}

Canvas* LayerCanvasOn(const GameObject& obj) {
    Canvas* layer = nullptr;
    AnyComponent<Canvas>(obj, [&](Canvas& c) { return c.enabled() && c.isLayer() && (layer = &c); });
    return layer;
}

// A mask without a RectTransform does not count, since the clip is taken from the object's
// rectangle.
bool HasMask(const GameObject& obj) {
    RectMask* m = FindComponent<RectMask>(obj);
    return m && m->enabled() && FindComponent<RectTransform>(obj);
}

// An enabled canvas draws as a layer when it is a root or sorts itself, and no disabled canvas
// above it hides it.
bool ShownLayer(const Canvas& c) {
    const GameObject& obj = c.gameObject();
    if (obj.IsDestroyPending() || HasDisabledCanvas(obj) || !c.isLayer()) return false;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
        if (HasDisabledCanvas(t->gameObject())) return false;
    }
    return true;
}

// What an object inherits from its ancestors, applied from the root down.
void InheritFrom(Transform* t, glm::vec2 screen, UiNode& node) {
    if (!t) return;
    // The parent goes first because order matters: a group that ignores its parents must overwrite
    // what came from above, not be overwritten by it.
    InheritFrom(t->parent(), screen, node);
    GameObject& obj = t->gameObject();
    UiWalker::ApplyGroups(obj, node);
    if (!HasMask(obj)) return;
    const UiRect r = RectTransformUtility::ScreenBounds(RectTransform::FrameOf(obj), screen);
    // Nested masks narrow the clip: x from 0 to 100 met by 50 to 200 leaves 50 to 100. Masks that
    // do not meet leave an empty rectangle, not an inverted one.
    node.clip = node.clipped ? node.clip.Intersect(r) : r;
    node.clipped = true;
}

struct Walker {
    glm::vec2 screen;
    const UiWalker::Visit& visit;
    bool stopAtLayers;

    void Node(GameObject& obj, const RectFrame& frame, UiNode ctx) {
        ctx.object = &obj;
        ctx.rect = FindComponent<RectTransform>(obj);
        ctx.frame = frame;
        UiWalker::ApplyGroups(obj, ctx);
        visit(ctx);
        // Applied after the visit, so a mask clips its descendants but not its own object.
        if (HasMask(obj)) {
            const UiRect r = RectTransformUtility::ScreenBounds(frame, screen);
            ctx.clip = ctx.clipped ? ctx.clip.Intersect(r) : r;
            ctx.clipped = true;
        }
        for (Transform* t : obj.transform().children()) Child(t->gameObject(), frame, ctx);
    }

    void Child(GameObject& child, const RectFrame& parentFrame, const UiNode& ctx) {
        // Returning here skips the whole subtree, since descendants are reached only through their
        // parent.
        if (!Visible(child) || HasDisabledCanvas(child)) return;
        if (stopAtLayers && LayerCanvasOn(child)) return;  // drawn as a layer of its own
        RectFrame frame;
        if (RectTransform* r = FindComponent<RectTransform>(child)) {
            // Its own layout lines up its children, and may size it, before it is placed.
            RectTransform::ArrangeChildrenOf(child);
            frame = r->PlaceIn(parentFrame);
        } else {
            RectTransform::ArrangeChildrenOf(child);
            frame = RectTransform::PassThrough(parentFrame, child.transform());
        }
        Node(child, frame, ctx);
    }
};

}  // namespace

// Groups multiply: 0.5 under 0.5 gives 0.25. One with ignoreParentGroups replaces the alpha and
// both flags instead, but leaves the clip alone, so it does not escape a mask.
void UiWalker::ApplyGroups(const GameObject& obj, UiNode& node) {
    ForEachComponent<CanvasGroup>(obj, [&](const CanvasGroup& g) {
        if (!g.enabled()) return;
        if (g.ignoreParentGroups) {
            node.alpha = g.alpha();
            node.interactable = g.interactable;
            node.blocksRaycasts = g.blocksRaycasts;
        } else {
            node.alpha *= g.alpha();
            node.interactable = node.interactable && g.interactable;
            node.blocksRaycasts = node.blocksRaycasts && g.blocksRaycasts;
        }
    });
}

void UiWalker::LayersInto(std::vector<Canvas*>& layers) {
    Canvas::CollectEnabled(layers);
    layers.erase(std::remove_if(layers.begin(), layers.end(), [](const Canvas* c) { return !ShownLayer(*c); }), layers.end());
    // By sortingOrder, ties in hierarchy order. A handful of canvases: an insertion sort, which
    // needs no buffer.
    for (std::size_t i = 1; i < layers.size(); ++i) {
        Canvas* c = layers[i];
        std::size_t j = i;
        auto before = [](const Canvas* a, const Canvas* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->transform().IsBefore(b->transform());
        };
        // Shifts later layers up until c fits. Orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2.
        for (; j > 0 && before(c, layers[j - 1]); --j) layers[j] = layers[j - 1];
        layers[j] = c;
    }
}

std::vector<Canvas*> UiWalker::Layers() {
    std::vector<Canvas*> layers;
    LayersInto(layers);
    return layers;
}

UiNode UiWalker::Inherited(GameObject& object, glm::vec2 screen) {
    UiScreen::Scope scope(static_cast<int>(screen.x), static_cast<int>(screen.y));
    UiNode node;
    // Starts at the parent: Walker::Node applies the object's own groups and mask, and doing it
    // here too would count its alpha twice.
    InheritFrom(object.transform().parent(), screen, node);
    return node;
}

void UiWalker::Walk(glm::vec2 screen, const Visit& visit) {
    UiScreen::Scope scope(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The layer list is kept between walks so a frame's walk allocates nothing; a walk started
    // from inside a visit gets a list of its own.
    static std::vector<Canvas*> shared;
    static bool inUse = false;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& layers = inUse ? own : shared;
    const bool owner = !inUse;
    inUse = true;
    struct Release {
        bool owner;
        // Runs on an exception from a visit as well, so the shared list does not stay marked as
        // taken. A nested walk is not the owner and leaves the flag set for the outer one.
        ~Release() {
            if (owner) inUse = false;
        }
    } release{owner};
    LayersInto(layers);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Canvas* layer = layers[i];
        GameObject& obj = layer->gameObject();
        RectTransform& rect = RectTransform::Of(obj);
        UiNode ctx = Inherited(obj, screen);
        ctx.layer = layer;
        // Stops at nested layers, because each has its own entry in the list and would otherwise
        // be visited twice.
        Walker w{screen, visit, true};
        w.Node(obj, rect.Frame(), ctx);
    }
}

// Unlike Walk, this goes down into nested layers in plain hierarchy order, ignoring their
// sortingOrder. The start object is visited without a check that it is shown; its descendants are
// checked.
void UiWalker::WalkSubtree(GameObject& start, glm::vec2 screen, const Visit& visit) {
    UiScreen::Scope scope(static_cast<int>(screen.x), static_cast<int>(screen.y));
    UiNode ctx = Inherited(start, screen);
    ctx.layer = start.GetComponentInParent<Canvas>();
    Walker w{screen, visit, false};
    RectTransform::ArrangeChildrenOf(start);
    w.Node(start, RectTransform::FrameOf(start), ctx);
}

}  // namespace engine
