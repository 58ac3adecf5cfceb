// The mediation ad network, as a house-ad stand-in: interstitial, rewarded, banner and MREC
// ads served from the run's profile (fill, latency, failures) with our own creatives. It is a
// runtime system: each frame it delivers the answers that fell due, in unscaled game time, and
// every notice reaches the game's handlers on the main loop. Use it from the main loop only.
//
//   auto& net = MediationNetwork::Install(rt, config, config.Profile("standard"));
//   net.SetInitializedHandler(...); net.SetSdkKey(config.sdkKey); net.Initialize();
//   net.Interstitial().SetNotices(...); net.Interstitial().Load(unit); ... Show(unit);
//
// The network does not draw: the UI reads OnScreen() and the banner and MREC states, and
// reports the player's close and click with Close() and Click().
#pragma once

#include "sdk/ads/MediationAdView.h"
#include "sdk/ads/MediationContext.h"
#include "sdk/ads/MediationFullScreen.h"

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk {

class MediationScript;

class MediationNetwork : public engine::RuntimeSystem {
public:
    MediationNetwork(engine::Runtime& runtime, AdsConfig config, AdProfile profile);
    // Adds the network to the runtime as one of its systems.
    static MediationNetwork& Install(engine::Runtime& runtime, AdsConfig config, AdProfile profile);
    // The current runtime's network, or nothing.
    static MediationNetwork* Find();

    // --- set-up -------------------------------------------------------------------------------
    void SetInitializedHandler(std::function<void(const SdkConfiguration&)> handler);
    void SetSdkKey(std::string key);
    // Answers later with the initialised notice. Without an SDK key it never initialises.
    void Initialize();
    bool IsInitialized() const { return ctx_.initialized; }
    const SdkConfiguration& Configuration() const { return configuration_; }
    bool IsTablet() const { return ctx_.profile.tablet; }

    // --- formats ------------------------------------------------------------------------------
    MediationFullScreen& Interstitial() { return interstitial_; }
    MediationFullScreen& Rewarded() { return rewarded_; }
    MediationAdView& Banner() { return banner_; }
    MediationAdView& Mrec() { return mrec_; }

    // --- what the UI draws and does -----------------------------------------------------------
    std::optional<FullScreenAdView> OnScreen() const { return ctx_.screen.View(ctx_.now); }
    // The player closes the full-screen ad (before a rewarded countdown ends: without reward).
    bool Close();
    bool Click();

    // --- tests and the driver -----------------------------------------------------------------
    // The live profile: a change applies to the answers drawn from then on.
    AdProfile& profile() { return ctx_.profile; }
    // Scripted: nothing is answered unless the script raises it.
    void SetScripted(bool scripted) { ctx_.scripted = scripted; }
    bool scripted() const { return ctx_.scripted; }
    MediationScript Script();
    std::size_t PendingAnswers() const { return ctx_.timeline.Pending(); }

    void BeginFrame() override;
    // Answers (loads, refreshes, notices) the network has given so far: what a frame that does
    // more than draw the ads shows as a change.
    std::uint64_t answersGiven() const { return answersGiven_; }

private:
    friend class MediationScript;
    void CompleteInitialization();
    MediationFullScreen* FullScreen(AdFormat format);
    MediationAdView* AdView(AdFormat format);

    engine::Runtime& runtime_;
    MediationContext ctx_;
    std::vector<AdTimeline::Answer> due_;  // the answers of this frame, kept for its capacity
    std::uint64_t answersGiven_ = 0;
    MediationFullScreen interstitial_;
    MediationFullScreen rewarded_;
    MediationAdView banner_;
    MediationAdView mrec_;
    std::string sdkKey_;
    std::function<void(const SdkConfiguration&)> initializedHandler_;
    SdkConfiguration configuration_;
    bool initializing_ = false;
};

}  // namespace sdk
