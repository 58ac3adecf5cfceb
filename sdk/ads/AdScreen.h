// The full-screen house ad a network has up, at most one at a time, and the view of it that the
// game's UI draws. Every ad put up gets a new impression number, so a countdown or close timer
// of an ad that was already taken down finds nothing to do. Not thread-safe: its owner locks.
#pragma once

#include "sdk/ads/AdFormat.h"
#include "sdk/ads/HouseCreative.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sdk {

// What the UI needs to draw the ad on screen and to offer its close button.
struct FullScreenAdView {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    HouseCreative creative;
    double secondsLeft = 0.0;  // of a rewarded countdown; 0 once it ran out and for other formats
    bool canClose = true;      // false during a rewarded countdown: closing then forfeits the reward
};

struct ScreenAd {
    std::uint64_t impression = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    std::uint64_t owner = 0;  // the network's own handle of the ad (an ad object's number)
    HouseCreative creative;
    std::string networkName;
    std::string placement;
    double revenueUsd = 0.0;
    double countdownEnd = 0.0;  // unscaled game time at which a rewarded countdown ends
    bool rewarded = false;      // the reward of this impression has been paid
};

class AdScreen {
public:
    // Puts the ad up (replacing nothing: callers check Busy first); returns its impression.
    std::uint64_t Put(ScreenAd ad);
    bool Busy() const { return current_.has_value(); }
    // The ad up now if it is that impression, else nothing.
    ScreenAd* Find(std::uint64_t impression);
    const std::optional<ScreenAd>& current() const { return current_; }
    // Takes the ad down and hands it back.
    std::optional<ScreenAd> Take();
    std::optional<FullScreenAdView> View(double now) const;

private:
    std::optional<ScreenAd> current_;
    std::uint64_t lastImpression_ = 0;
};

}  // namespace sdk
