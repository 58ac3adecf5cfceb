/*
 * Ties a screen's showing and hiding to the back list of UIManager: Setup joins it, Close leaves
 * it, and Open only shows the screen. UIManager::OpenUI therefore calls Setup as well as Open.
 */
#include "game/ui/UICanvas.h"

#include "engine/core/GameObject.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

namespace starlap {

void UICanvas::Setup() {
    UIManager::ins->AddBackUI(this);
    // The action stays in UIManager after the screen is gone, so it holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<UICanvas> self = this;
    auto back = [self] {
        if (self) self->BackKey();
    };
    UIManager::ins->PushBackAction(this, back);
}

void UICanvas::Open() {
    gameObject().SetActive(true);
    if (m_RootRect) m_RootRect->transform().SetAsLastSibling();
}

void UICanvas::Close() {
    UIManager::ins->RemoveBackUI(this);
    gameObject().SetActive(false);
    if (IsDestroyOnClose) engine::GameObject::Destroy(gameObject());
}

engine::GameObject* BuildBlockRaycast(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasBlockRaycast>(UIID::UICBlockRaycast, parent, ui::Layer::Blocker);
    ui::MakeImage("Blocker", canvas.transform(), ui::Fill(), ui::color::kDim);
    return &canvas;
}

}  // namespace starlap
