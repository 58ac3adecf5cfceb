/*
 * Runs the mediated ads: it loads the four formats, shows them on request and turns the network's
 * notices into game callbacks, analytics and blocker changes. Setup starts the network, whose
 * answer leads to OnSdkInitialized, where each format gets its notice handlers and its first load.
 * From then on a LoadRetry per format decides when a load may go out, and Update turns unanswered
 * loads into failures and sends due retries. Show requests store their callbacks in members, which
 * the display and close notices call later. A full-screen ad that closes or fails to display asks
 * for its successor at once.
 */
#include "game/ads/MaxManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSDK.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/Timer.h"
#include "sdk/ads/MediationNetwork.h"

#include <fmt/format.h>

namespace starlap {

using engine::Log;

namespace {
bool InEditor() { return engine::Platform::isEditor(); }
bool HasNetwork() {
    return engine::Platform::internetReachability() != engine::NetworkReachability::NotReachable;
}
// The one clock passed to every LoadRetry here; times from a scaled clock must not be mixed in, or
// time-outs and back-offs would be compared against another scale.
double Now() { return engine::Time::unscaledTimeAsDouble(); }
const std::string kNoAnswer = fmt::format("no answer within {} s", LoadRetry::kLoadTimeout);
}  // namespace

void MaxManager::Awake() {
    if (!RegisterSingleton()) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Unit ids for both platforms are copied; which set is used is decided at each call from
    // AdsManager's isIOS, so AdsManager must exist before an id is asked for.
    config_ = sdk::AdsConfig::Load();
    sdkKey_ = config_.sdkKey;
    InterstitialAdUnitId = config_.units.interstitial;
    RewardedAdUnitId = config_.units.rewarded;
    BannerAdUnitId = config_.units.banner;
    MrecAdUnitId = config_.units.mrec;
    InterstitialAdUnitId_IOS = config_.unitsIos.interstitial;
    RewardedAdUnitId_IOS = config_.unitsIos.rewarded;
    BannerAdUnitId_IOS = config_.unitsIos.banner;
    MrecAdUnitId_IOS = config_.unitsIos.mrec;
}

void MaxManager::Update() {
    if (ins.Get() != this) return;
    const double now = Now();
    // Time-outs come before retries. A load started at 100 s and still unanswered at 130 s fails
    // here with a first wait of 2 s, so its retry goes out from 132 s, not in this same frame.
    if (interstitialLoad_.TimedOut(now)) InterstitialLoadFailed(kNoAnswer);
    if (rewardedLoad_.TimedOut(now)) RewardedLoadFailed(kNoAnswer);
    if (auto* net = sdk::MediationNetwork::Find()) {
        if (bannerLoad_.TimedOut(now)) AdViewLoadFailed(net->Banner(), BannerId(), bannerLoad_, "Banner", kNoAnswer);
        if (mrecLoad_.TimedOut(now)) AdViewLoadFailed(net->Mrec(), MrecId(), mrecLoad_, "MREC", kNoAnswer);
    }
    // A retry stays due until a load really starts. While the device is offline the load call
    // returns early, so it is repeated each frame and goes out soon after the connection is back.
    if (interstitialLoad_.RetryDue(now)) LoadInterstitial();
    if (rewardedLoad_.RetryDue(now)) LoadRewardedAd();
    if (bannerLoad_.RetryDue(now)) LoadBanner();
    if (mrecLoad_.RetryDue(now)) LoadMrec();
}

const std::string& MaxManager::InterstitialId() const {
    return AdsManager::ins->isIOS ? InterstitialAdUnitId_IOS : InterstitialAdUnitId;
}
const std::string& MaxManager::RewardedId() const { return AdsManager::ins->isIOS ? RewardedAdUnitId_IOS : RewardedAdUnitId; }
const std::string& MaxManager::BannerId() const { return AdsManager::ins->isIOS ? BannerAdUnitId_IOS : BannerAdUnitId; }
const std::string& MaxManager::MrecId() const { return AdsManager::ins->isIOS ? MrecAdUnitId_IOS : MrecAdUnitId; }

sdk::MediationNetwork* MaxManager::Net() const {
    auto* net = sdk::MediationNetwork::Find();
    // For callers that run inside a try block or know the network is up; code that should just do
    // nothing without a network asks MediationNetwork::Find itself.
    if (!net) throw std::runtime_error("the mediation network is not running");
    return net;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] set-up

void MaxManager::Setup() {
    try {
        auto* net = Net();
        engine::Ref<MaxManager> self = this;
        // Registered before Initialize, so that the answer cannot come before anyone listens for
        // it.
        net->SetInitializedHandler([self](const sdk::SdkConfiguration&) {
            if (self) self->OnSdkInitialized();
        });
        net->SetSdkKey(sdkKey_);
        net->Initialize();
    } catch (const std::exception& e) {
        Log::Warning("mediated ads unavailable: {}", e.what());
    }
    // Runs also when the start above failed. With a network present it records that a banner is
    // wanted and where, which HideMrec reads later.
    AdsManager::ins->ShowBannerInBottom();
}

void MaxManager::OnSdkInitialized() {
    Log::Info("MAX SDK initialized");
    // Must be set before the four calls below: each ends with a load, and the load methods return
    // at once while this is false.
    sdkInitialized_ = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

void MaxManager::InitializeInterstitialAds() {
    engine::Ref<MaxManager> self = this;
    sdk::FullScreenNotices n;
    n.loaded = [self](const std::string&, const sdk::AdInfo&) {
        if (!self) return;
        // Clears the load in flight, a waiting retry and the failure count, so an answer that
        // arrives after its time-out still cancels the retry.
        self->interstitialLoad_.Succeeded();
        self->interstitialRetryAttempt = 0;
        Log::Info("Interstitial loaded");
    };
    n.loadFailed = [self](const std::string&, const sdk::MediationError& error) {
        if (self) self->InterstitialLoadFailed(error.ToString());
    };
    n.displayFailed = [self](const std::string&, const sdk::MediationError& error, const sdk::AdInfo&) {
        if (!self) return;
        // The failed ad is replaced first, then the game goes on through its callback. No capping
        // reset happens here; the clock was already set back when Show was called.
        self->LoadInterstitial();
        if (self->OnInter_Finish) self->OnInter_Finish();
        Log::Info("Interstitial failed to display with error code: {}", error.ToString());
        AdsManager::ins->UnlockControl();
        FirebaseManager::ads_inter_display_fail();
    };
    n.hidden = [self](const std::string&, const sdk::AdInfo&) {
        if (!self) return;
        AdsManager::ins->UnlockControl();
        // The capping time counts from the close, not from the show: with a capping of 20, an ad
        // closed after 15 s on screen still keeps the next one 20 s away. Set before the callback,
        // so an interstitial requested inside it is refused by the capping.
        AdsManager::ins->_timeWatchAdsLastest = 0.0;
        self->LoadInterstitial();
        if (self->OnInter_Finish) self->OnInter_Finish();
        Log::Info("Interstitial dismissed");
    };
    n.clicked = [self](const std::string&, const sdk::AdInfo&) {
        if (!self) return;
        self->interstitialLoad_.ForgetFailures();
        self->interstitialRetryAttempt = 0;
    };
    n.revenuePaid = [self](const std::string&, const sdk::AdInfo& info) {
        if (!self) return;
        Log::Info("Interstitial revenue paid");
        self->SendRevenue(info, "interstitial");
    };
    n.displayed = [self](const std::string&, const sdk::AdInfo&) {
        if (!self) return;
        self->interstitialLoad_.ForgetFailures();
        self->interstitialRetryAttempt = 0;
        Log::Info("Interstitial Displayed");
        // The ad now covers the screen, so the blocker goes down here without waiting for its
        // timer.
        AdsManager::ins->UnlockControl();
        FirebaseManager::ads_inter_show();
    };
    // The handlers go in before the first load, so that its answer is heard.
    Net()->Interstitial().SetNotices(std::move(n));
    LoadInterstitial();
}

void MaxManager::InitializeRewardedAds() {
    engine::Ref<MaxManager> self = this;
    sdk::FullScreenNotices n;
    n.loaded = [self](const std::string&, const sdk::AdInfo&) {
        if (!self) return;
        Log::Info("Rewarded ad loaded");
        self->rewardedLoad_.Succeeded();
        self->rewardedRetryAttempt = 0;
    };
    n.loadFailed = [self](const std::string&, const sdk::MediationError& error) {
        if (self) self->RewardedLoadFailed(error.ToString());
    };
    n.displayFailed = [self](const std::string&, const sdk::MediationError& error, const sdk::AdInfo&) {
        if (!self) return;
        self->LoadRewardedAd();
        // Taken out of the member before it runs, so a callback that requests another rewarded ad
        // does not lose the one it has just stored.
        if (auto fail = std::exchange(self->OnRewardAds_Fail, nullptr)) fail();
        Log::Info("Rewarded ad failed to display with error code: {}", error.ToString());
        AdsManager::ins->UnlockControl();
        FirebaseManager::ads_reward_fail(self->_rewardPlacement.value_or(""), "Display Fail: " + error.ToString());
    };
    n.displayed = [self](const std::string&, const sdk::AdInfo&) {
        if (!self) return;
        // Each display starts unrewarded; only the reward notice sets the flag.
        self->recieveReward = false;
        Log::Info("Rewarded ad displayed");
        AdsManager::ins->UnlockControl();
        FirebaseManager::ads_reward_show(self->_rewardPlacement.value_or(""));
    };
    n.clicked = [](const std::string&, const sdk::AdInfo&) { Log::Info("Rewarded ad clicked"); };
    n.receivedReward = [self](const std::string&, const sdk::Reward&, const sdk::AdInfo&) {
        if (!self) return;
        // Only remembers the reward. The completion callback waits for the hidden notice, so the
        // game does not go on underneath an ad still on screen.
        self->recieveReward = true;
        Log::Info("Rewarded ad received reward");
        AdsManager::ins->UnlockControl();
        FirebaseManager::ads_reward_complete(self->_rewardPlacement.value_or(""));
    };
    n.hidden = [self](const std::string&, const sdk::AdInfo&) {
        if (!self) return;
        AdsManager::ins->UnlockControl();
        self->LoadRewardedAd();
        // Fail is the default outcome: closing the ad without a reward notice runs
        // OnRewardAds_Fail, closing it after one runs OnRewardAds_Complete. The flag is lowered
        // here so it pays once.
        Callback* target = &self->OnRewardAds_Fail;
        if (self->recieveReward) {
            self->recieveReward = false;
            target = &self->OnRewardAds_Complete;
        }
        AdsManager::ins->_timeWatchAdsLastest = 0.0;
        // Cleared before the call, so a callback that requests a new ad keeps its own.
        if (Callback run = std::exchange(*target, nullptr)) run();
        Log::Info("Rewarded ad dismissed");
    };
    n.revenuePaid = [self](const std::string&, const sdk::AdInfo& info) {
        if (self) self->SendRevenue(info, "video_reward");
    };
    Net()->Rewarded().SetNotices(std::move(n));
    LoadRewardedAd();
}

void MaxManager::InitializeBannerAds() {
    auto* net = Net();
    const bool tablet = net->IsTablet();
    // The view is created before its width, parameters and handlers are set, and the load comes
    // last.
    net->Banner().Create(BannerId(), sdk::AdPosition::TopCenter);
    net->Banner().SetExtraParameter(BannerId(), "adaptive_banner", "false");
    net->Banner().SetWidth(BannerId(), tablet ? 728.0f : 320.0f);
    // Only the answers to loads are heard, so a failed load (or refresh) can be retried on the
    // back-off instead of waiting for the view's next refresh, which may never come.
    engine::Ref<MaxManager> self = this;
    sdk::AdViewNotices n;
    n.loaded = [self](const std::string&, const sdk::AdInfo&) {
        if (auto* net = sdk::MediationNetwork::Find(); self && net)
            self->AdViewLoaded(net->Banner(), self->BannerId(), self->bannerLoad_);
    };
    n.loadFailed = [self](const std::string&, const sdk::MediationError& error) {
        if (auto* net = sdk::MediationNetwork::Find(); self && net)
            self->AdViewLoadFailed(net->Banner(), self->BannerId(), self->bannerLoad_, "Banner", error.ToString());
    };
    net->Banner().SetNotices(std::move(n));
    // Starts from a clean state, since a leftover load or back-off would make LoadBanner return
    // without asking.
    bannerLoad_.Reset();
    LoadBanner();
}

void MaxManager::InitializeMRecAds() {
    auto* net = Net();
    net->Mrec().Create(MrecId(), sdk::AdPosition::CenterLeft);
    engine::Ref<MaxManager> self = this;
    sdk::AdViewNotices n;
    n.loaded = [self](const std::string&, const sdk::AdInfo&) {
        if (auto* net = sdk::MediationNetwork::Find(); self && net)
            self->AdViewLoaded(net->Mrec(), self->MrecId(), self->mrecLoad_);
    };
    n.loadFailed = [self](const std::string&, const sdk::MediationError& error) {
        if (auto* net = sdk::MediationNetwork::Find(); self && net)
            self->AdViewLoadFailed(net->Mrec(), self->MrecId(), self->mrecLoad_, "MREC", error.ToString());
    };
    n.clicked = [](const std::string&, const sdk::AdInfo&) {};
    n.revenuePaid = [self](const std::string&, const sdk::AdInfo& info) {
        if (self) self->SendRevenue(info, "mrec");
    };
    n.expanded = [](const std::string&, const sdk::AdInfo&) {};
    n.collapsed = [](const std::string&, const sdk::AdInfo&) {};
    net->Mrec().SetNotices(std::move(n));
    mrecLoad_.Reset();
    LoadMrec();
}

void MaxManager::SendRevenue(const sdk::AdInfo& info, const char* format) {
    // The format label comes from the calling notice and the country from the network's
    // configuration; the remaining fields are copied from the ad. Net() throws if the network is
    // gone.
    ImpressionData data;
    data.CountryCode = Net()->Configuration().countryCode;
    data.NetworkName = info.networkName;
    data.AdUnitIdentifier = info.adUnitIdentifier;
    data.Placement = info.placement;
    data.Revenue = info.revenue;
    data.AdFormat = format;
    FirebaseManager::ADS_RevenuePain(data);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] interstitial and rewarded requests

// Every caller that finds no interstitial asks for one (the facade every 4 s, each request, each
// close), so the asking is cheap and safe: nothing goes out while a load is in flight, an ad is
// ready, or a failure's back-off runs; the retry comes when the back-off ends (Update).
void MaxManager::LoadInterstitial() {
    // These exits leave the retry state untouched, so an overdue retry stays due for the next
    // Update.
    if (AdsSDK::ins->isNoAds || !HasNetwork() || !sdkInitialized_) return;
    auto* net = sdk::MediationNetwork::Find();
    const double now = Now();
    if (!net || !interstitialLoad_.MayStart(now) || net->Interstitial().IsReady(InterstitialId())) return;
    // Marked as started before the request goes out: if Load answered within the call, marking
    // afterwards would wipe out that answer.
    interstitialLoad_.Started(now);
    net->Interstitial().Load(InterstitialId());
}

// One line and one count per failed load; a repeat of a failure already counted is dropped.
void MaxManager::InterstitialLoadFailed(const std::string& error) {
    // After a first failure at 100 s the retry waits until 102 s. Another failure notice at 101 s,
    // such as a late answer to a load already timed out, is dropped and does not lengthen the
    // wait.
    if (!interstitialLoad_.CountsAsFailure(Now())) return;
    interstitialLoad_.Failed(Now());
    interstitialRetryAttempt = interstitialLoad_.failures();
    Log::Info("Interstitial failed to load with error code: {}", error);
}

bool MaxManager::IsLoadInterstitial() {
    // Tells whether an ad is ready to show, not whether one is loading; without a network the
    // answer is false.
    auto* net = sdk::MediationNetwork::Find();
    return net && net->Interstitial().IsReady(InterstitialId());
}

void MaxManager::ShowInterstitial(const std::string& /*placement*/, Callback OnFinish) {
    try {
        if (InEditor() || AdsSDK::ins->isNoAds) {
            if (OnFinish) OnFinish();
            return;
        }
        // The clock also starts at zero when the game starts, so the first interstitial waits out
        // the capping too. A refused request finishes at once and leaves the stored callback of an
        // earlier ad alone.
        if (!AdsManager::ins->CappingElapsed(AdsSDK::ins->timeAdsCapping)) {
            if (OnFinish) OnFinish();
            return;
        }
        // Kept for the notices, which call it when the ad closes or fails to display; from here on
        // the catch block can call it as well.
        OnInter_Finish = OnFinish;
        FirebaseManager::ads_inter_click();
        if (Net()->Interstitial().IsReady(InterstitialId())) {
            // The blocker goes up before Show, so no tap reaches the game while the ad is coming
            // up; the displayed, hidden and displayFailed notices take it down, or its own timer
            // does.
            AdsManager::ins->BlockControl();
            AdsManager::ins->_timeWatchAdsLastest = 0.0;
            Net()->Interstitial().Show(InterstitialId());
            showingVideoAds = true;
            return;
        }
        FirebaseManager::ads_inter_load_fail();
        // Asks for a mediated ad for the next request; the present one falls back to the backup
        // network, if that has an ad ready.
        LoadInterstitial();
        if (AdmobManager::ins->IsInterReady()) {
            AdmobManager::ins->ShowInterstitialAd(OnFinish);
            return;
        }
        FirebaseManager::ads_inter_load_fail_lastest();
        // Neither network has an ad, so the game goes on at once; it must never be left waiting
        // for a notice that no ad will send.
        if (OnFinish) OnInter_Finish();
    } catch (const std::exception& e) {
        Log::Warning("Lỗi Inter: {}", e.what());
        // Net() throws when the network is not running. The callback stored above then runs, so
        // the caller still gets its finish.
        if (OnFinish && OnInter_Finish) OnInter_Finish();
    }
}

void MaxManager::LoadRewardedAd() {
    // Unlike LoadInterstitial this does not look at isNoAds, so rewarded ads keep loading for
    // players who have that flag.
    if (!HasNetwork() || !sdkInitialized_) return;
    auto* net = sdk::MediationNetwork::Find();
    const double now = Now();
    if (!net || !rewardedLoad_.MayStart(now) || net->Rewarded().IsReady(RewardedId())) return;
    rewardedLoad_.Started(now);
    net->Rewarded().Load(RewardedId());
}

void MaxManager::RewardedLoadFailed(const std::string& error) {
    if (!rewardedLoad_.CountsAsFailure(Now())) return;
    rewardedLoad_.Failed(Now());
    rewardedRetryAttempt = rewardedLoad_.failures();
    Log::Info("Rewarded ad failed to load with error code: {}", error);
    // Reported under the placement asked for last, or an empty one before the first request, since
    // loads run ahead of requests.
    FirebaseManager::ads_reward_fail(_rewardPlacement.value_or(""), "Load Fail: " + error);
}

bool MaxManager::ShowRewardedAd(const std::string& placement, Callback OnFinish, Callback OnFail) {
    Log::Info("Call reward");
    _rewardPlacement = placement;
    try {
        // The result tells whether an ad was sent to the screen, or the editor's instant finish
        // ran; whether the reward was earned is known only through the callbacks.
        if (InEditor()) {
            if (OnFinish) OnFinish();
            return true;
        }
        OnRewardAds_Complete = OnFinish;
        OnRewardAds_Fail = OnFail;
        // A reward flag left from an earlier ad must not pay for this one.
        recieveReward = false;
        FirebaseManager::ads_reward_click(*_rewardPlacement);
        if (!Net()->Rewarded().IsReady(RewardedId())) {
            // With no ad ready the request fails at once: the blocker is released, a load is asked
            // for under the usual retry rules, and the fail callback runs before false is
            // returned.
            AdsManager::ins->UnlockControl();
            Log::Warning("Lỗi chưa load đc Video Ads");
            LoadRewardedAd();
            if (OnRewardAds_Fail) OnRewardAds_Fail();
            return false;
        }
        Log::Info("Reward show done");
        AdsManager::ins->BlockControl();
        showingVideoAds = true;
        Net()->Rewarded().Show(RewardedId());
        return true;
    } catch (const std::exception& e) {
        Log::Warning("Lỗi VideoAds: {}", e.what());
        if (OnRewardAds_Fail) OnRewardAds_Fail();
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] banner and MREC

void MaxManager::LoadBanner() {
    if (auto* net = sdk::MediationNetwork::Find()) LoadAdView(net->Banner(), BannerId(), bannerLoad_);
}

void MaxManager::LoadMrec() {
    if (auto* net = sdk::MediationNetwork::Find()) LoadAdView(net->Mrec(), MrecId(), mrecLoad_);
}

void MaxManager::LoadAdView(sdk::MediationAdView& view, const std::string& unit, LoadRetry& load) {
    // Shared by banner and MREC, each passing its own LoadRetry. There is no readiness check as
    // for full-screen ads; the retry state alone holds a load back.
    const double now = Now();
    if (!HasNetwork() || !sdkInitialized_ || !load.MayStart(now)) return;
    load.Started(now);
    view.Load(unit);
}

void MaxManager::AdViewLoaded(sdk::MediationAdView& view, const std::string& unit, LoadRetry& load) {
    // Reached for refreshed creatives as well as for loads asked for here, so each success clears
    // the failure count and keeps the view refreshing.
    load.Succeeded();
    view.StartAutoRefresh(unit);
}

// The view's own refresh is stopped while the back-off runs, so the retry is the one load in
// flight; it starts again with the next creative.
void MaxManager::AdViewLoadFailed(sdk::MediationAdView& view, const std::string& unit, LoadRetry& load,
                                  const char* name, const std::string& error) {
    // A refresh the view made by itself can fail with no load in flight; it still counts when no
    // back-off is running. Repeats during a back-off end here, before they touch the view or the
    // wait.
    if (!load.CountsAsFailure(Now())) return;
    view.StopAutoRefresh(unit);
    load.Failed(Now());
    Log::Info("{} failed to load with error code: {}", name, error);
}

void MaxManager::ShowBanner() {
    // Shows the view where it stands and leaves bannerWanted_ and bannerPosition_ unchanged;
    // HideMrec's timer relies on that.
    if (InEditor() || AdsSDK::ins->isNoAds) return;
    if (auto* net = sdk::MediationNetwork::Find()) net->Banner().Show(BannerId());
}

void MaxManager::HideBanner() {
    // Cleared even without a network, so a banner return already scheduled by HideMrec finds that
    // it is no longer wanted.
    bannerWanted_ = false;
    if (auto* net = sdk::MediationNetwork::Find()) net->Banner().Hide(BannerId());
}

void MaxManager::ShowBannerInBottom() {
    if (InEditor() || AdsSDK::ins->isNoAds) return;
    if (auto* net = sdk::MediationNetwork::Find()) {
        bannerWanted_ = true;
        bannerPosition_ = sdk::AdPosition::BottomCenter;
        net->Banner().UpdatePosition(BannerId(), sdk::AdPosition::BottomCenter);
        net->Banner().Show(BannerId());
    }
}

void MaxManager::ShowBannerInTop() {
    if (InEditor() || AdsSDK::ins->isNoAds) return;
    try {
        // Noted before Net() can throw; the catch block takes the wish back through HideBanner.
        bannerWanted_ = true;
        bannerPosition_ = sdk::AdPosition::TopCenter;
        Net()->Banner().UpdatePosition(BannerId(), sdk::AdPosition::TopCenter);
        Net()->Banner().Show(BannerId());
    } catch (const std::exception&) {
        HideBanner();
    }
}

void MaxManager::ShowMrec() {
    if (InEditor() || AdsSDK::ins->isNoAds) return;
    try {
        // Raised first, so a banner return still pending from an earlier HideMrec sees the new
        // MREC and stays away.
        mrecShown_ = true;
        Net()->Banner().Hide(BannerId());  // out of the MREC's way; still wanted once the MREC goes
        Net()->Mrec().UpdatePosition(MrecId(), sdk::AdPosition::CenterLeft);
        Net()->Mrec().Show(MrecId());
    } catch (const std::exception& e) {
        Log::Warning("Lỗi Inter: {}", e.what());
    }
}

void MaxManager::HideMrec() {
    if (InEditor() || AdsSDK::ins->isNoAds) return;
    try {
        mrecShown_ = false;
        // The banner returns where the screens last asked for it (also when it was created after
        // the ask, at the network's default place), and only if no screen has hidden it since (the
        // settings opened over the fail screen hide both) and no MREC is up again by then.
        Timer::Schedule(*this, 1.0f, [this] {
            // Checked when the timer fires, not when it is set: if the MREC is hidden at 0 s and
            // shown again at 0.5 s, the check at 1 s leaves the banner hidden, and the next
            // HideMrec schedules its own return.
            if (!bannerWanted_ || mrecShown_) return;
            if (auto* net = sdk::MediationNetwork::Find()) net->Banner().UpdatePosition(BannerId(), bannerPosition_);
            ShowBanner();
        });
        // Comes after the timer is set, so the banner's return is already scheduled if Net()
        // throws here.
        Net()->Mrec().Hide(MrecId());
    } catch (const std::exception& e) {
        Log::Warning("Lỗi Inter: {}", e.what());
    }
}

}  // namespace starlap
