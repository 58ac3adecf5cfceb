/*
 * Works out a canvas's place among nested canvases by climbing the parent chain, where only
 * enabled canvases count, and gets its pixel scale from an enabled CanvasScaler on the same
 * object.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiWalker.h"

namespace engine {

void Canvas::Awake() { RectTransform::Of(gameObject()); }

// The climb starts at the parent, so this canvas's own enabled flag plays no part.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (AnyComponent<Canvas>(t->gameObject(), [](const Canvas& c) { return c.enabled(); })) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        ForEachComponent<Canvas>(t->gameObject(), [&](Canvas& c) {
            // Overwritten on the way up, so the topmost enabled canvas remains, even above a
            // disabled one.
            if (c.enabled()) root = &c;
        });
    }
    return root;
}

float Canvas::ScaleFactorFor(glm::vec2 screen) const {
    const CanvasScaler* scaler = FindComponent<CanvasScaler>(gameObject());
    return scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
}

float Canvas::scaleFactor() const { return ScaleFactorFor(UiScreen::Size()); }

void Canvas::ForceUpdateCanvases() {
    // Walking every layer places every rectangle, which writes it into its Transform.
    UiWalker::Walk(UiScreen::Size(), [](const UiNode&) {});
}

}  // namespace engine
