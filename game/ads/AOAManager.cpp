/*
 * Keeps one app-open ad loaded and decides when it may cover the game. Setup starts the network
 * and the first LoadAd; each answer returns through the main loop to OnLoadAnswered, while Update
 * handles time-outs and due retries. OnApplicationPause leads to ShowAOA, whose routine waits for
 * an ad or a deadline before ShowAdIfAvailable makes the last checks. The load state is static, so
 * it goes on without a live manager, whereas isShowingAd belongs to the instance and is reached
 * through a checked Ref.
 */
#include "game/ads/AOAManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSDK.h"
#include "game/ads/MaxManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/Timer.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/DirectNetwork.h"

namespace starlap {

using engine::Log;

namespace {

const char* B(bool v) { return v ? "True" : "False"; }

// Hands a step that arrived on the network's thread to the main loop, keeping the order. The
// poster, not the runtime, travels to that thread: a step arriving after the runtime is gone is
// dropped.
using Poster = engine::MainThreadQueue::Poster;
void OnMain(const Poster& main, std::function<void()> step) { main.Post(std::move(step)); }
Poster MainLoop() { return engine::Runtime::Current().mainThread().poster(); }
double Now() { return engine::Time::unscaledTimeAsDouble(); }

}  // namespace

void AOAManager::Awake() {
    // A component whose registration is refused leaves here, before it could reset the static load
    // state the registered manager is using.
    if (!RegisterSingleton()) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    ResetLoadState();
}

// lastLoad_ is not reset. If load 3 is pending here, its late answer meets _isLoading false, or
// later a lastLoad_ of 4, and is ignored either way.
void AOAManager::ResetLoadState() {
    ad.reset();
    _isLoading = false;
    _timeLoad = 0;
    loadRetry_.Reset();
}

void AOAManager::Setup() {
    auto* net = sdk::DirectNetwork::Find();
    if (!net) {
        Log::Warning("app-open ads unavailable: the second ad network is not running");
        return;
    }
    AD_UNIT_ID = sdk::AdsConfig::Load().appOpenUnit;
    ResetLoadState();
    const Poster toMain = MainLoop();
    net->Initialize([toMain](const sdk::InitStatus&) {
        OnMain(toMain, [] {
            Log::Info("Load AOA ...");
            LoadAd();
        });
    });
}

// While a failed load waits out its back-off, asking again changes nothing: the retry comes when
// it is due (Update), so a flood of requests cannot defeat the back-off.
void AOAManager::LoadAd() {
    if (IsAdAvailable() || _isLoading) return;
    if (loadRetry_.Backing(Now())) return;
    auto* net = sdk::DirectNetwork::Find();
    if (!net) return;
    // The state and the load number are set before the request goes out, so even an immediate
    // answer finds the load it belongs to.
    _isLoading = true;
    loadRetry_.Started(Now());
    const std::uint64_t load = ++lastLoad_;
    const Poster toMain = MainLoop();
    net->LoadAppOpen(AD_UNIT_ID, orientation, sdk::AdRequest{},
                     [toMain, load](std::shared_ptr<sdk::AppOpenAd> loaded, const std::optional<sdk::AdError>& error) {
                         // No error but also no ad counts as a failure. Only this flag crosses to
                         // the main loop, so the error reference is not used after the callback
                         // returns.
                         const bool failed = error.has_value() || !loaded;
                         OnMain(toMain, [load, loaded, failed] { OnLoadAnswered(load, loaded, failed); });
                     });
}

// Only the answer to the load in flight counts. A network that answers a load twice would
// otherwise swap out an ad while it is on screen (losing its close notice), or start a second
// chain of immediate retries beside the first.
void AOAManager::OnLoadAnswered(std::uint64_t load, std::shared_ptr<sdk::AppOpenAd> loaded, bool failed) {
    // A load that timed out is over as well: if load 5 is counted as failed in Update, its real
    // answer is dropped even when it carries an ad, both before and after load 6 starts.
    if (!_isLoading || load != lastLoad_) {
        Log::Info("app-open ad: an extra answer to an earlier load; ignored");
        return;
    }
    _isLoading = false;
    if (failed) {
        ++_timeLoad;
        loadRetry_.Failed(Now());
        return;
    }
    _timeLoad = 0;
    loadRetry_.Succeeded();
    ad = std::move(loaded);
}

void AOAManager::Update() {
    if (ins.Get() != this) return;
    const double now = Now();
    if (_isLoading && loadRetry_.TimedOut(now)) {
        Log::Warning("app-open ad: no answer to a load within {} s; counted as failed", LoadRetry::kLoadTimeout);
        // Passing the current number makes the time-out pass the check in OnLoadAnswered and take
        // the same path as a failure from the network.
        OnLoadAnswered(lastLoad_, nullptr, true);
    }
    if (!_isLoading && !IsAdAvailable() && loadRetry_.RetryDue(now)) LoadAd();
}

void AOAManager::ShowAOA() {
    const AdsSDK& sdk = *AdsSDK::ins;
    if (sdk.isNoAds || sdk.isMkt || !sdk.AOA_IsShow) return;
    Log::Info("Call Show AOA 3");
    AdsManager::ins->BlockControlAOA(3.0f);
    // One attempt runs at a time; a newer call replaces the attempt still waiting.
    if (i_ShowAOA) StopCoroutine(i_ShowAOA);
    i_ShowAOA = StartCoroutine(ShowRoutine());
}

engine::Routine AOAManager::ShowRoutine() {
    LoadAd();
    // Cleared at the start, so only a value set during the wait can cancel this attempt.
    dropAOA = false;
    // Each attempt has its own flag, shared with its timer. A timer left over from a stopped
    // attempt sets the old flag and cannot cut the new wait short.
    auto waiting = std::make_shared<bool>(false);
    // Outlives this routine on purpose: stopping the attempt does not cancel the ten seconds.
    Timer::Schedule(*this, 10.0f, [waiting] {
        Log::Info("Drop AOA");
        *waiting = true;
    });
    auto readyOrTimedOut = [waiting] { return *waiting || IsAdAvailable(); };
    // Ends on whichever comes first, an ad or the ten seconds. After a time-out without an ad,
    // ShowAdIfAvailable finds nothing and returns.
    co_await engine::WaitUntil{readyOrTimedOut};
    Log::Info("Drop AOA: {} - {}", B(*waiting), B(IsAdAvailable()));
    i_ShowAOA = {};
    if (!dropAOA) ShowAdIfAvailable();
}

void AOAManager::ShowAdIfAvailable() {
    if (engine::Platform::isEditor()) return;
    const AdsSDK& sdk = *AdsSDK::ins;
    const bool videoShown = MaxManager::ins && MaxManager::ins->showingVideoAds;
    Log::Info("Call Show AOA: {} {} {} {} {}", B(IsAdAvailable()), B(isShowingAd), B(videoShown), B(sdk.isNoAds),
              B(sdk.AOA_IsShow));
    if (!IsAdAvailable() || isShowingAd || videoShown) return;
    if (sdk.isNoAds || !sdk.AOA_IsShow) return;
    AdsManager::ins->UnlockControl();
    auto shown = ad;
    RegisterHandlers(*shown);
    // Set before Show instead of waiting for the presented notice, so a second call in between is
    // refused and a pause caused by the ad is recognised as such.
    isShowingAd = true;
    shown->Show();
    Log::Info("Show AOA Done");
    FirebaseManager::LogEvent("af_AOA");
}

// Every notice is posted to the main loop. The handlers hold a Ref that is tested when the step
// runs, because the manager may be gone by then; replacing the ad needs only static state and
// happens regardless.
void AOAManager::RegisterHandlers(sdk::AppOpenAd& shown) {
    const Poster toMain = MainLoop();
    engine::Ref<AOAManager> self = this;
    sdk::AppOpenHandlers h;
    h.dismissed = [toMain, self] {
        OnMain(toMain, [self] {
            Log::Info("Closed app open ad");
            // The used ad must be dropped first, since LoadAd returns at once while one is
            // available.
            ad.reset();
            LoadAd();
            if (!self) return;
            AOAManager* m = self.Get();
            // isShowingAd stays true for three seconds after closing, so a return to the
            // foreground reported just after the ad does not bring up another one. A failed
            // presentation clears it at once.
            Timer::Schedule(*m, 3.0f, [self] {
                if (self) self->isShowingAd = false;
            });
            AdsManager::ins->UnlockControl();
        });
    };
    h.failedToPresent = [toMain, self](const sdk::AdError& error) {
        // The text is copied here because the error is only borrowed for the length of this call.
        std::string reason = error.GetMessage();
        OnMain(toMain, [self, reason] {
            Log::Info("Failed to present the ad (reason: {})", reason);
            ad.reset();
            LoadAd();
            if (self) self->isShowingAd = false;
            AdsManager::ins->UnlockControl();
        });
    };
    h.presented = [toMain, self] {
        OnMain(toMain, [self] {
            Log::Info("Displayed app open ad");
            if (self) self->isShowingAd = true;
            AdsManager::ins->UnlockControl();
        });
    };
    h.impressionRecorded = [toMain] { OnMain(toMain, [] { Log::Info("Recorded ad impression"); }); };
    h.paid = [toMain](const sdk::AdValue& v) {
        OnMain(toMain, [v] { Log::Info("Received paid event. (currency: {}, value: {}", v.currencyCode, v.value); });
    };
    shown.SetHandlers(std::move(h));
}

void AOAManager::OnApplicationPause(bool paused) {
    if (engine::Platform::isEditor() || !AdsSDK::ins || !AdsSDK::ins->AdsResume) return;
    if (paused) {
        Log::Info("AOA_Back ra ngoài");
        return;
    }
    MaxManager* max = MaxManager::ins.Get();
    // Coming back from a full-screen ad also arrives as a resume. The flags are used up by it:
    // this resume shows nothing, and the next one is treated as a real return to the game.
    if ((max && max->showingVideoAds) || isShowingAd) {
        if (max) max->showingVideoAds = false;
        isShowingAd = false;
        return;
    }
    if (IsAdAvailable()) {
        ShowAOA();
        return;
    }
    // With no ad in hand, one is requested for a later return and an interstitial is asked for in
    // its place.
    LoadAd();
    AdsManager::ins->ShowInterstitial("", nullptr, false);
}

}  // namespace starlap
