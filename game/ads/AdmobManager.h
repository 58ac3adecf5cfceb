// The backup interstitial: one interstitial of the second network kept loaded, shown when an
// admitted interstitial request finds no mediated ad. The network answers on its own thread;
// each answer is handed to the main loop, where the ad object and the callbacks live.
#pragma once

#include "game/ads/LoadRetry.h"
#include "game/core/SingletonComponent.h"
#include "sdk/ads/DirectInterstitial.h"
#include "sdk/ads/DirectTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace starlap {

class AdmobManager : public SingletonComponent<AdmobManager> {
public:
    std::string _adUnitId_inter;
    std::string _adTest;
    std::shared_ptr<sdk::DirectInterstitial> interstitialAd;
    std::function<void()> _onInter_Finish;

    void Awake() override;
    // Times out an unanswered load and loads again once a failure's back-off is over.
    void Update() override;
    void Setup();
    bool IsInterReady();
    void ShowInterstitialAd(std::function<void()> OnFinish);
    void RequestAndLoadInterstitialAd();
    sdk::AdRequest CreateAdRequest() const;
    void PrintStatus(const std::string& message) const;

private:
    std::string requestKeyword_;
    LoadRetry retry_;
};

}  // namespace starlap
