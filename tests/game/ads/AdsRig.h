// The ad subsystem on its own over the game harness: the five ad components, the analytics
// manager (its service unavailable, so no remote values arrive and no launch app-open ad is
// asked for) and a loaded player record, on scripted networks by default. Tests raise the
// networks' notices by hand and drive the clock in frames of exactly representable lengths.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AOAManager.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSDK.h"
#include "game/ads/MaxManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/DataManager.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace adstest {

// No remote values: the dependency check reports the service missing, so nothing is fetched.
inline constexpr const char* kNoRemote = R"({
  "parameters": {},
  "profile": { "dependencyStatus": "UnavailableMissing", "dependencyLatency": 0.0 }
})";

// A frame length that sums without rounding, so capping and timer edges land exactly.
inline constexpr float kStep = 0.25f;

inline gametest::HarnessOptions ScriptedOptions() {
    gametest::HarnessOptions o = gametest::HarnessOptions::Scripted();
    o.remoteTemplate = kNoRemote;
    return o;
}

class AdsRig {
public:
    explicit AdsRig(gametest::HarnessOptions options = ScriptedOptions()) : h(std::move(options)) {}

    // Creates the managers as the boot scene does (the policy flags as a release build sets them)
    // and runs the first frame, which starts the ad settings routine and the back ends.
    void Build() {
        using engine::GameObject;
        auto& data = GameObject::Create("DataManager")->AddComponent<starlap::DataManager>();
        data.playerData = std::make_unique<starlap::PlayerData>();
        data.isLoaded = true;

        auto* adsGo = GameObject::Create("AdsManager", nullptr, false);
        auto& ads = adsGo->AddComponent<starlap::AdsManager>();
        blocker = GameObject::Create("panelBlockControl", &adsGo->transform(), false);
        ads.panelBlockControl = blocker;
        adsGo->SetActive(true);

        auto* sdkGo = GameObject::Create("AdsSDK", nullptr, false);
        auto& sdk = sdkGo->AddComponent<starlap::AdsSDK>();
        sdk.canShowAds = true;
        sdkGo->SetActive(true);

        GameObject::Create("MaxManager")->AddComponent<starlap::MaxManager>();
        GameObject::Create("AOAManager")->AddComponent<starlap::AOAManager>();
        GameObject::Create("AdmobManager")->AddComponent<starlap::AdmobManager>();
        GameObject::Create("FirebaseManager")->AddComponent<starlap::FirebaseManager>();
        h.rt.Frame(kStep);
    }

    // Build, then let both scripted networks report that they are initialised.
    void BuildReady() {
        Build();
        h.mediation->Script().RaiseInitialized();
        h.direct->Script().RaiseInitComplete();
        h.rt.Frame(kStep);  // the second network's answers reach the main loop in the next drain
    }

    void Step(int frames = 1) { h.rt.RunFrames(frames, kStep); }
    // Whole frames of kStep; `seconds` is a multiple of it.
    void StepFor(double seconds) { Step(static_cast<int>(std::lround(seconds / kStep))); }

    starlap::AdsManager& ads() { return *starlap::AdsManager::ins; }
    starlap::AdsSDK& sdk() { return *starlap::AdsSDK::ins; }
    starlap::MaxManager& max() { return *starlap::MaxManager::ins; }
    starlap::AOAManager& aoa() { return *starlap::AOAManager::ins; }
    starlap::AdmobManager& admob() { return *starlap::AdmobManager::ins; }
    starlap::PlayerData& player() { return *starlap::DataManager::ins->playerData; }

    const std::string& InterUnit() { return max().InterstitialAdUnitId; }
    const std::string& RewardedUnit() { return max().RewardedAdUnitId; }

    bool RaiseInter(sdk::MediationNotice n) { return h.mediation->Script().Raise(sdk::AdFormat::Interstitial, n, InterUnit()); }
    bool RaiseRewarded(sdk::MediationNotice n) { return h.mediation->Script().Raise(sdk::AdFormat::Rewarded, n, RewardedUnit()); }
    // Second-network notices run on its thread; their main-loop halves run in the next frame.
    bool RaiseDirect(sdk::AdFormat f, sdk::DirectNotice n) {
        bool raised = h.direct->Script().Raise(f, n);
        h.rt.Frame(kStep);
        return raised;
    }

    bool blockerUp() const { return blocker->activeSelf(); }
    // Starts the capping clock where a request is admitted.
    void PastCapping() { ads()._timeWatchAdsLastest = static_cast<float>(sdk().timeAdsCapping); }

    // Log lines written since the rig was made that contain `fragment`.
    int Logged(std::string_view fragment) const {
        int n = 0;
        for (const auto& line : engine::Log::Since(logStart)) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    int Count(const std::string& event) {
        auto names = h.EventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }

    gametest::GameHarness h;
    engine::GameObject* blocker = nullptr;
    std::int64_t logStart = engine::Log::LastNumber();
};

}  // namespace adstest
