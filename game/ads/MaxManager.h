// The mediated ad manager: adapter between the ads facade and the mediation network. It keeps
// one interstitial and one rewarded ad loaded (retrying failed loads with a back-off), shows
// them when asked, falls back to the backup interstitial, places the banner and the MREC, and
// reports every step to analytics. The network's notices arrive on the main loop.
#pragma once

#include "game/analytics/ImpressionData.h"
#include "game/core/SingletonComponent.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/MediationTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk {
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
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::optional<std::string> _rewardPlacement;

    void Awake() override;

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

    // Back-off delays, in seconds, after the n-th consecutive load failure.
    static float InterstitialRetryDelay(int n);
    static float RewardedRetryDelay(int n);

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

    sdk::AdsConfig config_;
    std::string sdkKey_;
    // What the screens last asked of the banner (shown or hidden, and where); the MREC hides the
    // banner's view while it is up without changing that.
    bool bannerWanted_ = false;
    sdk::AdPosition bannerPosition_ = sdk::AdPosition::BottomCenter;
    bool mrecShown_ = false;
};

}  // namespace starlap
