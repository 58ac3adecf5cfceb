// How the house ad networks behave in one run: how often a load fills, how long answers take,
// how often a show fails, whether rewarded ads pay out, what the device looks like, and how long
// an ad stays up when nobody is there to close it. Read from a named profile in
// assets/config/ads.json and adjustable with "key=value" overrides from the command line or a
// test. All durations are unscaled game seconds, so headless runs replay exactly.
#pragma once

#include "engine/core/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// When a shown full-screen ad closes by itself: only without a player (headless), always, never.
enum class AutoClose { WhenHeadless, Always, Never };

struct AdProfile {
    std::string name;
    std::uint64_t seed = 1;
    double fillRate = 1.0;          // chance that a load is answered with an ad
    double loadLatencyMin = 0.5;    // a load is answered after a latency drawn from this range
    double loadLatencyMax = 1.5;
    double initLatency = 0.5;       // time from initialise to the initialised notice
    double displayFailRate = 0.0;   // chance that showing a ready ad fails
    bool grantsReward = true;       // a rewarded ad that runs its countdown pays its reward
    double rewardedCountdown = 5.0; // a rewarded ad can be closed with its reward after this
    std::string countryCode = "US";
    bool tablet = false;
    AutoClose autoClose = AutoClose::WhenHeadless;
    double autoCloseAfter = 3.0;    // a full-screen ad closes by itself after this (at the
                                    // earliest once a rewarded countdown is over)
    double refreshInterval = 30.0;  // banners and MRECs load a new creative this often; 0 never
    bool answers = true;            // false: initialise and loads are never answered

    // Applies the members of `obj` over `base`. A member with an unknown key or a value of the
    // wrong kind is logged and skipped; the rest still apply.
    static AdProfile FromJson(const engine::Json& obj, AdProfile base);

    // Sets one value; false (logged, profile unchanged) for an unknown key or a bad value.
    bool Set(std::string_view key, const engine::Json& value);
    // "key=value", the value written as JSON ("0.5", "true", "[0.2,0.8]") or as plain text
    // ("DE", "auto"); false (logged, profile unchanged) when malformed.
    bool Apply(std::string_view assignment);
    // Applies each assignment in order; returns how many applied.
    int ApplyAll(const std::vector<std::string>& assignments);

    // Whether a shown full-screen ad closes by itself in this run.
    bool ShouldAutoClose() const;
    // The keys Set understands, for help texts and error lines.
    static std::vector<std::string_view> Keys();
};

}  // namespace sdk
