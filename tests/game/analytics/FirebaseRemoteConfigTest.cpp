// Start-up of the analytics service and the remote configuration, on the whole booting game: the
// values that reach the ad settings and the player record, failed, cancelled and unreadable
// fetches with their bounded restarts, the first-setup key, an unavailable service, the launch
// app-open decision, and values that arrive before the player record is loaded.
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "game/ads/AdsSDK.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/DataManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace starlap;
using engine::Json;

namespace {

// The most fetches one start can make: the first and the restarts that may follow it directly.
constexpr int kAttempts = 1 + FirebaseManager::kMaxImmediateRefetches;

// Every value differs from the ad settings' own defaults, so an applied value is visible.
Json BaseParameters() {
    return Json::object({{"levelStartShowAds", 7},
                         {"TIME_ADS_CAPPING", 33},
                         {"AOA_IsShow", "true"},
                         {"typeAdsResume", 4},
                         {"AOA_FirstGame", "true"},
                         {"control", 2}});
}

// The latencies add up to 0.45 s, from the dependency check through the fetch to the activation,
// so a test that runs one second after the boot finds the values applied.
Json BaseProfile() {
    return Json::object({{"dependencyStatus", "Available"},
                         {"dependencyLatency", 0.1},
                         {"fetch", "success"},
                         {"fetchLatency", 0.3},
                         {"activateLatency", 0.05}});
}

// Lays the caller's parameters and profile over the base ones, key by key. The is_object checks
// let a caller pass {} for no change, as the failed-fetch tests do for the parameters.
gametest::HarnessOptions Remote(const Json& parameters = Json::object(), const Json& profile = Json::object()) {
    Json p = BaseParameters(), f = BaseProfile();
    if (parameters.is_object()) p.update(parameters);
    if (profile.is_object()) f.update(profile);
    auto o = gametest::HarnessOptions::Scripted();
    o.remoteTemplate = Json::object({{"parameters", p}, {"profile", f}}).dump();
    return o;
}

// The five ad-policy fields the remote configuration owns.
struct AdValues {
    // 64 bits wide like the capping time, while typeAdsResume has 32; the tests with oversized
    // values depend on this difference.
    std::int64_t levelStartShowAds;
    std::int64_t timeAdsCapping;
    bool AOA_IsShow;
    std::int32_t typeAdsResume;
    bool AOA_FirstGame;

    static AdValues Read() {
        const AdsSDK& a = *AdsSDK::ins;
        return {a.levelStartShowAds, a.timeAdsCapping, a.AOA_IsShow, a.typeAdsResume, a.AOA_FirstGame};
    }
    bool operator==(const AdValues&) const = default;
};

void PrintTo(const AdValues& v, std::ostream* os) {
    *os << "{" << v.levelStartShowAds << ", " << v.timeAdsCapping << ", " << v.AOA_IsShow << ", " << v.typeAdsResume
        << ", " << v.AOA_FirstGame << "}";
}

constexpr AdValues kSetUp{-100, 20, true, 0, true};     // AdsSDK's own defaults
// Both switches are true here as in the defaults, so a test that must see a switch applied sends
// false for it.
constexpr AdValues kBaseRemote{7, 33, true, 4, true};  // BaseParameters()

// Log lines from the moment it is made.
class LogWatch {
public:
    std::vector<engine::LogLine> Lines() const { return engine::Log::Since(start_); }
    // Compares the whole line, so counting "Call Show AOA" does not take in "Call Show AOA 2";
    // CountPrefix is the one for lines with a varying end.
    int Count(const std::string& text) const {
        auto lines = Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
    }
    int CountPrefix(const std::string& prefix) const {
        auto lines = Lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text.starts_with(prefix); }));
    }
    // Returns a copy of the oldest match, with its level and number, so tests can check severity
    // and order. Empty when nothing matched.
    std::optional<engine::LogLine> First(const std::string& prefix) const {
        for (const auto& l : Lines()) {
            if (l.text.starts_with(prefix)) return l;
        }
        return std::nullopt;
    }

private:
    // Make the watch before Boot, or the lines of the start-up are not counted.
    std::int64_t start_ = engine::Log::LastNumber();
};

FirebaseManager& Firebase() { return *FirebaseManager::ins; }
// Valid only once a record is loaded: playerData is null before that.
PlayerData& Record() { return *DataManager::ins->playerData; }

TEST(FirebaseRemoteConfigTest, AppliedValuesReachTheAdSettingsAndOnceTheRecord) {
    gametest::GameHarness h(Remote({{"levelStartShowAds", "5000000000"},
                                    {"TIME_ADS_CAPPING", 45},
                                    {"AOA_IsShow", "false"},
                                    {"typeAdsResume", 6},
                                    {"AOA_FirstGame", "no"},
                                    {"control", 21}}));
    LogWatch log;
    h.Boot();
    h.Frames(2);
    EXPECT_EQ(AdValues::Read(), kSetUp) << "nothing changes before the values arrive";
    h.Run(1.0);
    EXPECT_EQ(AdValues::Read(), (AdValues{5000000000LL, 45, false, 6, false}));
    EXPECT_TRUE(Firebase().is_remote_config_done);
    EXPECT_TRUE(Firebase().is_remote_config_success);
    EXPECT_EQ(log.Count("fetchTask Firebase Commplete"), 1);
    EXPECT_EQ(h.prefs->GetInt("FirsSetup", 0), 1);
    EXPECT_EQ(Record().steeringControll, 21);
    // A changed record is saved within a second, the first scheme too.
    auto saved = PlayerData::FromJsonText(h.prefs->GetString(DataManager::PLAYER_DATA));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->steeringControll, 21);
}

// The handler hears how its own fetch ended. With an unreadable value the application fails and
// restarts the fetch; the restart must not take the place of the handler of the fetch that ended.
TEST(FirebaseRemoteConfigTest, EachFetchCallsItsOwnHandlerOnceWithHowItEnded) {
    struct Case {
        const char* label;
        gametest::HarnessOptions options;
        bool answer;
    };
    // The third fetch itself succeeds and only its value cannot be read, so its handler hears
    // true: the answer tells how the fetch ended, not whether the values were applied.
    for (const Case& c : {Case{"applied", Remote(), true}, Case{"failed", Remote({}, {{"fetch", "fail"}}), false},
                          Case{"unreadable value", Remote({{"TIME_ADS_CAPPING", "twenty"}}), true}}) {
        SCOPED_TRACE(c.label);
        gametest::GameHarness h(c.options);
        h.Boot();
        // Lets the fetch of the game's own start, and any restarts of it, end first.
        h.Run(3.0);
        std::vector<bool> answers;
        Firebase().fetch([&](bool ok) { answers.push_back(ok); });
        h.Run(3.0);
        // One answer exactly: the restarts that the unreadable value causes do not call this
        // handler again.
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
    }
}

// Only the managers the analytics start-up touches, with the player record not loaded yet: a
// boot slower than the service.
void CreateAnalyticsManagers() {
    // The analytics manager comes last, after the two managers that its values are written to. The
    // record stays null until LoadData is called.
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("AdsSDK")->AddComponent<AdsSDK>();
    engine::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
}

TEST(FirebaseRemoteConfigTest, AFetchStartedWhileAnotherIsPendingLeavesTheFirstItsOwnHandler) {
    // The app-open switch is off because the helper creates no app-open manager, and with the
    // switch on the launch would ask one to show.
    gametest::GameHarness h(Remote({{"AOA_IsShow", "false"}}));
    CreateAnalyticsManagers();
    std::vector<bool> answers;
    // No frame has run yet, so this fetch comes first and the start routine's own joins it while
    // it is pending; that one must not replace this handler.
    Firebase().fetch([&](bool ok) { answers.push_back(ok); });  // before the start routine's own
    h.Run(1.0);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

struct FailedFetch {
    const char* outcome;
};

void PrintTo(const FailedFetch& c, std::ostream* os) { *os << c.outcome; }

class FailedFetchTest : public ::testing::TestWithParam<FailedFetch> {};

TEST_P(FailedFetchTest, LeavesEveryValueAsSetUpMarksDoneWithoutSuccessAndIsNotRetried) {
    gametest::GameHarness h(Remote({}, {{"fetch", GetParam().outcome}}));
    LogWatch log;
    h.Boot();
    h.Run(3.0);
    EXPECT_TRUE(Firebase().is_remote_config_done);
    EXPECT_FALSE(Firebase().is_remote_config_success);
    EXPECT_EQ(AdValues::Read(), kSetUp);
    EXPECT_EQ(Record().steeringControll, PlayerData().steeringControll);
    // The key stays absent, so a later start can still apply control.
    EXPECT_FALSE(h.prefs->HasKey("FirsSetup"));
    auto fail = log.First("fetchTask Firebase Fail");
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->level, engine::LogLevel::Warning);
    // A single failure line and no task left pending show together that the fetch was not tried
    // again.
    EXPECT_EQ(log.Count("fetchTask Firebase Fail"), 1);
    EXPECT_EQ(log.Count("fetchTask Firebase Commplete"), 0);
    EXPECT_EQ(h.analytics->PendingTasks(), 0u) << "no new fetch was started";
    EXPECT_EQ(log.Count("ads: set-up done (remote configuration answered)"), 1) << "the ad settings stop waiting";
}

INSTANTIATE_TEST_SUITE_P(Outcome, FailedFetchTest, ::testing::Values(FailedFetch{"fail"}, FailedFetch{"cancel"}),
                         [](const auto& info) { return std::string(info.param.outcome); });

struct BadValue {
    const char* label;
    const char* key;
    const char* text;
    AdValues kept;     // values written before the unreadable one stay
    bool firstSetup;  // "FirsSetup" is written before "control" is read
    int attempts;     // fetches made, each but the last restarted by the unreadable value
    bool applied;
};

void PrintTo(const BadValue& c, std::ostream* os) { *os << c.label; }

class UnreadableValueTest : public ::testing::TestWithParam<BadValue> {};

// There is no rollback. The values are written one after another, levelStartShowAds,
// TIME_ADS_CAPPING, AOA_IsShow and then typeAdsResume, so an unreadable AOA_IsShow leaves 7 and 33
// applied and typeAdsResume at its default 0.
TEST_P(UnreadableValueTest, KeepsWhatWasWrittenAndRestartsTheFetchWithinTheBound) {
    const BadValue& c = GetParam();
    gametest::GameHarness h(Remote({{c.key, c.text}}));
    LogWatch log;
    h.Boot();
    h.Run(4.0);
    EXPECT_EQ(AdValues::Read(), c.kept);
    EXPECT_EQ(h.prefs->HasKey("FirsSetup"), c.firstSetup);
    EXPECT_EQ(Record().steeringControll, PlayerData().steeringControll) << "control is never applied";
    EXPECT_TRUE(Firebase().is_remote_config_done);
    EXPECT_EQ(Firebase().is_remote_config_success, c.applied);

    // Each fetch succeeds as such; it is the applying that fails, so the completion line appears
    // once per attempt.
    EXPECT_EQ(log.Count("fetchTask Firebase Commplete"), c.attempts);
    // With a bad control the second attempt succeeds: two attempts, one error. When the bound is
    // used up, each attempt has logged one.
    EXPECT_EQ(log.CountPrefix("Error RefrectProperties: "), c.applied ? c.attempts - 1 : c.attempts);
    auto applyError = log.First("Error RefrectProperties: ");
    ASSERT_TRUE(applyError);
    EXPECT_EQ(applyError->level, engine::LogLevel::Info);
    EXPECT_NE(applyError->text.find(c.key), std::string::npos) << applyError->text;
    // Giving up is logged as an error, while the errors of single attempts are plain information
    // lines.
    auto gaveUp = log.First("remote configuration: giving up");
    EXPECT_EQ(gaveUp.has_value(), !c.applied);
    if (gaveUp) {
        EXPECT_EQ(gaveUp->level, engine::LogLevel::Error);
    }
    EXPECT_EQ(h.analytics->PendingTasks(), 0u) << "nothing is left running";
}

// An unreadable "control" fails once: the restarted fetch finds "FirsSetup" and no longer reads it.
INSTANTIATE_TEST_SUITE_P(
    Key, UnreadableValueTest,
    ::testing::Values(
        BadValue{"capping", "TIME_ADS_CAPPING", "twenty", {7, 20, true, 0, true}, false, kAttempts, false},
        BadValue{"aoaSwitch", "AOA_IsShow", "maybe", {7, 33, true, 0, true}, false, kAttempts, false},
        BadValue{"control", "control", "2.5", kBaseRemote, true, 2, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FirebaseRemoteConfigTest, AFetchThatCannotStartRestartsAtOnceWithinTheBound) {
    struct Case {
        int startErrors;
        bool applied;
        int infoLines;  // the start error's text, once per failed start
    };
    // One failed start leaves the second attempt to apply the values. With kAttempts + 5 failures
    // the bound is reached first, so kAttempts starts are logged and then the one line about
    // giving up.
    for (Case c : {Case{1, true, 1}, Case{kAttempts + 5, false, kAttempts}}) {
        SCOPED_TRACE(c.startErrors);
        gametest::GameHarness h(Remote({}, {{"fetchStartErrors", c.startErrors}}));
        LogWatch log;
        h.Boot();
        h.Run(2.0);
        EXPECT_TRUE(Firebase().is_remote_config_done);
        EXPECT_EQ(Firebase().is_remote_config_success, c.applied);
        EXPECT_EQ(AdValues::Read(), c.applied ? kBaseRemote : kSetUp);
        EXPECT_EQ(log.CountPrefix("remote config: the fetch could not start"), c.infoLines);
        EXPECT_EQ(log.CountPrefix("remote configuration: giving up"), c.applied ? 0 : 1);
    }
}

// A control that is no scheme after that (not 0..3, below 20) is read as 0, with a warning.
TEST(FirebaseRemoteConfigTest, ValuesWiderThan32BitsKeepTheirLow32BitsForTypeAdsResumeAndControl) {
    struct Case {
        const char* remote;
        std::int32_t kept;
        std::int32_t control;
    };
    for (Case c : {Case{"4294967297", 1, 1}, Case{"4294967295", -1, 0}, Case{"-4294967291", 5, 0},
                   Case{"9223372036854775807", -1, 0}, Case{"4294967317", 21, 21}}) {
        SCOPED_TRACE(c.remote);
        gametest::GameHarness h(Remote({{"typeAdsResume", c.remote}, {"control", c.remote}}));
        h.Boot();
        h.Run(1.0);
        ASSERT_TRUE(Firebase().is_remote_config_success);
        EXPECT_EQ(AdsSDK::ins->typeAdsResume, c.kept);
        EXPECT_EQ(Record().steeringControll, c.control);
        EXPECT_EQ(engine::Log::Contains("remote configuration: control " + std::to_string(c.kept) + " is no control scheme"),
                  c.kept != c.control);
    }
}

TEST(FirebaseRemoteConfigTest, WithFirsSetupPresentControlIsNotAppliedButTheAdValuesAre) {
    gametest::GameHarness h(Remote({{"control", 21}}));
    // The record and the key go into the store before Boot reads them, as if left by an earlier
    // start. The stored 1 differs from the remote 21, so an applied control would show.
    PlayerData stored;
    stored.steeringControll = 1;
    h.prefs->SetString(DataManager::PLAYER_DATA, stored.ToJsonText());
    h.prefs->SetInt("FirsSetup", 1);
    h.Boot();
    h.Run(1.0);
    EXPECT_TRUE(Firebase().is_remote_config_success);
    EXPECT_EQ(AdValues::Read(), kBaseRemote);
    EXPECT_EQ(Record().steeringControll, 1);
    EXPECT_EQ(h.prefs->GetInt("FirsSetup", 0), 1);
}

struct Unavailable {
    const char* label;
    // Laid over the working base profile, so only the dependency entries change.
    Json profile;
    const char* error;  // the first error line
};

void PrintTo(const Unavailable& c, std::ostream* os) { *os << c.label; }

class UnavailableServiceTest : public ::testing::TestWithParam<Unavailable> {};

TEST_P(UnavailableServiceTest, LogsWhyThenNotSetupAndNeverFetches) {
    const Unavailable& c = GetParam();
    // A fetch would fail loudly, so one that should not happen cannot go unnoticed.
    Json profile = c.profile;
    profile["fetch"] = "fail";
    gametest::GameHarness h(Remote({}, profile));
    LogWatch log;
    h.Boot();
    h.Run(3.0);
    auto why = log.First(c.error);
    auto notSetup = log.First("Not Setup Firebase Complete");
    ASSERT_TRUE(why && notSetup);
    EXPECT_EQ(why->text, c.error);
    EXPECT_LT(why->number, notSetup->number);
    EXPECT_EQ(why->level, engine::LogLevel::Error);
    EXPECT_EQ(notSetup->level, engine::LogLevel::Error);
    EXPECT_EQ(log.CountPrefix("fetchTask Firebase"), 0);
    // Without a fetch neither flag is set, so the ad settings end their wait by the timer, as the
    // log line below shows.
    EXPECT_FALSE(Firebase().is_remote_config_done);
    EXPECT_FALSE(Firebase().is_remote_config_success);
    EXPECT_EQ(AdValues::Read(), kSetUp);
    EXPECT_EQ(log.Count("ads: set-up done (remote configuration timed out)"), 1);
    EXPECT_EQ(h.EventNames(), std::vector<std::string>{"open_app"}) << "the ad settings still report the start";
}

INSTANTIATE_TEST_SUITE_P(
    Service, UnavailableServiceTest,
    ::testing::Values(
        Unavailable{"missing", Json::object({{"dependencyStatus", "UnavailableMissing"}}),
                    "Dependencies Firebase Error: UnavailableMissing"},
        Unavailable{"updating", Json::object({{"dependencyStatus", "UnavailableUpdating"}}),
                    "Dependencies Firebase Error: UnavailableUpdating"},
        Unavailable{"checkCannotStart", Json::object({{"dependencyStartError", true}}),
                    "Firebase Init Error:analytics: the dependency check could not start (set by the profile)"}),
    [](const auto& info) { return std::string(info.param.label); });

struct AppOpen {
    const char* label;
    const char* aoaIsShow;
    const char* aoaFirstGame;
    bool firstGameKey;    // a launch after the ad settings once finished their start
    double fetchLatency;  // 7 s: after the boot has cancelled the launch ad
    // The three log lines on the way to the launch ad, in order; a row that is false at one is
    // false at those after it.
    bool callShow, call2, requested;
};

void PrintTo(const AppOpen& c, std::ostream* os) { *os << c.label; }

class AppOpenDecisionTest : public ::testing::TestWithParam<AppOpen> {};

// AOA_IsShow off stops the launch ad before the first line. AOA_FirstGame off stops it only when
// the FirstGame key is present, so the very first launch asks for the ad with either setting.
// Values that arrive after the boot has cancelled the launch ad ask for nothing.
TEST_P(AppOpenDecisionTest, RequestsTheLaunchAdOnlyWhenTheSwitchesAndTheFirstGameKeyAllow) {
    const AppOpen& c = GetParam();
    gametest::GameHarness h(
        Remote({{"AOA_IsShow", c.aoaIsShow}, {"AOA_FirstGame", c.aoaFirstGame}}, {{"fetchLatency", c.fetchLatency}}));
    if (c.firstGameKey) h.prefs->SetInt("FirstGame", 1);
    LogWatch log;
    h.Boot();
    // Runs one second past the fetch latency, so the values are in for the 7 s row as well.
    h.Run(c.fetchLatency + 1.0);
    ASSERT_TRUE(Firebase().is_remote_config_success);
    EXPECT_EQ(log.Count("Call Show AOA"), c.callShow ? 1 : 0);
    EXPECT_EQ(log.Count("Call Show AOA 2"), c.call2 ? 1 : 0);
    EXPECT_EQ(log.Count("Call Show AOA 3"), c.requested ? 1 : 0) << "the app-open manager was asked to show";
}

INSTANTIATE_TEST_SUITE_P(
    Case, AppOpenDecisionTest,
    ::testing::Values(AppOpen{"firstLaunch", "true", "true", false, 0.3, true, true, true},
                      AppOpen{"firstLaunchFirstGameOff", "true", "false", false, 0.3, true, true, true},
                      AppOpen{"laterLaunchFirstGameOff", "true", "false", true, 0.3, true, false, false},
                      AppOpen{"laterLaunchFirstGameOn", "true", "true", true, 0.3, true, true, true},
                      AppOpen{"switchedOff", "false", "true", false, 0.3, false, false, false},
                      AppOpen{"afterTheBootCancelled", "true", "true", false, 7.0, false, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FirebaseRemoteConfigTest, ControlAppliedBeforeTheRecordIsLoadedReachesItOnceLoaded) {
    // With no dependency latency the service gets its answer as early as possible, before the
    // record is loaded.
    gametest::GameHarness h(Remote({{"AOA_IsShow", "false"}, {"control", 21}}, {{"dependencyLatency", 0.0}}));
    PlayerData stored;
    stored.steeringControll = 1;
    h.prefs->SetString(DataManager::PLAYER_DATA, stored.ToJsonText());
    LogWatch log;
    CreateAnalyticsManagers();
    h.Run(1.0);
    // The values must have arrived while there was still no record, or the test would prove
    // nothing about waiting.
    ASSERT_FALSE(DataManager::ins->playerData);
    EXPECT_TRUE(Firebase().is_remote_config_success);
    EXPECT_EQ(AdValues::Read(), (AdValues{7, 33, false, 4, true}));
    EXPECT_EQ(h.prefs->GetInt("FirsSetup", 0), 1) << "FirsSetup is still written first";
    EXPECT_EQ(log.CountPrefix("Error RefrectProperties"), 0);

    // Loading brings back the stored 1. The control value kept since the fetch is written over it
    // within one frame, and the error count above shows that the wait was not treated as a failed
    // application.
    DataManager::ins->LoadData();
    h.Frames(1);
    EXPECT_EQ(Record().steeringControll, 21) << "the remote scheme replaces the stored one";
    DataManager::ins->SaveData();
    EXPECT_EQ(PlayerData::FromJsonText(h.prefs->GetString(DataManager::PLAYER_DATA))->steeringControll, 21);
}

}  // namespace

// The service outlives the runtime. A dependency check still in flight when the game shuts down
// completes afterwards on the service's worker: its hand-over to a main loop that no longer exists
// is dropped, never written into freed memory (the sanitizer builds catch the latter).
TEST(FirebaseRemoteConfigTest, AContinuationArrivingAfterTheRuntimeIsGoneIsDropped) {
    auto h = std::make_unique<gametest::GameHarness>(Remote({}, {{"dependencyLatency", 30.0}}));
    h->Boot();
    h->Frames(3);
    std::shared_ptr<sdk::AnalyticsApp> service = h->analytics;
    ASSERT_EQ(service->PendingTasks(), 1u) << "the dependency check is in flight";
    h.reset();
    EXPECT_EQ(service->CompletePending(), 1u);
    EXPECT_EQ(service->PendingTasks(), 0u);
}

// A template without a key used to write 0 / false over the value: no "TIME_ADS_CAPPING" made the
// capping 0, so an interstitial came five seconds after start. A missing key keeps the current
// value, with a warning naming it; the keys present are applied as usual.
TEST(FirebaseRemoteConfigTest, AKeyTheTemplateDoesNotHoldKeepsTheCurrentValueWithAWarning) {
    struct Case {
        const char* key;
        AdValues expected;
        bool controlApplied;
    };
    const Case cases[] = {{"TIME_ADS_CAPPING", {7, 20, true, 4, true}, true},
                          {"levelStartShowAds", {-100, 33, true, 4, true}, true},
                          {"AOA_IsShow", {7, 33, true, 4, true}, true},
                          {"typeAdsResume", {7, 33, true, 0, true}, true},
                          {"AOA_FirstGame", {7, 33, true, 4, true}, true},
                          {"control", kBaseRemote, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json p = BaseParameters();
        p["AOA_IsShow"] = "false";  // a missing switch must not take this
        p["AOA_FirstGame"] = "false";
        p.erase(c.key);
        auto o = gametest::HarnessOptions::Scripted();
        o.remoteTemplate = Json::object({{"parameters", p}, {"profile", BaseProfile()}}).dump();
        gametest::GameHarness h(o);
        LogWatch log;
        h.Boot();
        h.Run(1.0);
        AdValues want = c.expected;
        if (std::string(c.key) != "AOA_IsShow") want.AOA_IsShow = false;
        if (std::string(c.key) != "AOA_FirstGame") want.AOA_FirstGame = false;
        EXPECT_EQ(AdValues::Read(), want);
        EXPECT_TRUE(Firebase().is_remote_config_success);
        EXPECT_EQ(Record().steeringControll, c.controlApplied ? 2 : PlayerData().steeringControll);
        EXPECT_EQ(log.CountPrefix(std::string("remote configuration: the template has no \"") + c.key + "\""), 1);
    }
}
