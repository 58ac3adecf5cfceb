/*
 * Drives start-up as one coroutine that suspends twice, and whatever lies between two waits runs
 * in a single step. The record is loaded first because the level override and the stored colours
 * both dereference it. The scene change and the launch-ad cut-off are handed to uiFade and Timer
 * as callbacks, so Boot does not wait for either before it saves.
 */
#include "game/boot/GameBoot.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSDK.h"
#include "game/audio/SoundManager.h"
#include "game/boot/LoadingScreen.h"
#include "game/core/Bindings.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/TiltCalibration.h"
#include "game/core/TouchControls.h"
#include "game/core/Timer.h"
#include "game/core/uiFade.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/garage/HomeManager.h"

namespace starlap {

void GameBoot::Start() { StartCoroutine(Boot()); }

engine::Routine GameBoot::Boot() {
    auto managersReady = [] { return LoadingScreen::ins && SoundManager::ins; };
    co_await engine::WaitUntil{managersReady};
    engine::Log::Info("boot: loading screen and sound manager ready; loading the player record");
    // Once playerData is set, SoundManager's music and sound gates can open and FirebaseManager's
    // waiting control scheme can be applied.
    DataManager::ins->LoadData();
    Bindings::Reload();
    TouchControls::Reload();
    TiltCalibration::Reload();
    // Started for one level (--level): no launch ad, and the level instead of "Home".
    const bool direct = GameplayLaunch::level.has_value();
    if (direct) {
        AdsSDK::ins->_cancelOpenAppAOA = true;
        // LoadScene gets only a scene name, so the requested level travels in the record.
        DataManager::ins->playerData->level = *GameplayLaunch::level;
    }
    HomeManager::ApplyStoredColors(*DataManager::ins->playerData, *GameManager::ins);

    // A loading screen that no longer exists counts as full; otherwise this wait would never end.
    auto barFull = [] { return !LoadingScreen::ins || LoadingScreen::ins->isLoadingDone; };
    co_await engine::WaitUntil{barFull};
    engine::Log::Info("boot: loading bar full; fading to {}", Constant::SCENE_HOME);

    // Captures direct by value, so the callback does not depend on the coroutine's frame.
    auto toHome = [direct] {
        AdsManager::ins->HideMrec();
        engine::Runtime::Current().LoadScene(direct ? Constant::SCENE_GAMEPLAY : Constant::SCENE_HOME);
        if (LoadingScreen::ins) LoadingScreen::ins->gameObject().SetActive(false);
    };
    uiFade::ins->FadeInOut(toHome, uiFade::kSceneFadeSeconds);
    Timer::Schedule(*GameManager::ins, kLaunchAdWindow, [] {
        engine::Log::Info("boot: dropping any pending app-open ad");
        AdsManager::ins->DropAOA();
        AdsSDK::ins->_cancelOpenAppAOA = true;
    });
    DataManager::ins->SaveData();
}

}  // namespace starlap
