// The ads facade: every ad request of the game goes through here. It owns the interstitial
// capping clock, the full-screen input blocker shown while an ad is brought up, and the wrappers
// that take the blocker down when an ad flow ends, and forwards the ad work to the back ends.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonComponent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace starlap {

class AdsManager : public SingletonComponent<AdsManager> {
public:
    using Callback = std::function<void()>;

    bool isIOS = false;
    bool isCDPR_CCPA = false;
    engine::Ref<engine::GameObject> panelBlockControl;
    // Scaled seconds since the last full-screen ad, summed in double precision: a float sum of
    // frame times drifts far enough that a request at exactly the capping time was refused.
    double _timeWatchAdsLastest = 0.0;
    double _timeChecker = 0.0;

    // How close to the capping time a request counts as on it: the frame times themselves are
    // floats, so their exact sum may fall a few microseconds short. Far below any frame.
    static constexpr double kCappingEdge = 1e-4;
    // Whether `capping` seconds have passed since the last full-screen ad (the edge admits).
    bool CappingElapsed(std::int64_t capping) const {
        return _timeWatchAdsLastest >= static_cast<double>(capping) - kCappingEdge;
    }

    void Awake() override;
    void Update() override;

    void ShowInterstitial(const std::string& placement, Callback OnFinish, bool isSpam);
    void ShowRewardedAd(const std::string& nameEvent, Callback OnFinish, Callback OnFail);
    void ShowBanner();
    void ShowBannerInBottom();
    void ShowBannerInTop();
    void HideBanner();
    void ShowMrec();
    void HideMrec();
    void DropAOA();
    void ShowAOA() { BlockControlAOA(3.0f); }
    void BlockControl();
    void BlockControlAOA(float time);
    void UnlockControl();
    bool blockerShown() const { return panelBlockControl && panelBlockControl->activeSelf(); }
};

// Components of the ad subsystem that carry no behaviour of their own.
class AdsBlocker : public engine::Component {};
class CheckAdsReward : public engine::Component {};
struct ActionEvent {
    using NoParam = std::function<void()>;
    using OneParam = std::function<void(void*)>;
    using TwoParam = std::function<void(void*, void*)>;
    using MultiParam = std::function<void(void**)>;
};

}  // namespace starlap
