/*
 * Makes the network's random choices from one source seeded by the profile, so the order of the
 * draws is part of the outcome.
 */
#include "sdk/ads/MediationContext.h"

namespace sdk {

// The seed is read from the member, as the parameter has been moved from by then. This needs
// profile to be declared before random.
MediationContext::MediationContext(AdsConfig c, AdProfile p)
    : config(std::move(c)), profile(std::move(p)), random(profile.seed) {}

double MediationContext::DrawLatency() { return random.Between(profile.loadLatencyMin, profile.loadLatencyMax); }

AdInfo MediationContext::DrawInfo(AdFormat format, const std::string& unit) {
    AdInfo info;
    info.adUnitIdentifier = unit;
    std::size_t source = random.Index(config.demandSources.size());
    if (!config.demandSources.empty()) info.networkName = config.demandSources[source];
    RevenueRange r = config.Revenue(format);
    info.revenue = random.Between(r.min, r.max);
    return info;
}

std::optional<HouseCreative> MediationContext::DrawCreative() {
    std::size_t i = random.Index(config.creatives.size());
    if (config.creatives.empty()) return std::nullopt;
    return config.creatives[i];
}

// The chance is asked first, so the random source is consulted even when there is nothing to
// serve.
bool MediationContext::DrawFill() { return random.Chance(profile.fillRate) && !config.creatives.empty(); }

}  // namespace sdk
