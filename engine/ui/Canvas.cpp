/*
 * Keeps one list of enabled canvases for the whole process, and answers which root a canvas
 * belongs to and how it is scaled. OnEnable and OnDisable maintain the list; CollectEnabled
 * filters it by the current Runtime and prunes entries whose canvas is gone. The root queries
 * climb the Transform parents afresh on each call, so reparenting needs no bookkeeping here.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiWalker.h"

#include <algorithm>

namespace engine {

namespace {

// Entries carry their Runtime (a test's second runtime never sees the first one's canvases)
// and a weak reference (a runtime torn down without disable hooks leaves nothing dangling).
struct EnabledCanvas {
    Ref<Canvas> canvas;
    const Runtime* runtime = nullptr;
    // Identifies the entry by address, for comparison only; the weak reference tells whether the
    // canvas still lives.
    Canvas* raw = nullptr;
};

std::vector<EnabledCanvas>& Enabled() {
    static std::vector<EnabledCanvas> list;
    return list;
}

}  // namespace

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    auto& list = Enabled();
    // An entry counts as a duplicate only if its canvas is alive, since a dead one may have had
    // the same address.
    if (std::none_of(list.begin(), list.end(), [&](const EnabledCanvas& e) { return e.raw == this && e.canvas; })) {
        list.push_back({Ref<Canvas>(this), &Runtime::Current(), this});
    }
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const EnabledCanvas& e) { return e.raw == this || !e.canvas; }),
               list.end());
}

void Canvas::CollectEnabled(std::vector<Canvas*>& out) {
    out.clear();
    if (!Runtime::HasCurrent()) return;
    const Runtime* rt = &Runtime::Current();
    auto& list = Enabled();
    bool stale = false;
    for (const EnabledCanvas& e : list) {
        Canvas* c = e.canvas.Get();
        // Only noted here, because erasing inside the loop would invalidate its iterators.
        if (!c) stale = true;
        else if (e.runtime == rt) out.push_back(c);
    }
    if (stale) list.erase(std::remove_if(list.begin(), list.end(), [](const EnabledCanvas& e) { return !e.canvas; }), list.end());
}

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
            // Keeps climbing after a match so the topmost enabled canvas wins: from C inside B
            // inside A, root becomes B, then A.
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
