/*
 * Decides whether an ad request goes on to MaxManager or ends at once, and keeps input blocked
 * while an ad comes up. A request that goes on carries wrapped callbacks: the caller's function
 * runs first, then the blocker goes down. The blocker timers run as routines of this component, so
 * one UnlockControl ends them together. Update feeds the clock that MaxManager compares with the
 * capping time and sets back to zero around full-screen ads.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AOAManager.h"
#include "game/ads/AdsSDK.h"
#include "game/ads/MaxManager.h"
#include "game/core/DataManager.h"
#include "game/core/Timer.h"

namespace starlap {

void AdsManager::Awake() {
    if (!RegisterSingleton()) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AdsManager::Update() {
    const double dt = engine::Time::deltaTime();
    _timeWatchAdsLastest += dt;
    _timeChecker += dt;
    if (_timeChecker > 4.0) {
        _timeChecker = 0.0;
        if (MaxManager::ins && !MaxManager::ins->IsLoadInterstitial()) MaxManager::ins->LoadInterstitial();
    }
}

void AdsManager::ShowInterstitial(const std::string& placement, Callback OnFinish, bool /*isSpam*/) {
    const AdsSDK& sdk = *AdsSDK::ins;
    // Holds OnFinish by reference, which is valid because it runs only before this call returns;
    // finishWrapper below outlives the call and therefore copies it.
    auto finishNow = [this, &OnFinish] {
        if (OnFinish) OnFinish();
        UnlockControl();
    };
    if (sdk.isNoAds || !sdk.canShowAds || sdk.isMkt) {
        finishNow();
        return;
    }
    // The stored level counts from zero. With levelStartShowAds at 3, a stored 1 gives 2 and skips
    // the ad, while a stored 2 gives 3 and goes on; without player data the level counts as 1.
    const std::int64_t levelNumber = DataManager::ins && DataManager::ins->playerData
                                         ? static_cast<std::int64_t>(DataManager::ins->playerData->level) + 1
                                         : 1;
    if (sdk.levelStartShowAds > levelNumber) {
        finishNow();
        return;
    }
    engine::Ref<AdsManager> self = this;
    Callback finishWrapper = [self, OnFinish] {
        if (OnFinish) OnFinish();
        if (self) self->UnlockControl();
    };
    MaxManager::ins->ShowInterstitial(placement, finishWrapper);
}

void AdsManager::ShowRewardedAd(const std::string& nameEvent, Callback OnFinish, Callback OnFail) {
    // With isMkt set the reward is paid at once without an ad; no blocker was raised, so none is
    // taken down.
    if (AdsSDK::ins->isMkt) {
        if (OnFinish) OnFinish();
        return;
    }
    engine::Ref<AdsManager> self = this;
    Callback finishWrapper = [self, OnFinish] {
        if (OnFinish) OnFinish();
        if (self) self->UnlockControl();
    };
    Callback failWrapper = [self, OnFail] {
        if (OnFail) OnFail();
        if (self) self->UnlockControl();
    };
    MaxManager::ins->ShowRewardedAd(nameEvent, finishWrapper, failWrapper);
}

void AdsManager::ShowBanner() {
    if (!AdsSDK::ins->isNoAds) ShowBannerInBottom();
}

void AdsManager::ShowBannerInBottom() {
    if (!AdsSDK::ins->isNoAds) MaxManager::ins->ShowBannerInBottom();
}

void AdsManager::ShowBannerInTop() { MaxManager::ins->ShowBannerInTop(); }

void AdsManager::HideBanner() { MaxManager::ins->HideBanner(); }

void AdsManager::ShowMrec() { MaxManager::ins->ShowMrec(); }

void AdsManager::HideMrec() { MaxManager::ins->HideMrec(); }

void AdsManager::DropAOA() {
    if (!AOAManager::ins) return;
    // A show routine still waiting is stopped and its handle emptied, so a second drop finds
    // nothing to stop.
    if (AOAManager::ins->i_ShowAOA) {
        AOAManager::ins->StopCoroutine(AOAManager::ins->i_ShowAOA);
        AOAManager::ins->i_ShowAOA = {};
    }
    AOAManager::ins->dropAOA = true;
}

// The blocker's timers run in unscaled time: an ad brought up while the game is paused (time
// scale 0) must not keep the blocker up until some notice happens to come.
void AdsManager::BlockControl() {
    if (panelBlockControl) panelBlockControl->SetActive(true);
    Timer::ScheduleUnscaled(*this, 2.0f, [this] { UnlockControl(); });
}

void AdsManager::BlockControlAOA(float time) {
    if (panelBlockControl) panelBlockControl->SetActive(true);
    Timer::ScheduleUnscaled(*this, time, [this] {
        UnlockControl();
        DropAOA();
    });
}

// Stopping this component's routines cancels every blocker timer not yet run, including a
// pending app-open drop.
void AdsManager::UnlockControl() {
    StopAllCoroutines();
    if (panelBlockControl) panelBlockControl->SetActive(false);
}

}  // namespace starlap
