/*
 * Fills the ad policy from stored preferences and remote values, and starts the ad back ends in
 * order. Awake hooks into the remote configuration, whose values are first read into the fields
 * and then, once applied, may trigger the launch ad. Start runs separately as a routine that waits
 * for the managers, sets them up and holds until the configuration answers or a timer gives up.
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
    engine::Ref<AdsSDK> self = this;
    // Set only on the registered instance, so destroying a duplicate in OnDestroy leaves the
    // handlers of the live one in place.
    listening_ = true;
    FirebaseManager::onRemoteValues.read = [self](const sdk::RemoteConfig& rc) {
        if (self) self->ReadRemoteValues(rc);
    };
    FirebaseManager::onRemoteValues.applied = [self] {
        if (self) self->RequestLaunchAd();
    };
}

void AdsSDK::OnDestroy() {
    if (listening_) FirebaseManager::onRemoteValues = {};
}

void AdsSDK::ReadRemoteValues(const sdk::RemoteConfig& rc) {
    auto Long = [](const sdk::RemoteValue& v) { return v.LongValue(); };
    auto Low32 = [](const sdk::RemoteValue& v) { return static_cast<std::int32_t>(v.LongValue()); };
    auto Boolean = [](const sdk::RemoteValue& v) { return v.BooleanValue(); };
    FirebaseManager::ApplyRemote(rc, "levelStartShowAds", levelStartShowAds, Long);
    FirebaseManager::ApplyRemote(rc, "TIME_ADS_CAPPING", timeAdsCapping, Long);
    FirebaseManager::ApplyRemote(rc, "AOA_IsShow", AOA_IsShow, Boolean);
    FirebaseManager::ApplyRemote(rc, "typeAdsResume", typeAdsResume, Low32);
    FirebaseManager::ApplyRemote(rc, "AOA_FirstGame", AOA_FirstGame, Boolean);
}

void AdsSDK::RequestLaunchAd() {
    if (AOA_IsShow && !_cancelOpenAppAOA) {
        engine::Log::Info("Call Show AOA");
        // StartRoutine writes the FirstGame key near its end, so with AOA_FirstGame off a first
        // run that still lacks the key gets no launch ad.
        if (AOA_FirstGame || !engine::Prefs::HasKey("FirstGame")) {
            engine::Log::Info("Call Show AOA 2");
            AOAManager::ins->ShowAOA();
        }
    }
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
    // The field keeps the time of the previous run, while the preference is overwritten below with
    // the present one; dayLastOpen works the same way.
    timeLastOpen = Prefs::GetInt("timeLastOpen", now);
    dayLastOpen = Prefs::GetInt("dayLastOpen", today);
    daysPlayed = Prefs::GetInt("daysPlayed", 0);
    // Counts days with a start, not days gone by: last opened on day 10 and now on day 13 adds 1,
    // a second start on day 13 adds nothing.
    if (today - dayLastOpen >= 1) daysPlayed += 1;
    Prefs::SetInt("NoAds", isNoAds ? 1 : 0);
    Prefs::SetInt("timeInstall", timeInstall);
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

    // Shared between the timer and the wait, because the timer may still fire after the routine
    // has ended.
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
