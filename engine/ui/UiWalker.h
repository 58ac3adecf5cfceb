// UiWalker: visits the UI in drawing order — canvas layers by sortingOrder (ties in hierarchy
// order), then each layer's objects parents first, siblings in order, so a later visit draws on
// top of an earlier one. It carries what an object inherits from above: its placed rectangle,
// the product of group opacities, the group input switches and the clip rectangle of masks.
// The draw list and pointer hit testing both walk with it, so they always agree.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class GameObject;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for a plain grouping object
    RectFrame frame;
    Canvas* layer = nullptr;        // the canvas layer being drawn
    float alpha = 1.0f;             // product of the group opacities, this object's included
    bool interactable = true;       // no group on the way down forbids input
    bool blocksRaycasts = true;     // no group on the way down lets pointers through
    bool clipped = false;           // a mask above limits this object to `clip`
    UiRect clip;                    // screen pixels, y down
};

class UiWalker {
public:
    using Visit = std::function<void(const UiNode&)>;

    // Active, enabled canvas layers of the current Runtime, in drawing order.
    static std::vector<Canvas*> Layers();
    // The same into a list the caller keeps (cleared first). Only the listed enabled canvases
    // are looked at, never the rest of the scene.
    static void LayersInto(std::vector<Canvas*>& out);
    // Every layer, in drawing order, laid out for a screen of `screen` pixels.
    static void Walk(glm::vec2 screen, const Visit& visit);
    // One object and everything below it (nested layers included), in the current layout.
    static void WalkSubtree(GameObject& start, glm::vec2 screen, const Visit& visit);
    // What `object` inherits from its ancestors, before its own groups apply.
    static UiNode Inherited(GameObject& object, glm::vec2 screen);
    // Applies the enabled CanvasGroups of `object` to a node's group state.
    static void ApplyGroups(const GameObject& object, UiNode& node);
};

}  // namespace engine
