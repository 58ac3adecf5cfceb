// The mediated ad manager: adapter between the ads facade and the mediation network. It keeps
// one interstitial and one rewarded ad loaded, shows them when asked, falls back to the backup
// interstitial, places the banner and the MREC, and reports every step to analytics. Each of
// the four formats has at most one load in flight and retries a failed one on the back-off of
// LoadRetry. The network's notices arrive on the main loop.
#pragma once

#include "game/ads/LoadRetry.h"
#include "game/analytics/ImpressionData.h"
#include "game/core/SingletonComponent.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/MediationTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk {
class MediationAdView;
class MediationNetwork;
}

namespace starlap {

class MaxManager : public SingletonComponent<MaxManager> {
public:
    using Callback = std::function<void()>;

    std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId, MrecAdUnitId;
    std::string InterstitialAdUnitId_IOS, RewardedAdUnitId_IOS, BannerAdUnitId_IOS, MrecAdUnitId_IOS;
    Callback OnRewardAds_Complete;
    Callback OnRewardAds_Fail;
    Callback OnInter_Finish;
    bool recieveReward = false;
    bool showingVideoAds = false;
    // Consecutive load failures of each format (the counts of the loads' back-offs).
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::optional<std::string> _rewardPlacement;

    void Awake() override;
    // Times out unanswered loads and starts each retry once its back-off is over.
    void Update() override;

    void Setup();
    void LoadInterstitial();
    bool IsLoadInterstitial();
    void ShowInterstitial(const std::string& placement, Callback OnFinish);
    void LoadRewardedAd();
    bool ShowRewardedAd(const std::string& placement, Callback OnFinish, Callback OnFail);
    void ShowBanner();
    void HideBanner();
    void ShowBannerInBottom();
    void ShowBannerInTop();
    void ShowMrec();
    void HideMrec();

    // Each format's load: in flight, backing off, and its failures in a row.
    const LoadRetry& interstitialLoad() const { return interstitialLoad_; }
    const LoadRetry& rewardedLoad() const { return rewardedLoad_; }
    const LoadRetry& bannerLoad() const { return bannerLoad_; }
    const LoadRetry& mrecLoad() const { return mrecLoad_; }

private:
    const std::string& InterstitialId() const;
    const std::string& RewardedId() const;
    const std::string& BannerId() const;
    const std::string& MrecId() const;
    sdk::MediationNetwork* Net() const;
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void SendRevenue(const sdk::AdInfo& info, const char* format);
    void InterstitialLoadFailed(const std::string& error);
    void RewardedLoadFailed(const std::string& error);
    void LoadBanner();
    void LoadMrec();
    void LoadAdView(sdk::MediationAdView& view, const std::string& unit, LoadRetry& load);
    void AdViewLoaded(sdk::MediationAdView& view, const std::string& unit, LoadRetry& load);
    void AdViewLoadFailed(sdk::MediationAdView& view, const std::string& unit, LoadRetry& load, const char* name,
                          const std::string& error);

    sdk::AdsConfig config_;
    std::string sdkKey_;
    // Loads are asked for only once the network is initialised: before that it fails them
    // unheard, and a load counted as in flight would hold off the first real one.
    bool sdkInitialized_ = false;
    LoadRetry interstitialLoad_, rewardedLoad_, bannerLoad_, mrecLoad_;
    // What the screens last asked of the banner (shown or hidden, and where); the MREC hides the
    // banner's view while it is up without changing that.
    bool bannerWanted_ = false;
    sdk::AdPosition bannerPosition_ = sdk::AdPosition::BottomCenter;
    bool mrecShown_ = false;
};

}  // namespace starlap
