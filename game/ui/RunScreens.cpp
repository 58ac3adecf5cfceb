/*
 * Turns the run's events into screens. Awake subscribes once, and OnRunEvent then opens or closes
 * the HUD at once or schedules a result screen on the run that ended. Each delayed step checks
 * again, when it fires, that its run still exists and was not abandoned.
 */
#include "game/ui/RunScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/ads/AdsManager.h"
#include "game/core/Constant.h"
#include "game/core/Timer.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/ReplayTape.h"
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

// The result screens of the run before a restart go, with the MREC they showed beside them.
void CloseResults() {
    if (!UIManager::ins) return;
    bool shown = false;
    for (UIID id : {UIID::UICVictory, UIID::UICFail}) {
        if (!UIManager::ins->IsOpenedUI(id)) continue;
        UIManager::ins->CloseUI(id);
        shown = true;
    }
    // A restart in the middle of a run finds no result screen open and leaves the MREC alone.
    if (shown && AdsManager::ins) AdsManager::ins->HideMrec();
}

}  // namespace

// A watched run ends back on the level map: there is nothing to score or to replay.
void RunScreens::BackToMap() {
    if (!UIManager::ins) return;
    // The run is given up before the fade starts, since the delayed steps go by abandoned() to
    // tell that the player has left.
    if (IngameManager::ins) IngameManager::ins->Abandon();
    UIManager::ins->FadeAndLoad(Constant::SCENE_HOME);
}

void RunScreens::Awake() {
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager& run) { OnRunEvent(e, run); });
}

void RunScreens::OnRunEvent(RunEvent e, IngameManager& run) {
    switch (e) {
        case RunEvent::Entered: OpenHud(run); break;
        case RunEvent::NoLevel: CloseHud(); break;
        case RunEvent::Finished:
        case RunEvent::Crashed:
            if (ReplayLaunch::watching != RunSource::None) {
                // Held as Refs and tested after the delay, because the level or this component may
                // be gone by then.
                engine::Ref<IngameManager> ended = &run;
                engine::Ref<RunScreens> self = this;
                Timer::Schedule(run, kResultDelay, [ended, self] {
                    if (ended && !ended->abandoned() && self) self->BackToMap();
                });
                break;
            }
            // Just Finished and Crashed reach this line, so whatever is not a finish is a crash.
            e == RunEvent::Finished ? OpenVictoryLater(run) : OpenFailLater(run);
            break;
        case RunEvent::Restarted:
            // The results close first, so the HUD does not open beneath them.
            CloseResults();
            OpenHud(run);
            break;
        // These change no screen. Naming them instead of using a default lets a compiler that
        // checks enum switches point out a newly added event.
        case RunEvent::Started:
        case RunEvent::Coin:
        case RunEvent::Split:
        case RunEvent::Abandoned: break;
    }
}

// The HUD and the controls stay up through the delay here, while OpenFailLater removes them at
// once.
void RunScreens::OpenVictoryLater(IngameManager& run) {
    engine::Ref<IngameManager> ended = &run;
    Timer::Schedule(run, kResultDelay, [ended] {
        if (!ended || ended->abandoned()) return;  // the player left in the meantime
        Open(UIID::UICVictory);
        CloseHud();
        HideControls(*ended);
    });
}

void RunScreens::OpenFailLater(IngameManager& run) {
    CloseHud();
    HideControls(run);
    engine::Ref<IngameManager> ended = &run;
    Timer::Schedule(run, kResultDelay, [ended] {
        if (!ended || ended->abandoned()) return;
        Open(UIID::UICFail);
        if (SoundManager::ins) SoundManager::PlayEfxSound(SoundManager::ins->fail);
    });
}

void RunScreens::OpenHud(IngameManager& run) {
    if (!UIManager::ins) return;
    // A HUD that fails to build costs only the HUD: the exception is logged, the level goes on,
    // and coinTarget keeps its earlier value.
    try {
        if (CanvasGameplay* hud = UIManager::ins->OpenUI<CanvasGameplay>(UIID::UICGamePlay)) run.coinTarget = hud->transCoinIcon;
    } catch (const std::exception& e) {
        engine::Log::Warning("gameplay: no HUD: {}", e.what());
    }
}

}  // namespace starlap
