/*
 * Turns the object tree into a sequence of visits, each carrying the state inherited from above.
 * Layers collects and sorts the canvases, Inherited rebuilds what lies above a starting object,
 * and Walker then recurses downwards from there. The context goes down by value, so a change made
 * for one branch does not reach its siblings. Both walks hold a UiScreen::Scope throughout,
 * because frames and clip rectangles have to be computed for the same screen size.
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

bool HasMask(const GameObject& obj) {
    RectMask* m = FindComponent<RectMask>(obj);
    return m && m->enabled() && FindComponent<RectTransform>(obj);
}

// Pre-order, so an outer layer is listed before the layers nested in it. A hidden object or a
// disabled canvas ends the descent, which drops the layers below it too.
void CollectLayers(GameObject& obj, std::vector<Canvas*>& out) {
    if (!Visible(obj) || HasDisabledCanvas(obj)) return;
    if (Canvas* c = LayerCanvasOn(obj)) out.push_back(c);
    for (Transform* child : obj.transform().children()) CollectLayers(child->gameObject(), out);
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
        // The visit comes before the object's own mask is added: a mask clips its descendants, not
        // the object that carries it.
        visit(ctx);
        if (HasMask(obj)) {
            const UiRect r = RectTransformUtility::ScreenBounds(frame, screen);
            // Nested masks can only narrow the clip: x from 0 to 100 met by 50 to 200 leaves 50 to
            // 100. Masks that do not meet give an empty rectangle, not an inverted one.
            ctx.clip = ctx.clipped ? ctx.clip.Intersect(r) : r;
            ctx.clipped = true;
        }
        for (Transform* t : obj.transform().children()) Child(t->gameObject(), frame, ctx);
    }

    void Child(GameObject& child, const RectFrame& parentFrame, const UiNode& ctx) {
        if (!Visible(child) || HasDisabledCanvas(child)) return;
        if (stopAtLayers && LayerCanvasOn(child)) return;  // drawn as a layer of its own
        RectFrame frame;
        if (RectTransform* r = FindComponent<RectTransform>(child)) {
            // Its own layout lines up its children, and may size it, before it is placed.
            RectTransform::ArrangeChildrenOf(child);
            frame = r->PlaceIn(parentFrame);
        } else {
            // An object without a RectTransform still gets a frame, derived from its parent's, so
            // that rectangles further down have something to be placed in.
            RectTransform::ArrangeChildrenOf(child);
            frame = RectTransform::PassThrough(parentFrame, child.transform());
        }
        Node(child, frame, ctx);
    }
};

}  // namespace

void UiWalker::ApplyGroups(const GameObject& obj, UiNode& node) {
    ForEachComponent<CanvasGroup>(obj, [&](const CanvasGroup& g) {
        if (!g.enabled()) return;
        // Replaces the inherited values instead of combining them, which also discards the effect
        // of groups handled earlier on this same object.
        if (g.ignoreParentGroups) {
            node.alpha = g.alpha();
            node.interactable = g.interactable;
            node.blocksRaycasts = g.blocksRaycasts;
        } else {
            // Opacity multiplies down the tree: a 0.5 group inside a 0.5 group gives 0.25.
            node.alpha *= g.alpha();
            node.interactable = node.interactable && g.interactable;
            node.blocksRaycasts = node.blocksRaycasts && g.blocksRaycasts;
        }
    });
}

std::vector<Canvas*> UiWalker::Layers() {
    std::vector<Canvas*> layers;
    for (GameObject* root : Runtime::Current().RootObjects()) CollectLayers(*root, layers);
    // The sort has to be stable, since layers with equal sortingOrder must keep the hierarchy
    // order in which they were collected.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return layers;
}

UiNode UiWalker::Inherited(GameObject& object, glm::vec2 screen) {
    UiScreen::Scope scope(static_cast<int>(screen.x), static_cast<int>(screen.y));
    std::vector<GameObject*> chain;
    // Starts at the parent because Walker::Node applies the object's own groups; including them
    // here would count their opacity twice. The chain is then read backwards, from the root down,
    // so ignoreParentGroups overrides only what is above it.
    for (Transform* t = object.transform().parent(); t; t = t->parent()) chain.push_back(&t->gameObject());
    UiNode node;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ApplyGroups(**it, node);
        if (!HasMask(**it)) continue;
        const UiRect r = RectTransformUtility::ScreenBounds(RectTransform::FrameOf(**it), screen);
        node.clip = node.clipped ? node.clip.Intersect(r) : r;
        node.clipped = true;
    }
    return node;
}

void UiWalker::Walk(glm::vec2 screen, const Visit& visit) {
    UiScreen::Scope scope(static_cast<int>(screen.x), static_cast<int>(screen.y));
    for (Canvas* layer : Layers()) {
        GameObject& obj = layer->gameObject();
        RectTransform& rect = RectTransform::Of(obj);
        UiNode ctx = Inherited(obj, screen);
        ctx.layer = layer;
        // Nested layers are skipped here because Layers lists them separately; otherwise they
        // would be visited twice.
        Walker w{screen, visit, true};
        w.Node(obj, rect.Frame(), ctx);
    }
}

void UiWalker::WalkSubtree(GameObject& start, glm::vec2 screen, const Visit& visit) {
    UiScreen::Scope scope(static_cast<int>(screen.x), static_cast<int>(screen.y));
    UiNode ctx = Inherited(start, screen);
    ctx.layer = start.GetComponentInParent<Canvas>();
    Walker w{screen, visit, false};
    RectTransform::ArrangeChildrenOf(start);
    w.Node(start, RectTransform::FrameOf(start), ctx);
}

}  // namespace engine
