#include "game/ui/RunScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/core/Timer.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/CanvasGameplay.h"
#include "game/ui/UIManager.h"

namespace starlap {

namespace {

void CloseHud() {
    if (UIManager::ins && UIManager::ins->IsOpened(UIID::UICGamePlay)) UIManager::ins->CloseUI(UIID::UICGamePlay);
}

void HideControls(IngameManager& run) {
    if (run.obj_uiControll) run.obj_uiControll->SetActive(false);
}

void Open(UIID id) {
    if (UIManager::ins) UIManager::ins->OpenUI(id);
}

}  // namespace

void RunScreens::Awake() {
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager& run) { OnRunEvent(e, run); });
}

void RunScreens::OnRunEvent(RunEvent e, IngameManager& run) {
    switch (e) {
        case RunEvent::Entered: OpenHud(run); break;
        case RunEvent::NoLevel: CloseHud(); break;
        case RunEvent::Finished: {
            engine::Ref<IngameManager> ended = &run;
            Timer::Schedule(run, kResultDelay, [ended] {
                if (!ended || ended->abandoned()) return;  // the player left in the meantime
                Open(UIID::UICVictory);
                CloseHud();
                HideControls(*ended);
            });
            break;
        }
        case RunEvent::Crashed: {
            CloseHud();
            HideControls(run);
            engine::Ref<IngameManager> ended = &run;
            Timer::Schedule(run, kResultDelay, [ended] {
                if (!ended || ended->abandoned()) return;
                Open(UIID::UICFail);
                if (SoundManager::ins) SoundManager::PlayEfxSound(SoundManager::ins->fail);
            });
            break;
        }
        case RunEvent::Started:
        case RunEvent::Coin:
        case RunEvent::Abandoned: break;
    }
}

void RunScreens::OpenHud(IngameManager& run) {
    if (!UIManager::ins) return;
    try {
        if (CanvasGameplay* hud = UIManager::ins->OpenUI<CanvasGameplay>(UIID::UICGamePlay)) run.coinTarget = hud->transCoinIcon;
    } catch (const std::exception& e) {
        engine::Log::Warning("gameplay: no HUD: {}", e.what());
    }
}

}  // namespace starlap
