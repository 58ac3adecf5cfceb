// Base of every screen. A screen is addressed by its UIID, opened and closed through the
// UIManager, and sits under the manager's screen parent, so it survives scene changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIID.h"

namespace starlap {

class UICanvas : public engine::Component {
public:
    UIID UI_ID = UIID::UICBlockRaycast;
    bool IsDestroyOnClose = false;
    engine::Ref<engine::RectTransform> m_RootRect;

    // Joins the back list and registers this screen's back action (once per instance).
    virtual void Setup();
    // The screen's answer to the back key: nothing, unless a screen decides otherwise.
    virtual void BackKey() {}
    // A key the screen handles itself, which the focus keys leave alone while it is on top.
    virtual bool KeepsKey(engine::KeyCode /*key*/) const { return false; }
    // Shows the screen above the others.
    virtual void Open();
    // Leaves the back list and hides the screen (destroying it if IsDestroyOnClose).
    virtual void Close();
};

// The screen of UICBlockRaycast: a plain full-screen blocker that swallows every press below it.
class CanvasBlockRaycast : public UICanvas {};

engine::GameObject* BuildBlockRaycast(engine::Transform* parent);

}  // namespace starlap
