/*
 * Registers a builder for the blocking screen under the path derived from its UIID. A further
 * screen needs its own builder and its own registration.
 */
#include "game/ui/ScreenTemplates.h"

#include "game/ui/UICanvas.h"
#include "game/ui/UiBuild.h"

namespace starlap {

namespace {

// A plain full-screen blocker that swallows every press below it.
engine::GameObject* BuildBlockRaycast(engine::Transform* parent) {
    auto& canvas = ui::MakeCanvas("UICBlockRaycast", parent, 950);
    // The screen is returned still switched off; UICanvas::Open is what activates it, with its id
    // and root already set.
    canvas.SetActive(false);
    ui::MakeImage("Blocker", canvas.transform(), ui::Fill(), glm::vec4(0, 0, 0, 0.35f));
    auto& screen = canvas.AddComponent<CanvasBlockRaycast>();
    screen.UI_ID = UIID::UICBlockRaycast;
    screen.m_RootRect = &engine::RectTransform::Of(canvas);
    return &canvas;
}

}  // namespace

void RegisterScreenTemplates(engine::Runtime& rt) {
    rt.RegisterTemplate(UITemplatePath(UIID::UICBlockRaycast), BuildBlockRaycast);
}

}  // namespace starlap
