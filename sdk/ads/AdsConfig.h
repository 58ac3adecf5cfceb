// The ad settings of the game, read from assets/config/ads.json: the mediation SDK key and unit
// ids (a non-iOS and an iOS set), the second network's unit ids and request keyword, the
// revenue each format earns, the named behaviour profiles and the house creatives. Ids and keys
// are settings of the ad account, never literals in code.
#pragma once

#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdProfile.h"
#include "sdk/ads/HouseCreative.h"

#include "engine/core/Json.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct MediationUnits {
    std::string interstitial;
    std::string rewarded;
    std::string banner;
    std::string mrec;
};

// Revenue of one impression in US dollars, drawn uniformly from [min, max].
struct RevenueRange {
    double min = 0.0;
    double max = 0.0;
};

struct AdsConfig {
    std::string sdkKey;
    MediationUnits units;
    MediationUnits unitsIos;
    std::vector<std::string> demandSources;  // network names the mediation reports an ad came from
    std::string rewardLabel;
    int rewardAmount = 0;

    std::string appOpenUnit;
    std::string interstitialUnit;
    std::string testAppOpenUnit;
    std::string testInterstitialUnit;
    std::string requestKeyword;
    std::string currency;

    std::map<AdFormat, RevenueRange> revenueUsd;
    std::string defaultProfile;
    std::map<std::string, engine::Json> profiles;
    std::vector<HouseCreative> creatives;

    // assets/config/ads.json; an empty configuration (logged as an error) when it is missing or
    // not JSON. The networks then refuse to initialise and serve nothing.
    static AdsConfig Load();
    static AdsConfig FromText(std::string_view text);
    static AdsConfig FromJson(const engine::Json& root);

    const MediationUnits& Units(bool ios) const { return ios ? unitsIos : units; }
    // The default profile with the named one applied over it; the default alone (logged) when
    // no profile has that name. An empty name means the default.
    AdProfile Profile(std::string_view name) const;
    std::vector<std::string> ProfileNames() const;
    // The second network's public test units always fill, whatever the profile says.
    bool IsTestUnit(std::string_view unit) const;
    RevenueRange Revenue(AdFormat format) const;

    // Values not of the form the networks expect (key length, id shapes, keyword); empty when
    // all are well-formed. Load logs each one.
    std::vector<std::string> Problems() const;
};

}  // namespace sdk
