/*
 * Reads the install record, starts the ad back ends and marks ad set-up as done. Start runs this
 * as one routine: it waits for the three managers it tests, calls the back ends' Setup in turn,
 * then waits for the remote configuration or a timer. _isAdsSetupDone stays false until that
 * second wait ends.
 */
#include "game/ads/AdsSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "game/ads/AOAManager.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MaxManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/GameHelper.h"
#include "game/core/Timer.h"

#include <memory>

namespace starlap {

void AdsSDK::Awake() {
    if (!RegisterSingleton()) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AdsSDK::Start() {
    if (ins.Get() == this) StartCoroutine(StartRoutine());
}

void AdsSDK::ReadBookkeeping() {
    using engine::Prefs;
    _isAdsSetupDone = false;
    _cancelOpenAppAOA = false;
    isNoAds = Prefs::GetInt("NoAds", 0) == 1;
    const int now = GameHelper::CurrentTimeInSecond();
    const int today = GameHelper::GetDayNow();
    timeInstall = Prefs::GetInt("timeInstall", now);
    timeLastOpen = Prefs::GetInt("timeLastOpen", now);
    dayLastOpen = Prefs::GetInt("dayLastOpen", today);
    daysPlayed = Prefs::GetInt("daysPlayed", 0);
    // One launch adds at most one day, however long the gap: day 100 followed by day 103 raises
    // daysPlayed by 1. On a first launch the default is today, so it stays 0.
    if (today - dayLastOpen >= 1) daysPlayed += 1;
    Prefs::SetInt("NoAds", isNoAds ? 1 : 0);
    Prefs::SetInt("timeInstall", timeInstall);
    // The store gets this launch's time, while the field keeps the earlier value read above.
    Prefs::SetInt("timeLastOpen", now);
    Prefs::SetInt("dayLastOpen", today);
    Prefs::SetInt("daysPlayed", daysPlayed);
    engine::Log::Info("ads: install bookkeeping read (days played {}, no ads {})", daysPlayed, isNoAds);
}

engine::Routine AdsSDK::StartRoutine() {
    ReadBookkeeping();
    auto managersExist = [] { return AdsManager::ins && MaxManager::ins && FirebaseManager::ins; };
    co_await engine::WaitUntil{managersExist};
    AOAManager::Setup();
    AdmobManager::ins->Setup();
    MaxManager::ins->Setup();
    engine::Log::Info("ads: back ends started; waiting for the remote configuration");

    // Shared by the timer and the wait condition, so the flag lives as long as either holds it.
    auto check = std::make_shared<bool>(false);
    Timer::Schedule(*this, 2.0f, [check] { *check = true; });
    auto configOrTimeout = [check] { return FirebaseManager::ins->is_remote_config_done || *check; };
    co_await engine::WaitUntil{configOrTimeout};

    engine::Prefs::SetInt("FirstGame", 1);
    _isAdsSetupDone = true;
    engine::Log::Info("ads: set-up done ({})", *check ? "remote configuration timed out" : "remote configuration answered");
    FirebaseManager::LogEvent("open_app");
}

}  // namespace starlap
