// What the parts of the mediation network share: the settings, the run's profile and random
// source, the answers it owes, its screen and its clock. The mediation network lives on the
// main loop, so none of this is locked.
#pragma once

#include "sdk/ads/AdRandom.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdTimeline.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/MediationTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk {

struct MediationContext {
    AdsConfig config;
    AdProfile profile;
    AdRandom random;
    AdTimeline timeline;
    AdScreen screen;
    double now = 0.0;  // unscaled game time of the current frame
    bool initialized = false;
    bool scripted = false;  // answers come only from the test's script

    MediationContext(AdsConfig c, AdProfile p);

    void Promise(double delay, AdTimeline::Answer answer) { timeline.At(now + delay, std::move(answer)); }
    double DrawLatency();
    // A description for a new ad of `format` on `unit`: which demand source won, what it pays.
    AdInfo DrawInfo(AdFormat format, const std::string& unit);
    // The creative to serve, or nothing when no creatives are configured.
    std::optional<HouseCreative> DrawCreative();
    // Whether a load fills, given the profile and that there is something to serve.
    bool DrawFill();
    // Whether loads are answered by the network itself (not scripted, not silenced).
    bool Answers() const { return !scripted && profile.answers; }
};

}  // namespace sdk
