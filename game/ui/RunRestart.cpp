#include "game/ui/RunRestart.h"

#include "game/ads/AdsManager.h"
#include "game/core/Bindings.h"
#include "game/core/GamePause.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/UIManager.h"

namespace starlap {

bool RunRestart::Pressed() { return Bindings::Current().Down(Action::Restart); }

bool RunRestart::Allowed() {
    if (!IngameManager::ins || !IngameManager::ins->currentLevel || !UIManager::ins) return false;
    if (!UIManager::ins->KeysReachScreens()) return false;
    // Over the level itself, its HUD and pause menu, or its result screens; not under another screen.
    const UICanvas* top = UIManager::ins->BackTopUI();
    return !top || top->UI_ID == UIID::UICGamePlay || top->UI_ID == UIID::UICVictory || top->UI_ID == UIID::UICFail;
}

void RunRestart::Restart() {
    if (AdsManager::ins) AdsManager::ins->ShowInterstitial("", nullptr, false);
    IngameManager::ins->Restart();
    GamePause::Release(PauseHolder::Menu);
}

void RunRestart::Update() {
    if (Pressed() && Allowed()) Restart();
}

}  // namespace starlap
