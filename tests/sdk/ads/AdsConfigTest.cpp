// The ad settings file and the behaviour profiles: the shipped values have the forms the
// networks and the ad account expect, profiles layer over the default, and bad input falls back
// with a log line instead of failing.
#include "AdsTestSupport.h"

#include "sdk/ads/AdsConfig.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <regex>

using sdk::AdProfile;
using sdk::AdsConfig;

// Checks the ad settings from three sides. The shipped configuration, loaded once and shared, must
// have well-formed ids and sensible revenue; named profiles must inherit from the default one; and
// broken text or single overrides must be turned down with a report. Whole-file trouble shows up
// in Problems() or the log, while a rejected override returns false, logs a line and leaves the
// profile unchanged. Tests that look for a log line clear the shared history first.
TEST(AdsConfig, ShippedFileHasTheExpectedForms) {
    const AdsConfig& c = adstest::ShippedConfig();
    EXPECT_TRUE(c.Problems().empty()) << ::testing::PrintToString(c.Problems());
    EXPECT_EQ(c.sdkKey.size(), 86u);
    std::regex hex16("[0-9a-f]{16}");
    // The iOS mrec unit is missing from this list because it must be empty, as checked after the
    // loop.
    for (const auto* id : {&c.units.interstitial, &c.units.rewarded, &c.units.banner, &c.units.mrec,
                           &c.unitsIos.interstitial, &c.unitsIos.rewarded, &c.unitsIos.banner}) {
        EXPECT_TRUE(std::regex_match(*id, hex16)) << *id;
    }
    EXPECT_TRUE(c.unitsIos.mrec.empty());
    std::regex direct("ca-app-pub-[0-9]{16}/[0-9]{10}");
    for (const auto* id : {&c.appOpenUnit, &c.interstitialUnit, &c.testAppOpenUnit, &c.testInterstitialUnit}) {
        // 11 characters of prefix, 16 digits, a slash and 10 digits make 38.
        EXPECT_EQ(id->size(), 38u);
        EXPECT_TRUE(std::regex_match(*id, direct)) << *id;
    }
    EXPECT_TRUE(std::regex_match(c.requestKeyword, std::regex("[a-z]+-[a-z]+-[a-z]+")));
    EXPECT_EQ(c.requestKeyword.size(), 18u);
    EXPECT_FALSE(c.creatives.empty());
    EXPECT_FALSE(c.demandSources.empty());
    // Comparing addresses shows that Units() hands out the member itself and not a copy.
    EXPECT_EQ(&c.Units(true), &c.unitsIos);
    EXPECT_EQ(&c.Units(false), &c.units);
}

TEST(AdsConfig, InterstitialRevenueIsAPlausibleFractionOfADollar) {
    auto r = adstest::ShippedConfig().Revenue(sdk::AdFormat::Interstitial);
    EXPECT_GE(r.min, 0.001);
    EXPECT_LE(r.max, 0.05);
    EXPECT_LT(r.min, r.max);
}

TEST(AdsConfig, NamedProfileLayersOverTheDefault) {
    const AdsConfig& c = adstest::ShippedConfig();
    // An empty name selects the default profile.
    AdProfile standard = c.Profile("");
    AdProfile nofill = c.Profile("nofill");
    EXPECT_EQ(standard.name, c.defaultProfile);
    EXPECT_EQ(nofill.name, "nofill");
    EXPECT_EQ(nofill.fillRate, 0.0);
    // Everything the named profile leaves out comes from the default, not from code defaults.
    EXPECT_EQ(nofill.seed, standard.seed);
    EXPECT_EQ(nofill.loadLatencyMin, standard.loadLatencyMin);
    EXPECT_EQ(nofill.countryCode, standard.countryCode);
}

TEST(AdsConfig, UnknownProfileFallsBackToTheDefaultWithAWarning) {
    // The history is shared by the whole process; without this, a line from an earlier test could
    // satisfy the check.
    engine::Log::ClearHistory();
    AdProfile p = adstest::ShippedConfig().Profile("no-such-profile");
    // The result carries the default's name, not the one asked for, so a caller can tell that the
    // fallback happened.
    EXPECT_EQ(p.name, adstest::ShippedConfig().defaultProfile);
    EXPECT_TRUE(engine::Log::Contains("no ads profile named 'no-such-profile'"));
}

TEST(AdsConfig, BadTextGivesAnEmptyConfigurationThatReportsItsProblems) {
    engine::Log::ClearHistory();
    AdsConfig c = AdsConfig::FromText("{ not json");
    EXPECT_TRUE(engine::Log::Contains("not a JSON object"));
    EXPECT_TRUE(c.sdkKey.empty());
    EXPECT_TRUE(c.creatives.empty());
    EXPECT_FALSE(c.Problems().empty());
    // With no profiles read at all, the last fallback is the values built into AdProfile.
    EXPECT_EQ(c.Profile("anything").fillRate, AdProfile{}.fillRate);
}

TEST(AdsConfig, MalformedValuesAreReportedAndBadCreativesLeftOut) {
    engine::Log::ClearHistory();
    // Mixes faults of several kinds in one text, to show that one bad value does not stop the
    // others from being read: a short key, malformed ids, a keyword with capitals, a revenue range
    // with its ends swapped, and one good creative ahead of two bad ones.
    AdsConfig c = AdsConfig::FromText(R"({
        "mediation": {"sdkKey": "short", "units": {"interstitial": "XYZ", "rewarded": "0123456789abcdef",
                      "banner": "0123456789abcdef", "mrec": "0123456789abcdef"}},
        "direct": {"appOpenUnit": "ca-app-pub-123/456", "requestKeyword": "Two-Words"},
        "revenueUsd": {"interstitial": [0.5, 0.1]},
        "creatives": [
            {"id": "ok", "headline": "h", "body": "b", "accent": "#A0B0C0", "promotes": {"kind": "paint", "index": 3}},
            {"id": "bad-colour", "headline": "h", "body": "b", "accent": "red", "promotes": {"kind": "car", "index": 1}},
            {"id": "bad-kind", "headline": "h", "body": "b", "accent": "#000000", "promotes": {"kind": "boat", "index": 1}}
        ]})");
    auto problems = ::testing::PrintToString(c.Problems());
    for (const char* fragment : {"86 characters", "non-iOS interstitial unit 'XYZ'", "ca-app-pub-123/456", "Two-Words"}) {
        EXPECT_NE(problems.find(fragment), std::string::npos) << fragment << " in " << problems;
    }
    // The swapped range is looked for in the log, not in the Problems() list, so the two kinds of
    // report must be searched separately.
    EXPECT_TRUE(engine::Log::Contains("revenue for 'interstitial'"));
    // "red" is not a #RRGGBB colour and "boat" is not a known kind, so just the first creative is
    // left.
    ASSERT_EQ(c.creatives.size(), 1u);
    EXPECT_EQ(c.creatives[0].accentRgb, 0xA0B0C0u);
    EXPECT_EQ(c.creatives[0].promotes, sdk::Promotion::Paint);
    EXPECT_EQ(c.creatives[0].index, 3);
}

struct OverrideCase {
    const char* assignment;
    bool accepted;
};

// GoogleTest picks this up to name a row by its assignment text instead of dumping the bytes of
// the struct.
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.assignment; }

class ProfileOverride : public ::testing::TestWithParam<OverrideCase> {};

// Each row applies one override to the shipped default; accepted rows change exactly what they
// name, rejected rows leave the profile as it was.
TEST_P(ProfileOverride, AppliesWellFormedValuesAndRejectsTheRest) {
    const auto& row = GetParam();
    // An untouched copy to compare with, since Apply changes the profile in place.
    AdProfile before = adstest::ShippedConfig().Profile("");
    AdProfile p = before;
    engine::Log::ClearHistory();
    EXPECT_EQ(p.Apply(row.assignment), row.accepted);
    // Accepted rows are checked for the return value alone; where their values land is covered by
    // the separate test below.
    if (!row.accepted) {
        EXPECT_TRUE(engine::Log::Contains("ads profile"));
        EXPECT_EQ(p.fillRate, before.fillRate);
        EXPECT_EQ(p.loadLatencyMin, before.loadLatencyMin);
        EXPECT_EQ(p.loadLatencyMax, before.loadLatencyMax);
        EXPECT_EQ(p.countryCode, before.countryCode);
        EXPECT_EQ(p.seed, before.seed);
    }
}

// The rows sit on the edges of the rules. Spaces around the equals sign are fine; a fill rate of 1
// is the last good value and 1.5 is out. Latency may be one number or an ascending pair, so [3,1]
// and -1 fail. A country code has two letters, a seed is not negative, and tablet takes true or
// false but not 1. An unknown key, a missing equals sign and an empty key are turned down.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileOverride,
                         ::testing::Values(OverrideCase{"fillRate=0.25", true}, OverrideCase{"fillRate = 1", true},
                                           OverrideCase{"fillRate=1.5", false}, OverrideCase{"fillRate=lots", false},
                                           OverrideCase{"loadLatency=2", true}, OverrideCase{"loadLatency=[0.1,0.3]", true},
                                           OverrideCase{"loadLatency=[3,1]", false}, OverrideCase{"loadLatency=-1", false},
                                           OverrideCase{"countryCode=de", true}, OverrideCase{"countryCode=DEU", false},
                                           OverrideCase{"seed=99", true}, OverrideCase{"seed=-4", false},
                                           OverrideCase{"autoClose=auto", true}, OverrideCase{"autoClose=maybe", false},
                                           OverrideCase{"grantsReward=false", true}, OverrideCase{"tablet=1", false},
                                           OverrideCase{"noSuchKey=1", false}, OverrideCase{"fillRate", false},
                                           OverrideCase{"=0.5", false}));

TEST(AdProfile, OverridesLandInTheirFields) {
    AdProfile p = adstest::ShippedConfig().Profile("");
    // ApplyAll returns how many overrides were accepted, here all eight.
    EXPECT_EQ(p.ApplyAll({"fillRate=0.25", "loadLatency=[0.1,0.3]", "countryCode=de", "seed=18446744073709551615",
                          "autoClose=false", "grantsReward=false", "tablet=true", "rewardedCountdown=7.5"}),
              8);
    EXPECT_EQ(p.fillRate, 0.25);
    EXPECT_EQ(p.loadLatencyMin, 0.1);
    EXPECT_EQ(p.loadLatencyMax, 0.3);
    // A lower-case country code is stored in upper case.
    EXPECT_EQ(p.countryCode, "DE");
    // The largest 64-bit unsigned value. It would not survive a trip through a double or a signed
    // integer, so the seed must be parsed as unsigned.
    EXPECT_EQ(p.seed, 18446744073709551615ull);
    // For autoClose the word "false" stands for a choice of its own, Never, and not for a plain
    // flag.
    EXPECT_EQ(p.autoClose, sdk::AutoClose::Never);
    EXPECT_FALSE(p.grantsReward);
    EXPECT_TRUE(p.tablet);
    EXPECT_EQ(p.rewardedCountdown, 7.5);
}
