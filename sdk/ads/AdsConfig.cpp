/*
 * Reads the ad settings from a JSON asset into one config object and checks them. Load reads the
 * file and passes the text to FromText, which parses it and passes the object to FromJson, which
 * fills the fields. Problems then lists what looks wrong, but Load only logs that list and returns
 * the config as read. Profiles stay raw JSON until Profile builds one on request.
 */
#include "sdk/ads/AdsConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace sdk {

namespace {

using engine::Json;
namespace json = engine::json;

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kMediationUnitLength = 16;
constexpr std::string_view kDirectUnitPrefix = "ca-app-pub-";
constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kSlotDigits = 10;
constexpr std::size_t kKeywordLength = 18;

// Gives a null value instead of failing when obj is not an object or lacks the key, so nested
// lookups can be chained without checks. The result refers into obj, or to one shared null that
// outlives the call, so obj must live as long as the result is used.
const Json& Member(const Json& obj, const char* key) {
    static const Json kNull;
    if (!obj.is_object()) return kNull;
    auto it = obj.find(key);
    return it == obj.end() ? kNull : *it;
}

MediationUnits ReadUnits(const Json& obj) {
    MediationUnits u;
    json::Read(obj, "interstitial", u.interstitial);
    json::Read(obj, "rewarded", u.rewarded);
    json::Read(obj, "banner", u.banner);
    json::Read(obj, "mrec", u.mrec);
    return u;
}

bool AllOf(std::string_view s, int (*pred)(int)) {
    // The cast keeps non-ASCII bytes from reaching the character functions as negative values, for
    // which they are undefined.
    return std::all_of(s.begin(), s.end(), [&](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// Digits of either case pass, since isxdigit accepts both.
bool IsMediationUnit(std::string_view id) { return id.size() == kMediationUnitLength && AllOf(id, isxdigit); }

bool IsDirectUnit(std::string_view id) {
    // The exact length, 11 + 16 + 1 + 10 = 38, is checked first, so the substrings and the index
    // of the slash below are always in range.
    if (id.size() != kDirectUnitPrefix.size() + kPublisherDigits + 1 + kSlotDigits) return false;
    if (id.substr(0, kDirectUnitPrefix.size()) != kDirectUnitPrefix) return false;
    std::string_view rest = id.substr(kDirectUnitPrefix.size());
    return AllOf(rest.substr(0, kPublisherDigits), isdigit) && rest[kPublisherDigits] == '/' &&
           AllOf(rest.substr(kPublisherDigits + 1), isdigit);
}

// Three lower-case words joined by hyphens.
bool IsKeyword(std::string_view k) {
    if (k.size() != kKeywordLength || std::count(k.begin(), k.end(), '-') != 2) return false;
    // With exactly two hyphens, none at either end and none side by side, there must be three
    // non-empty words. At 18 characters that leaves 16 letters to share between them.
    if (k.front() == '-' || k.back() == '-' || k.find("--") != std::string_view::npos) return false;
    return std::all_of(k.begin(), k.end(), [](char c) { return c == '-' || (c >= 'a' && c <= 'z'); });
}

// Each entry is judged alone, so a bad one is logged and skipped while the others are kept. Equal
// ends are fine: [0.01, 0.01] is a fixed amount.
void ReadRevenue(const Json& obj, std::map<AdFormat, RevenueRange>& out) {
    if (!obj.is_object()) return;
    for (const auto& [key, value] : obj.items()) {
        AdFormat f{};
        // The order matters: the array and size tests come before the elements are touched, and
        // the number tests before they are read as doubles.
        bool ok = ParseAdFormat(key, f) && value.is_array() && value.size() == 2 && value[0].is_number() &&
                  value[1].is_number() && value[0].get<double>() >= 0.0 && value[1].get<double>() >= value[0].get<double>();
        if (!ok) {
            engine::Log::Warning("ads config: revenue for '{}' should be [min, max] dollars; ignored", key);
            continue;
        }
        out[f] = RevenueRange{value[0].get<double>(), value[1].get<double>()};
    }
}

// Adds one line for each malformed unit. An empty id is accepted only for the MREC, and only when
// mrecMayBeEmpty is set.
void CheckUnits(const MediationUnits& u, const char* set, bool mrecMayBeEmpty, std::vector<std::string>& out) {
    auto check = [&](const std::string& id, const char* format, bool mayBeEmpty) {
        if (mayBeEmpty && id.empty()) return;
        if (!IsMediationUnit(id)) out.push_back(std::string(set) + " " + format + " unit '" + id + "' is not 16 hex digits");
    };
    check(u.interstitial, "interstitial", false);
    check(u.rewarded, "rewarded", false);
    check(u.banner, "banner", false);
    check(u.mrec, "mrec", mrecMayBeEmpty);
}

}  // namespace

// Does not let a failed read escape: the error is logged and a default config returned, so the
// caller gets a usable object either way.
AdsConfig AdsConfig::Load() {
    std::string text;
    try {
        text = engine::Paths::ReadAsset("config/ads.json");
    } catch (const std::exception& e) {
        engine::Log::Error("ads config: cannot read config/ads.json ({}); no ads will be served", e.what());
        return AdsConfig{};
    }
    AdsConfig config = FromText(text);
    // Only Load reports these; code that goes through FromText or FromJson directly has to call
    // Problems itself.
    for (const auto& p : config.Problems()) engine::Log::Warning("ads config: {}", p);
    return config;
}

AdsConfig AdsConfig::FromText(std::string_view text) {
    auto root = json::Parse(text);
    if (!root || !root->is_object()) {
        engine::Log::Error("ads config: config/ads.json is not a JSON object; no ads will be served");
        return AdsConfig{};
    }
    return FromJson(*root);
}

AdsConfig AdsConfig::FromJson(const Json& root) {
    AdsConfig c;
    const Json& mediation = Member(root, "mediation");
    json::Read(mediation, "sdkKey", c.sdkKey);
    c.units = ReadUnits(Member(mediation, "units"));
    c.unitsIos = ReadUnits(Member(mediation, "unitsIos"));
    for (const auto& name : Member(mediation, "demandSources")) {
        // Entries that are not strings are dropped without a message.
        if (name.is_string()) c.demandSources.push_back(name.get<std::string>());
    }
    json::Read(Member(mediation, "reward"), "label", c.rewardLabel);
    json::Read(Member(mediation, "reward"), "amount", c.rewardAmount);

    const Json& direct = Member(root, "direct");
    json::Read(direct, "appOpenUnit", c.appOpenUnit);
    json::Read(direct, "interstitialUnit", c.interstitialUnit);
    json::Read(Member(direct, "testUnits"), "appOpen", c.testAppOpenUnit);
    json::Read(Member(direct, "testUnits"), "interstitial", c.testInterstitialUnit);
    json::Read(direct, "requestKeyword", c.requestKeyword);
    json::Read(direct, "currency", c.currency);

    ReadRevenue(Member(root, "revenueUsd"), c.revenueUsd);
    json::Read(root, "defaultProfile", c.defaultProfile);
    const Json& profiles = Member(root, "profiles");
    if (profiles.is_object()) {
        // Kept unparsed because a profile's members mean something only on top of the default
        // profile, which Profile applies first.
        for (const auto& [name, body] : profiles.items()) c.profiles[name] = body;
    }
    c.creatives = HouseCreative::ListFromJson(Member(root, "creatives"));
    return c;
}

// Builds in layers: the built-in values, then the default profile, then the named one. If the
// default sets fillRate to 0.5 and the named profile sets only tablet, the result has both. An
// unknown name is logged and gives the default profile.
AdProfile AdsConfig::Profile(std::string_view name) const {
    AdProfile profile;
    auto base = profiles.find(defaultProfile);
    if (base != profiles.end()) profile = AdProfile::FromJson(base->second, profile);
    // Set after FromJson, because a "name" member inside the profile would otherwise replace the
    // name it was looked up by.
    profile.name = defaultProfile;
    if (name.empty() || name == defaultProfile) return profile;
    auto it = profiles.find(std::string(name));
    if (it == profiles.end()) {
        engine::Log::Warning("ads config: no ads profile named '{}'; using '{}'", name, defaultProfile);
        return profile;
    }
    profile = AdProfile::FromJson(it->second, profile);
    profile.name = std::string(name);
    return profile;
}

std::vector<std::string> AdsConfig::ProfileNames() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : profiles) names.push_back(name);
    return names;
}

bool AdsConfig::IsTestUnit(std::string_view unit) const {
    // Without the first test, an empty unit would count as a test unit whenever one of the test
    // ids is not set.
    return !unit.empty() && (unit == testAppOpenUnit || unit == testInterstitialUnit);
}

// A format without an entry gets a default-constructed range, so the lookup never fails.
RevenueRange AdsConfig::Revenue(AdFormat format) const {
    auto it = revenueUsd.find(format);
    return it == revenueUsd.end() ? RevenueRange{} : it->second;
}

// Checks form only and changes nothing; an empty list means that every check passed.
std::vector<std::string> AdsConfig::Problems() const {
    std::vector<std::string> out;
    // The message gives the key's length and not the key, so the key stays out of the log.
    if (sdkKey.size() != kSdkKeyLength) out.push_back("the mediation SDK key should have 86 characters, it has " + std::to_string(sdkKey.size()));
    CheckUnits(units, "non-iOS", false, out);
    // Only the iOS set may leave out its MREC unit.
    CheckUnits(unitsIos, "iOS", true, out);
    // The test units must have the same form as the real ones, so all four go through one check.
    for (const auto* id : {&appOpenUnit, &interstitialUnit, &testAppOpenUnit, &testInterstitialUnit}) {
        if (!IsDirectUnit(*id)) out.push_back("second network unit '" + *id + "' is not ca-app-pub-<16 digits>/<10 digits>");
    }
    if (!IsKeyword(requestKeyword)) out.push_back("request keyword '" + requestKeyword + "' is not three lower-case words joined by hyphens (18 characters)");
    if (currency.size() != 3) out.push_back("currency '" + currency + "' is not a three-letter code");
    if (profiles.find(defaultProfile) == profiles.end()) out.push_back("the default profile '" + defaultProfile + "' is not defined");
    if (creatives.empty()) out.push_back("no house creatives: every load will go unfilled");
    return out;
}

}  // namespace sdk
