// The screen registry: finds or creates screens by UIID, opens and closes them, keeps the back
// list the back key acts on, and shows the second loading overlay while a scene change is
// pending. It lives for the whole run, and so do the screens under its screen parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UIID.h"

#include <functional>
#include <map>
#include <vector>

namespace starlap {

class UIManager : public engine::Component {
public:
    static inline engine::Ref<UIManager> ins;

    std::map<UIID, engine::Ref<starlap::UICanvas>> UICanvas;  // the screens by id
    engine::Ref<engine::Transform> CanvasParentTF;
    engine::Ref<engine::GameObject> obj_loading2;
    std::vector<engine::Ref<starlap::UICanvas>> uICanvas;  // screens placed in the scene
    // Back actions by screen; entries stay once registered (the first registration wins).
    std::vector<std::pair<engine::Ref<starlap::UICanvas>, std::function<void()>>> BackActionEvents;
    std::vector<engine::Ref<starlap::UICanvas>> backCanvas;  // the back list, top last

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    starlap::UICanvas* BackTopUI() const;
    // The screen for `id`, created from its template when missing; throws ResourceError when
    // the template does not exist (nothing is stored then).
    starlap::UICanvas& GetUI(UIID id);
    template <class T>
    T* GetUI(UIID id) {
        return dynamic_cast<T*>(&GetUI(id));
    }
    starlap::UICanvas& OpenUI(UIID id);
    template <class T>
    T* OpenUI(UIID id) {
        return dynamic_cast<T*>(&OpenUI(id));
    }
    void CloseUI(UIID id);
    bool IsOpened(UIID id) const;
    bool IsOpenedUI(UIID id) const;
    void AddBackUI(starlap::UICanvas* canvas);
    void RemoveBackUI(starlap::UICanvas* canvas);
    void PushBackAction(starlap::UICanvas* canvas, std::function<void()> action);
    void ClearBackKey() { backCanvas.clear(); }
    void ShowLoading_2();
    void HideLoading_2();
    // Keys and pad buttons may act on the screens: nothing covers them (the no-connection gate, a
    // full-screen ad, the loading overlay of a pending scene change).
    bool KeysReachScreens() const;

    // Leaves the current screen for another scene: show the second loading overlay, wait 4 s on
    // a task owned by the game manager (so it outlives the screen), then fade and load `scene`,
    // hiding the overlay once the scene switch is done behind the opaque fade.
    void FadeAndLoad(const std::string& scene);

private:
    const std::function<void()>* FindBackAction(const starlap::UICanvas* canvas) const;
};

}  // namespace starlap
