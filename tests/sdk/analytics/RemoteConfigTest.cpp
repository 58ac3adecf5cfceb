// Remote configuration and the dependency check as the game drives them: answers arrive after
// their latency in game time through the pump, continuations run on the worker thread, and the
// template's profile makes the service unavailable, fail, cancel or refuse to start.
#include "sdk/analytics/AnalyticsApp.h"
#include "sdk/analytics/AnalyticsPump.h"
#include "sdk/analytics/ServiceError.h"

#include "AnalyticsTempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace sdk;

namespace {

// The inside of a template object without its outer braces, which Template() adds. It holds six
// entries, the count the "fetched 6 values" check relies on. Numbers and booleans appear both bare
// and as strings, so reading them exercises conversion, and 4294967297 is 2^32 + 1, one value that
// cannot fit in 32 bits.
constexpr const char* kValues = R"("parameters": {"levelStartShowAds": 2, "TIME_ADS_CAPPING": "20", "AOA_IsShow": "true",
                                                  "typeAdsResume": 4294967297, "AOA_FirstGame": true, "control": 0})";

// `profile` is the inside of the profile object, so several settings are joined by commas and an
// empty string gives "profile": {}, which leaves each setting at its default.
std::string Template(const std::string& profile) { return std::string("{") + kValues + ", \"profile\": {" + profile + "}}"; }

// `wait` bounds, in seconds, how long a pump holds the frame for continuations; 0.05 shows up in
// the log as 50 ms.
std::unique_ptr<AnalyticsApp> MakeApp(RemoteTemplateSource source, double wait = 1.0) {
    AnalyticsAppOptions options;
    options.remoteTemplate = std::move(source);
    options.continuationWaitSeconds = wait;
    return std::make_unique<AnalyticsApp>(std::move(options));
}

std::unique_ptr<AnalyticsApp> MakeApp(const std::string& json, double wait = 1.0) {
    return MakeApp(RemoteTemplateSource::Text(json), wait);
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Log::Contains searches the whole history, so a line left by an earlier test could
        // otherwise satisfy an expectation here.
        engine::Log::ClearHistory();
        SdkLog::SetLevel(SdkLogLevel::Info);
    }
};

TEST_F(RemoteConfigTest, TheDependencyStatusComesFromTheProfileAfterItsLatencyInGameTime) {
    struct Case { const char* profile; DependencyStatus status; };
    // An unknown status name such as "Broken" does not fail the check: it reads as
    // UnavailableOther and leaves a warning.
    const std::vector<Case> cases = {
        {R"("dependencyLatency": 0.5)", DependencyStatus::Available},
        {R"("dependencyStatus": "UnavailableMissing", "dependencyLatency": 0.5)", DependencyStatus::UnavailableMissing},
        {R"("dependencyStatus": "UnavailableUpdating", "dependencyLatency": 0.5)", DependencyStatus::UnavailableUpdating},
        {R"("dependencyStatus": "Broken", "dependencyLatency": 0.5)", DependencyStatus::UnavailableOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        auto app = MakeApp(Template(c.profile));
        engine::Runtime rt;
        rt.AddSystem<AnalyticsPump>(*app);
        auto task = app->CheckAndFixDependenciesAsync();
        // Four frames of 0.1 s stop short of the 0.5 s latency and two more pass it, so neither
        // check depends on rounded frame times adding up to exactly 0.5.
        rt.RunFor(0.4, 0.1f);
        EXPECT_FALSE(task.IsCompleted());
        rt.RunFor(0.2, 0.1f);
        // Stops the test here if the task is not done, because the next line reads its result.
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result(), c.status);
    }
    // Checked once after the loop, since the history builds up over the cases and only "Broken" is
    // expected to cause this warning.
    EXPECT_TRUE(engine::Log::Contains("'dependencyStatus' names no known status"));
}

// A continuation never runs on the main loop, yet what it hands to the main loop runs in the very
// frame whose pump completed the task, so runs repeat exactly.
TEST_F(RemoteConfigTest, ContinuationsRunOffTheMainThreadAndTheirHandOverLandsInTheSameFrame) {
    auto app = MakeApp(Template(R"("dependencyLatency": 0.3, "fetchLatency": 0.5)"));
    engine::Runtime rt;
    rt.AddSystem<AnalyticsPump>(*app);
    const auto mainThread = std::this_thread::get_id();
    // Atomic because the worker writes it and the test thread reads it. The frame numbers below
    // can be plain integers, as both are written on the main thread, one of them by the posted
    // callback.
    std::atomic<bool> offMain{false};
    std::int64_t handedOverFrame = -1, completedFrame = -1;
    app->CheckAndFixDependenciesAsync().ContinueWith([&](Task<DependencyStatus> t) {
        offMain = std::this_thread::get_id() != mainThread && std::this_thread::get_id() == app->workerThread();
        EXPECT_EQ(t.Result(), DependencyStatus::Available);
        engine::Runtime::Current().mainThread().Post([&] { handedOverFrame = engine::Time::frameCount(); });
    });
    // The two-second limit turns a lost hand-over into a failed expectation instead of an endless
    // loop, as handedOverFrame would still be -1.
    while (handedOverFrame < 0 && engine::Time::unscaledTime() < 2.0f) {
        rt.Frame(0.1f);
        // Records only the first frame after which nothing is pending, which is the frame whose
        // pump completed the check.
        if (completedFrame < 0 && app->PendingTasks() == 0) completedFrame = engine::Time::frameCount();
    }
    EXPECT_TRUE(offMain);
    EXPECT_EQ(handedOverFrame, completedFrame);
    // At 0.1 s a frame, the 0.3 s latency is reached on frame 3.
    EXPECT_EQ(handedOverFrame, 3);
}

TEST_F(RemoteConfigTest, AFetchSucceedsFailsOrIsCancelledAsTheProfileSays) {
    struct Case { const char* profile; TaskStatus status; const char* logged; };
    const std::vector<Case> cases = {
        {R"("fetch": "success", "fetchLatency": 1.0)", TaskStatus::Completed, "fetched 6 values"},
        {R"("fetch": "fail", "fetchLatency": 1.0)", TaskStatus::Faulted, "the fetch failed"},
        {R"("fetch": "cancel", "fetchLatency": 1.0)", TaskStatus::Canceled, "the fetch was cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        auto app = MakeApp(Template(c.profile));
        auto task = app->remoteConfig().FetchAsync(0);
        // Pump takes the current time, not a step: 0.9 is just before the fetch is due and 1.0 is
        // exactly when it is.
        app->Pump(0.9);
        EXPECT_FALSE(task.IsCompleted());
        app->Pump(1.0);
        // A failed or cancelled task counts as completed too; only its status tells the outcomes
        // apart.
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Status(), c.status);
        EXPECT_TRUE(engine::Log::Contains(c.logged));
        // Fetched values are not handed out before activation, and a failed fetch leaves none.
        EXPECT_EQ(app->remoteConfig().GetValue("levelStartShowAds").source(), ValueSource::Static);
        app->remoteConfig().ActivateAsync();
        // After a failed or cancelled fetch, activation has nothing to bring in, so the key has no
        // value and reads as 0.
        EXPECT_EQ(app->remoteConfig().GetValue("levelStartShowAds").LongValue(), c.status == TaskStatus::Completed ? 2 : 0);
    }
}

TEST_F(RemoteConfigTest, ActivatedValuesReadAsTheGameReadsThem) {
    auto app = MakeApp(Template(""));
    auto& rc = app->remoteConfig();
    rc.FetchAsync(0);
    // The empty profile sets no latency, so the fetch is due at once and a pump at time 0
    // completes it.
    app->Pump(0.0);
    auto first = rc.ActivateAsync();
    // Values are live as soon as activation is asked for; its task tells whether they were new.
    EXPECT_EQ(rc.GetValue("TIME_ADS_CAPPING").LongValue(), 20);
    EXPECT_TRUE(rc.GetValue("AOA_IsShow").BooleanValue());
    EXPECT_TRUE(rc.GetValue("AOA_FirstGame").BooleanValue());
    EXPECT_EQ(rc.GetValue("typeAdsResume").LongValue(), 4294967297LL);
    // Narrowing keeps the low 32 bits, so 2^32 + 1 becomes 1.
    EXPECT_EQ(static_cast<std::int32_t>(rc.GetValue("typeAdsResume").LongValue()), 1);
    // A value that exists but does not convert throws, while a missing key quietly gives the
    // default, as the last of these checks shows.
    EXPECT_THROW(rc.GetValue("AOA_IsShow").LongValue(), RemoteValueError);
    EXPECT_THROW(rc.GetValue("typeAdsResume").BooleanValue(), RemoteValueError);
    EXPECT_FALSE(rc.GetValue("not_in_template").BooleanValue());
    // No fetch happened since the first activation, so this one finds nothing new and its task
    // yields false. Both results are read only after the pump that completes the tasks.
    auto second = rc.ActivateAsync();
    app->Pump(0.0);
    EXPECT_TRUE(first.Result());
    EXPECT_FALSE(second.Result());
}

TEST_F(RemoteConfigTest, AnUnreadableTemplateMakesTheFetchFailWithAClearLogLine) {
    AnalyticsTempDir dir;
    struct Case { const char* label; RemoteTemplateSource source; const char* logged; };
    // Each source breaks at a different stage: parsing, the shape of the root, the shape of
    // "parameters", nesting depth (200 against a limit of 128), or opening the path.
    const std::vector<Case> cases = {
        {"bad JSON", RemoteTemplateSource::Text("{\"parameters\": {"), "not valid JSON"},
        {"not an object", RemoteTemplateSource::Text("[1, 2]"), "must be a JSON object"},
        {"bad parameters", RemoteTemplateSource::Text(R"({"parameters": 5})"), "\"parameters\" must be an object"},
        {"nested too deep", RemoteTemplateSource::Text(std::string(200, '[') + std::string(200, ']')),
         "nested deeper than 128 levels"},
        {"missing file", RemoteTemplateSource::File(dir / "none.json"), "none.json' does not exist"},
        {"a folder", RemoteTemplateSource::File(dir.path()), "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto app = MakeApp(c.source);
        auto deps = app->CheckAndFixDependenciesAsync();  // the service itself is still there
        auto fetch = app->remoteConfig().FetchAsync(0);
        app->Pump(0.0);
        EXPECT_EQ(deps.Result(), DependencyStatus::Available);
        EXPECT_TRUE(fetch.IsFaulted());
        // The reason must reach both the caller, through the task's error, and the log.
        EXPECT_NE(fetch.Error().find(c.logged), std::string::npos) << fetch.Error();
        EXPECT_TRUE(engine::Log::Contains(std::string(c.logged))) << c.logged;
    }
}

TEST_F(RemoteConfigTest, UnusableTemplateEntriesAreLeftOutWithAWarning) {
    auto app = MakeApp(R"({"parameters": {"good": "1", "nested": {"a": 1}, "nothing": null},
                           "profile": {"fetchLatency": -1, "fetch": "maybe"}})");
    auto& rc = app->remoteConfig();
    auto fetch = rc.FetchAsync(0);
    app->Pump(0.0);
    // Bad profile settings fall back to their defaults: "maybe" acts as success and -1 as no
    // delay, so the pump at time 0 is enough.
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    rc.ActivateAsync();
    // Comparing the whole list shows that the object and the null were dropped, not stored as
    // empty values.
    EXPECT_EQ(rc.ActiveKeys(), std::vector<std::string>{"good"});
    for (const char* w : {"parameter 'nested'", "parameter 'nothing'", "'fetchLatency' must be a number", "'fetch' must be"}) {
        EXPECT_TRUE(engine::Log::Contains(w)) << w;
    }
}

TEST_F(RemoteConfigTest, TheProfileCanMakeStartingAnOperationRaise) {
    auto app = MakeApp(Template(R"("fetchStartErrors": 2)"));
    // The error is thrown by the call itself, so there is no task to inspect. Each attempt uses up
    // one of the two configured errors and the third goes through.
    EXPECT_THROW(app->remoteConfig().FetchAsync(0), ServiceError);
    EXPECT_THROW(app->remoteConfig().FetchAsync(0), ServiceError);
    auto third = app->remoteConfig().FetchAsync(0);
    app->Pump(0.0);
    EXPECT_TRUE(third.IsCompletedSuccessfully());

    auto broken = MakeApp(Template(R"("dependencyStartError": true)"));
    EXPECT_THROW(broken->CheckAndFixDependenciesAsync(), ServiceError);
}

TEST_F(RemoteConfigTest, ACachedFetchDoesNotAskTheServerAgainUntilItExpires) {
    AnalyticsTempDir dir;
    auto file = dir.Write("rc.json", R"({"parameters": {"control": 1}})");
    auto app = MakeApp(RemoteTemplateSource::File(file));
    auto& rc = app->remoteConfig();
    // The first pump moves the app's clock to `now`, because FetchAsync takes no time and measures
    // the cache's age by that clock. The second completes the fetch, so activation sees its
    // values.
    auto fetchAndActivate = [&](double expiration, double now) {
        app->Pump(now);
        rc.FetchAsync(expiration);
        app->Pump(now);
        rc.ActivateAsync();
        return rc.GetValue("control").LongValue();
    };
    EXPECT_EQ(fetchAndActivate(0, 0.0), 1);
    dir.Write("rc.json", R"({"parameters": {"control": 2}})");
    EXPECT_EQ(fetchAndActivate(100, 50.0), 1);   // within 100 s of the last fetch: the cache answers
    // The age is exactly 100 s, so reaching the limit already counts as expired. It also shows
    // that the cached answer at 50 s did not renew the fetch time; otherwise the age would be 50
    // and the value still 1.
    EXPECT_EQ(fetchAndActivate(100, 100.0), 2);  // expired: the server is asked
    dir.Write("rc.json", R"({"parameters": {"control": 3}})");
    EXPECT_EQ(fetchAndActivate(0, 100.0), 3);    // zero: always the server
}

TEST_F(RemoteConfigTest, LatencyIsUnscaledGameTimeAndTestsCanAnswerEverythingByHand) {
    auto app = MakeApp(Template(R"("dependencyLatency": 1.0, "fetchLatency": 3600)"));
    engine::Runtime rt;
    rt.AddSystem<AnalyticsPump>(*app);
    // Scaled time now stands still, so the dependency check can only finish if its latency counts
    // unscaled time.
    engine::Time::SetTimeScale(0.0f);
    auto deps = app->CheckAndFixDependenciesAsync();
    auto fetch = app->remoteConfig().FetchAsync(0);
    // Four steps of 0.25 s add up to exactly 1.0 in floating point, which just meets the
    // dependency latency and leaves the 3600 s fetch pending.
    rt.RunFor(1.0, 0.25f);
    EXPECT_TRUE(deps.IsCompleted()) << "a paused game still gets its answers";
    EXPECT_FALSE(fetch.IsCompleted());
    bool continued = false;
    fetch.ContinueWith([&](Task<void>) { continued = true; });
    // Answers whatever is pending regardless of latency and returns how many tasks that was: one,
    // as the dependency check is already done.
    EXPECT_EQ(app->CompletePending(), 1u);
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_TRUE(continued) << "completing by hand also waits for the continuations";
}

TEST_F(RemoteConfigTest, ASlowContinuationHoldsTheFrameOnlyForTheBoundedWait) {
    auto app = MakeApp(Template(""), 0.05);
    std::atomic<bool> release{false};
    app->CheckAndFixDependenciesAsync().ContinueWith([&](Task<DependencyStatus>) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    auto start = std::chrono::steady_clock::now();
    app->Pump(0.0);
    // Five seconds is far above the 50 ms wait, so a busy machine does not fail the test. An
    // unbounded wait would never return, since `release` is set only after the pump.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(engine::Log::Contains("task continuations still running after 50 ms"));
    release = true;
}

TEST_F(RemoteConfigTest, ShippedTemplatesDoWhatTheirNamesSay) {
    struct Case { const char* asset; DependencyStatus deps; TaskStatus fetch; };
    // slow_fetch.json still ends as Completed because CompletePending does not wait for latency.
    const std::vector<Case> cases = {
        {"config/remote_config.json", DependencyStatus::Available, TaskStatus::Completed},
        {"config/remote/unavailable.json", DependencyStatus::UnavailableMissing, TaskStatus::Completed},
        {"config/remote/fetch_fail.json", DependencyStatus::Available, TaskStatus::Faulted},
        {"config/remote/fetch_cancel.json", DependencyStatus::Available, TaskStatus::Canceled},
        {"config/remote/slow_fetch.json", DependencyStatus::Available, TaskStatus::Completed},
        {"config/remote/wide_values.json", DependencyStatus::Available, TaskStatus::Completed},
        {"config/remote/bad_value.json", DependencyStatus::Available, TaskStatus::Completed},
        {"config/remote/fetch_start_error.json", DependencyStatus::Available, TaskStatus::Completed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        // Cleared for each template, so the check for missing warnings judges only the file just
        // loaded.
        engine::Log::ClearHistory();
        auto app = MakeApp(RemoteTemplateSource::File(engine::Paths::AssetRoot() / c.asset));
        auto deps = app->CheckAndFixDependenciesAsync();
        // This template makes the first fetch throw; the call after it is the one whose status is
        // compared.
        if (std::string(c.asset).find("start_error") != std::string::npos) {
            EXPECT_THROW(app->remoteConfig().FetchAsync(0), ServiceError);
        }
        auto fetch = app->remoteConfig().FetchAsync(0);
        app->CompletePending();
        EXPECT_EQ(deps.Result(), c.deps);
        EXPECT_EQ(fetch.Status(), c.fetch);
        EXPECT_FALSE(engine::Log::Contains("analytics: remote config file")) << "no warnings about the shipped file";
    }
}

TEST_F(RemoteConfigTest, TheDefaultTemplateHoldsTheGamesKeysWithSensibleValues) {
    auto app = MakeApp(RemoteTemplateSource::DefaultAsset());
    auto& rc = app->remoteConfig();
    rc.FetchAsync(0);
    app->CompletePending();
    rc.ActivateAsync();
    EXPECT_EQ(rc.GetValue("levelStartShowAds").LongValue(), 2);
    EXPECT_EQ(rc.GetValue("TIME_ADS_CAPPING").LongValue(), 20);
    EXPECT_TRUE(rc.GetValue("AOA_IsShow").BooleanValue());
    EXPECT_EQ(rc.GetValue("typeAdsResume").LongValue(), 0);
    EXPECT_TRUE(rc.GetValue("AOA_FirstGame").BooleanValue());
    EXPECT_EQ(rc.GetValue("control").LongValue(), 0);
    // Missing keys read as 0 or false, so the zero checks for typeAdsResume and control would pass
    // without them. The count, with the names checked above, helps to catch a dropped or added
    // key.
    EXPECT_EQ(rc.ActiveKeys().size(), 6u);
}

}  // namespace
