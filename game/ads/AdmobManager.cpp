/*
 * Keeps a backup interstitial loaded and reports back to whoever asked for it to be shown. Each ad
 * object serves one load and one show: RequestAndLoadInterstitialAd replaces it, wires the
 * handlers and starts the load, and a close or a failed show calls it again. Handlers post their
 * work to the main loop, where it runs only if the manager lives and the ad is still the current
 * one. Update turns silence into a failure and starts the retries through retry_.
 */
#include "game/ads/AdmobManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/DirectNetwork.h"

namespace starlap {

using engine::Log;

namespace {
const char* B(bool v) { return v ? "True" : "False"; }
double Now() { return engine::Time::unscaledTimeAsDouble(); }
}  // namespace

void AdmobManager::Awake() {
    if (!RegisterSingleton()) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    const auto config = sdk::AdsConfig::Load();
    _adUnitId_inter = config.interstitialUnit;
    _adTest = config.testInterstitialUnit;
    requestKeyword_ = config.requestKeyword;
}

// On a phone the network would also pause the game while its ad covers the screen; the desktop
// build pauses through the window's own focus notices instead.
void AdmobManager::Setup() {
    auto* net = sdk::DirectNetwork::Find();
    if (!net) {
        Log::Warning("backup interstitial unavailable: the second ad network is not running");
        return;
    }
    engine::Ref<AdmobManager> self = this;
    net->Initialize([net, self](const sdk::InitStatus&) {
        Log::Info("Initialization complete.");
        // The load is moved to the main thread, and the Ref is tested there, since the manager may
        // be destroyed while the network initialises.
        net->RunOnMainThread([self] {
            if (self) self->RequestAndLoadInterstitialAd();
        });
    });
}

sdk::AdRequest AdmobManager::CreateAdRequest() const {
    sdk::AdRequest request;
    request.AddKeyword(requestKeyword_);
    return request;
}

void AdmobManager::PrintStatus(const std::string& message) const { Log::Info("{}", message); }

void AdmobManager::RequestAndLoadInterstitialAd() {
    auto* net = sdk::DirectNetwork::Find();
    if (!net) return;
    // The previous ad is given up even if it was loaded. Its notices still on the way fail the
    // comparison in onMain once the new object is in place.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = net->CreateInterstitial(_adUnitId_inter);
    // The poster, not the runtime, goes to the network's thread: it drops steps once the runtime is gone.
    engine::MainThreadQueue::Poster toMain = engine::Runtime::Current().mainThread().poster();
    engine::Ref<AdmobManager> self = this;
    // Weak, because the ad stores the handlers: a strong pointer inside them would make the ad
    // keep itself alive.
    std::weak_ptr<sdk::DirectInterstitial> object = interstitialAd;
    // Each notice becomes one main-loop step; a notice of an ad object already replaced is old news.
    auto onMain = [toMain, self, object](std::function<void(AdmobManager&)> step) {
        toMain.Post([self, object, step = std::move(step)] {
            auto current = object.lock();
            if (self && current && self->interstitialAd == current) step(*self);
        });
    };
    sdk::InterstitialHandlers h;
    h.loaded = [onMain] {
        onMain([](AdmobManager& m) {
            m.retry_.Succeeded();
            m.PrintStatus("Interstitial ad loaded.");
        });
    };
    // A failed load is tried again after its back-off (Update), not at once: offline, an
    // immediate retry would fail and reload every frame.
    h.failedToLoad = [onMain](const sdk::AdError& error) {
        std::string message = error.GetMessage();
        onMain([message](AdmobManager& m) {
            m.PrintStatus("Interstitial ad failed to load with error: " + message);
            m.retry_.Failed(Now());
        });
    };
    h.opening = [onMain] { onMain([](AdmobManager& m) { m.PrintStatus("Interstitial ad opening."); }); };
    h.closed = [onMain] {
        onMain([](AdmobManager& m) {
            m.PrintStatus("Interstitial ad closed.");
            // The callback is copied first and called last. It may call ShowInterstitialAd again,
            // which overwrites _onInter_Finish, and by then the next load has been requested. Once
            // the ad is replaced, a repeated close notice from the old one is dropped, so finish
            // does not run twice for one show.
            auto finish = m._onInter_Finish;
            m.RequestAndLoadInterstitialAd();
            FirebaseManager::ads_inter_show_admob();
            if (finish) finish();
        });
    };
    h.impressionRecorded = [onMain] {
        onMain([](AdmobManager& m) { m.PrintStatus("Interstitial ad recorded an impression."); });
    };
    h.failedToShow = [onMain](const sdk::AdError&) {
        onMain([](AdmobManager& m) {
            m.PrintStatus("Interstitial ad failed to show.");
            // A failed show ends like a close: the caller waiting on the callback continues, and
            // only the analytics event differs.
            auto finish = m._onInter_Finish;
            m.RequestAndLoadInterstitialAd();
            FirebaseManager::ads_inter_display_fail_admob();
            if (finish) finish();
        });
    };
    h.paid = [onMain](const sdk::AdValue& v) {
        onMain([v](AdmobManager& m) {
            m.PrintStatus(fmt::format("{} (currency: {}, value: {}", "Interstitial ad received a paid event.",
                                      v.currencyCode, v.value));
            Log::Info("Interstitial revenue paid");
            ImpressionData data;
            data.AdFormat = "interstitial";
            data.AdUnitIdentifier = data.CountryCode = data.NetworkName = data.Placement = "admob";
            data.Revenue = static_cast<double>(v.value);
            FirebaseManager::ADS_RevenuePain(data);
        });
    };
    // Handlers and the retry clock are in place before Load, so no answer can come ahead of them
    // and the time-out is measured from the request.
    interstitialAd->SetHandlers(std::move(h));
    retry_.Started(Now());
    interstitialAd->Load(CreateAdRequest());
}

void AdmobManager::Update() {
    if (ins.Get() != this) return;
    const double now = Now();
    // Unlike a replaced ad, a timed-out one remains current until the retry. If its answer arrives
    // before then, the loaded handler still runs and marks the load as succeeded.
    if (retry_.TimedOut(now)) {
        PrintStatus(fmt::format("Interstitial ad failed to load with error: no answer within {} s", LoadRetry::kLoadTimeout));
        retry_.Failed(now);
    }
    if (retry_.RetryDue(now)) RequestAndLoadInterstitialAd();
}

bool AdmobManager::IsInterReady() {
    const bool exists = interstitialAd != nullptr;
    const bool loaded = exists && interstitialAd->IsLoaded();
    Log::Info("check admob inter: {} {}", B(exists), B(loaded));
    return exists && loaded;
}

// OnFinish is called on both paths: after the ad closes or fails to show, or at once when none is
// loaded, so a caller can hang its next step on it. The second path starts no load and leaves that
// to the retry in Update.
void AdmobManager::ShowInterstitialAd(std::function<void()> OnFinish) {
    if (interstitialAd && interstitialAd->IsLoaded()) {
        AdsManager::ins->_timeWatchAdsLastest = 0.0;
        // Stored before Show, because the close and failure handlers read it from here.
        _onInter_Finish = std::move(OnFinish);
        interstitialAd->Show();
        return;
    }
    FirebaseManager::ads_inter_load_fail_admob();
    PrintStatus("Interstitial ad is not ready yet.");
    if (OnFinish) OnFinish();
}

}  // namespace starlap
