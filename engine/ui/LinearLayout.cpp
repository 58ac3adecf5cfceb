/*
 * Lays out children in one pass: a cursor starts at the leading padding, each active child with a
 * rectangle is placed at it, and it then moves on by that child's size. Skipped children use up
 * neither space nor spacing.
 */
#include "engine/ui/LinearLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LinearLayout::Arrange() {
    const float padStart = horizontal ? padding.x : padding.z;
    const float padEnd = horizontal ? padding.y : padding.w;
    float cursor = padStart;
    bool first = true;
    for (Transform* child : transform().children()) {
        GameObject& obj = child->gameObject();
        if (!obj.activeSelf() || obj.IsDestroyPending()) continue;
        RectTransform* r = obj.GetComponent<RectTransform>();
        if (!r) continue;
        if (!first) cursor += spacing;
        first = false;
        // Pinned anchors make the rectangle's size its sizeDelta, independent of this one.
        if (horizontal) {
            r->anchorMin = r->anchorMax = {0.0f, 0.5f};
            // The pivot term turns the child's left edge into its pivot position: with left
            // padding 10 and spacing 5, two children 100 wide with pivot 0.5 land at x 60 and 165.
            r->anchoredPosition = {cursor + r->pivot.x * r->sizeDelta.x, (padding.w - padding.z) * 0.5f};
            cursor += r->sizeDelta.x;
        } else {
            r->anchorMin = r->anchorMax = {0.5f, 1.0f};
            r->anchoredPosition = {(padding.x - padding.y) * 0.5f, -(cursor + (1.0f - r->pivot.y) * r->sizeDelta.y)};
            cursor += r->sizeDelta.y;
        }
    }
    if (!fitContent) return;
    RectTransform::Of(gameObject()).SetSizeWithCurrentAnchors(horizontal ? 0 : 1, cursor + padEnd);
}

}  // namespace engine
