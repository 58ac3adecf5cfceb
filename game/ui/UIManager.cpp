/*
 * Keeps a registry of screens by id and routes the back key to the top of a list of opened ones.
 * GetUI finds a screen or builds it from its template; OpenUI then has it join the back list with
 * its action before it is shown, and closing takes it off again. A closed screen stays registered
 * and hidden for the next open unless it is destroyed on close. FadeAndLoad covers a scene change
 * with the loading overlay, which also holds back the keys.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/Timer.h"
#include "game/core/uiFade.h"
#include "game/ui/AdOverlay.h"
#include "game/ui/CanvasNoInternet.h"

#include <algorithm>

namespace starlap {

using engine::Ref;

void UIManager::Awake() {
    ins = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void UIManager::Start() {
    for (const auto& canvas : uICanvas) {
        if (!canvas) continue;
        // emplace leaves an existing entry untouched, so of two placed screens with one id the
        // earlier in uICanvas is kept.
        if (!UICanvas.emplace(canvas->UI_ID, canvas).second) {
            engine::Log::Error("two screens placed in the scene claim {}; the second is ignored", UIIDName(canvas->UI_ID));
        }
    }
}

bool UIManager::KeysReachScreens() const {
    if (CanvasNoInternet::Covering() || AdOverlay::FullScreenShown()) return false;
    return !(obj_loading2 && obj_loading2->activeSelf());
}

// The back key (Escape, pad B) acts once per press: a held key does not act again, so Escape can
// open the pause menu and, pressed again, close it.
void UIManager::LateUpdate() {
    using engine::Input;
    using engine::KeyCode;
    if (!(Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::PadB)) || !KeysReachScreens()) return;
    starlap::UICanvas* top = BackTopUI();
    if (!top) return;
    const auto* action = FindBackAction(top);
    // Returning here leaves the press unconsumed, as the keys are used up only after an action has
    // run.
    if (!action) return;
    (*action)();
    // One press goes back one screen, even when the screen it opens goes back too.
    Input::UseKeyDown(KeyCode::Escape);
    Input::UseKeyDown(KeyCode::PadB);
}

starlap::UICanvas* UIManager::BackTopUI() const {
    if (backCanvas.empty()) return nullptr;
    return backCanvas.back().Get();
}

starlap::UICanvas& UIManager::GetUI(UIID id) {
    auto it = UICanvas.find(id);
    // An entry can outlive its screen: one closed with IsDestroyOnClose stays in the map until
    // this test finds it gone or about to go, and a fresh screen replaces it.
    if (it == UICanvas.end() || !it->second || it->second->IsDestroyPending()) {
        engine::Transform* parent = CanvasParentTF.Get();
        engine::GameObject* made = engine::Runtime::Current().Instantiate(UITemplatePath(id), parent);
        auto* screen = made ? made->GetComponent<starlap::UICanvas>() : nullptr;
        if (!screen) {
            if (made) engine::GameObject::Destroy(made);
            throw engine::ResourceError("template '" + UITemplatePath(id) + "' has no screen component");
        }
        // GetUI alone hands out a new screen hidden; OpenUI shows it after Setup.
        made->SetActive(false);
        UICanvas[id] = screen;
        return *screen;
    }
    return *it->second;
}

starlap::UICanvas& UIManager::OpenUI(UIID id) {
    starlap::UICanvas& screen = GetUI(id);
    screen.Setup();
    screen.Open();
    return screen;
}

void UIManager::CloseUI(UIID id) {
    // Without the test, GetUI would build a missing screen just to close it.
    if (IsOpened(id)) GetUI(id).Close();
}

// True for a hidden screen too, as long as it exists; IsOpenedUI also asks whether it is active.
bool UIManager::IsOpened(UIID id) const {
    auto it = UICanvas.find(id);
    return it != UICanvas.end() && it->second && !it->second->IsDestroyPending();
}

bool UIManager::IsOpenedUI(UIID id) const {
    return IsOpened(id) && UICanvas.at(id)->gameObject().activeInHierarchy();
}

void UIManager::AddBackUI(starlap::UICanvas* canvas) {
    // Setup calls this on every open; a screen already listed keeps its place instead of being
    // listed twice, so one removal is enough.
    if (std::find(backCanvas.begin(), backCanvas.end(), canvas) == backCanvas.end()) backCanvas.emplace_back(canvas);
}

void UIManager::RemoveBackUI(starlap::UICanvas* canvas) {
    auto it = std::find(backCanvas.begin(), backCanvas.end(), canvas);
    if (it != backCanvas.end()) backCanvas.erase(it);
}

const std::function<void()>* UIManager::FindBackAction(const starlap::UICanvas* canvas) const {
    for (const auto& [screen, action] : BackActionEvents) {
        if (screen.Get() == canvas) return &action;
    }
    return nullptr;
}

void UIManager::PushBackAction(starlap::UICanvas* canvas, std::function<void()> action) {
    if (FindBackAction(canvas)) return;
    // A destroyed screen's entry can never match again (its reference reads absent), so a
    // new screen at a reused address gets its own action.
    BackActionEvents.emplace_back(canvas, std::move(action));
}

void UIManager::ShowLoading_2() {
    if (obj_loading2) obj_loading2->SetActive(true);
    AdsManager::ins->ShowMrec();
}

void UIManager::HideLoading_2() {
    if (obj_loading2) obj_loading2->SetActive(false);
    AdsManager::ins->HideMrec();
}

void UIManager::FadeAndLoad(const std::string& scene) {
    ShowLoading_2();
    // The lambda copies the scene name because the caller's string may be gone when it runs 4 s
    // later. The overlay stays up meanwhile, so KeysReachScreens keeps the back key from acting
    // during the wait.
    Timer::Schedule(*GameManager::ins, 4.0f, [scene] {
        uiFade::ins->FadeInOut(
            [scene] {
                engine::Runtime::Current().LoadScene(scene);
                UIManager::ins->HideLoading_2();
            },
            uiFade::kSceneFadeSeconds);
    });
}

}  // namespace starlap
