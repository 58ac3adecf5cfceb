// The ad-policy settings record (capping time, first level with interstitials, app-open
// switches, no-ads flag, install bookkeeping) and the start routine that brings up the three ad
// back ends and waits, at most two seconds, for the remote configuration.
#pragma once

#include "game/core/SingletonComponent.h"
#include "sdk/analytics/RemoteConfig.h"

#include <cstdint>

namespace starlap {

class AdsSDK : public SingletonComponent<AdsSDK> {
public:
    bool isTest = false;
    std::int64_t timeAdsCapping = 20;
    std::int64_t levelStartShowAds = -100;
    bool AdsResume = true;
    bool AOA_IsShow = true;
    bool AOA_FirstGame = true;
    std::int32_t typeAdsResume = 0;
    bool isMkt = false;
    bool canShowAds = false;
    bool isNoAds = false;
    std::int32_t timeInstall = 0;
    std::int32_t timeLastOpen = 0;
    std::int32_t daysPlayed = 0;
    std::int32_t dayLastOpen = 0;
    bool _isAdsSetupDone = false;
    bool _cancelOpenAppAOA = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Takes the ad policy from a fetched remote configuration (five values).
    void ReadRemoteValues(const sdk::RemoteConfig& rc);
    // Once they are applied: asks for the launch app-open ad unless the boot has cancelled it.
    void RequestLaunchAd();

private:
    engine::Routine StartRoutine();
    void ReadBookkeeping();

    bool listening_ = false;  // this instance hears the remote configuration
};

// Key names of the ad policy; kept for the remote template's sake, no rule reads them.
struct KeyData {
    static constexpr const char* TIME_ADS_CAPPING = "TIME_ADS_CAPPING";
    static constexpr const char* IS_SHOW_ADS_IN_FIRST_TIME = "IS_SHOW_ADS_IN_FIRST_TIME";
    static constexpr const char* ADS_RESUME = "ADS_RESUME";
    static constexpr const char* TYPE_ADS_RESUME = "TYPE_ADS_RESUME";
};

}  // namespace starlap
