// The second network as the app-open manager and the backup interstitial meet it: answers and
// notices on its own thread, handed to the main loop within the same frame; app-open ads and
// interstitial objects that show once; scripted notices on its thread in any order; a handler
// that overruns the frame's wait; ad objects that outlive the network.
#include "AdsTestSupport.h"

#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/DirectInterstitial.h"
#include "sdk/ads/DirectNetwork.h"
#include "sdk/ads/DirectScript.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <atomic>
#include <future>

using namespace sdk;

namespace {

// Exercises the second ad network through its public calls while a test steps the runtime by hand
// in frames of this length, in seconds. Loads and shows are requested on the test's thread;
// answers and notices come back on the network's notice thread, where the handlers write them to a
// locked log. The frame waits a limited time for those handlers, so after running frames a test
// can compare the log with the expected order. In scripted mode loads stay unanswered until the
// script raises a notice. Handlers have to be set before the load or show whose notices they
// should catch.
constexpr float kFrame = 0.05f;

class Direct : public ::testing::Test {
protected:
    engine::Runtime rt;
    adstest::NoticeLog log;
    const AdsConfig& config = adstest::ShippedConfig();
    // Not owned: the network is installed into a runtime. It stays null until Start, which must
    // come before the load helper below.
    DirectNetwork* net = nullptr;
    std::mutex mutex;  // guards what the load callbacks hand back
    std::vector<std::shared_ptr<AppOpenAd>> appOpens;
    std::vector<AdError> errors;
    std::vector<AdValue> paid;

    DirectNetwork& Start(const std::vector<std::string>& overrides) {
        net = &DirectNetwork::Install(rt, config, adstest::Profile(overrides));
        return *net;
    }

    // Stores the ad or error first and logs last, so an entry in the log means its result is
    // already there. The log takes its own lock inside this one; the log never takes the fixture's
    // mutex, so the two cannot deadlock.
    AppOpenLoadCallback KeepAppOpen() {
        return [this](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
            std::lock_guard lock(mutex);
            if (ad) appOpens.push_back(ad);
            if (error) errors.push_back(*error);
            log.Add(ad ? "appOpen loaded" : "appOpen failedToLoad");
        };
    }

    AppOpenHandlers AppOpenRecorder() {
        AppOpenHandlers h;
        h.presented = [this] { log.Add("presented"); };
        h.impressionRecorded = [this] { log.Add("impressionRecorded"); };
        h.dismissed = [this] { log.Add("dismissed"); };
        h.failedToPresent = [this](const AdError& e) {
            // Keep locks the mutex itself and lets it go before the log is written. The mutex is
            // not recursive, so Keep must not be called with it held.
            Keep(e);
            log.Add("failedToPresent");
        };
        // Locks here directly, because the value goes to its own list and not through Keep.
        h.paid = [this](const AdValue& v) {
            std::lock_guard lock(mutex);
            paid.push_back(v);
            log.Add("paid");
        };
        return h;
    }

    InterstitialHandlers InterstitialRecorder() {
        InterstitialHandlers h;
        h.loaded = [this] { log.Add("loaded"); };
        h.failedToLoad = [this](const AdError& e) {
            Keep(e);
            log.Add("failedToLoad");
        };
        h.opening = [this] { log.Add("opening"); };
        h.closed = [this] { log.Add("closed"); };
        h.impressionRecorded = [this] { log.Add("impressionRecorded"); };
        h.failedToShow = [this](const AdError& e) {
            Keep(e);
            log.Add("failedToShow");
        };
        h.paid = [this](const AdValue&) { log.Add("paid"); };
        return h;
    }

    void Keep(const AdError& e) {
        std::lock_guard lock(mutex);
        errors.push_back(e);
    }
    // Returns a copy made under the lock, or a default error when none has arrived.
    AdError LastError() {
        std::lock_guard lock(mutex);
        return errors.empty() ? AdError{} : errors.back();
    }
    // Asks for an ad and runs one second, 20 frames, which covers the short latency of the
    // reliable profile. Gives the newest ad kept, or null if none was filled. The list keeps its
    // own share, so the ad lives until the fixture goes.
    std::shared_ptr<AppOpenAd> LoadedAppOpen() {
        net->LoadAppOpen(config.appOpenUnit, ScreenOrientation::LandscapeLeft, AdRequest{}, KeepAppOpen());
        rt.RunFor(1.0, kFrame);
        std::lock_guard lock(mutex);
        return appOpens.empty() ? nullptr : appOpens.back();
    }
};

// Turns the outcome of 24 loads into text, one character for each: 1 for an ad, 0 for an error,
// and ? where no answer came. It uses a runtime and network of its own, so draws made in one call
// do not affect the next and patterns can be compared.
std::string AppOpenFillPattern(std::uint64_t seed, double fill, const std::string& unit) {
    engine::Runtime rt;
    auto& net = DirectNetwork::Install(rt, adstest::ShippedConfig(),
                                       adstest::Profile({fmt::format("seed={}", seed), fmt::format("fillRate={}", fill)}));
    std::mutex m;
    std::string pattern(24, '?');
    for (int i = 0; i < 24; ++i) {
        // The index is captured by value because the callback runs after the loop has moved on;
        // answers may then arrive in any order and still land in their own place.
        net.LoadAppOpen(unit, ScreenOrientation::LandscapeLeft, AdRequest{},
                        [&, i](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>&) {
                            std::lock_guard lock(m);
                            pattern[static_cast<std::size_t>(i)] = ad ? '1' : '0';
                        });
    }
    rt.RunFor(1.0, kFrame);
    std::lock_guard lock(m);
    return pattern;
}

}  // namespace

TEST(DirectFill, SameSeedSameFillAndTestUnitsAlwaysFill) {
    const auto& c = adstest::ShippedConfig();
    std::string first = AppOpenFillPattern(3, 0.5, c.appOpenUnit);
    EXPECT_EQ(first.find('?'), std::string::npos) << "every load is answered";
    EXPECT_EQ(AppOpenFillPattern(3, 0.5, c.appOpenUnit), first);
    // The pattern follows from the seed, so this difference is the same on each run and not a
    // matter of luck.
    EXPECT_NE(AppOpenFillPattern(4, 0.5, c.appOpenUnit), first);
    EXPECT_EQ(AppOpenFillPattern(3, 0.0, c.appOpenUnit), std::string(24, '0'));
    // At a fill rate of 0 the normal unit never fills, yet the test unit always does.
    EXPECT_EQ(AppOpenFillPattern(3, 0.0, c.testAppOpenUnit), std::string(24, '1'));
}

TEST_F(Direct, NoticesRunOnItsOwnThreadAndHandOffReachTheSameFrame) {
    // Half a second is ten frames, so the answer falls in the middle of the run and not in the
    // first frame.
    Start({"loadLatency=0.5"});
    std::atomic<bool> answered{false};
    std::atomic<std::int64_t> mainFrame{-1};
    // Plain variables are enough: answeredOn is written before the atomic flag is set and read
    // after the flag has been seen, and ranOn is written and read on the main thread.
    std::thread::id answeredOn, ranOn;
    net->Initialize([&](const InitStatus&) { log.Add("init"); });
    net->LoadAppOpen(config.appOpenUnit, ScreenOrientation::LandscapeLeft, AdRequest{},
                     [&](std::shared_ptr<AppOpenAd>, const std::optional<AdError>&) {
                         answeredOn = std::this_thread::get_id();
                         // The hand-off is queued before the flag is raised, so once the loop sees
                         // the answer the main-thread work is already lined up.
                         net->RunOnMainThread([&] {
                             ranOn = std::this_thread::get_id();
                             mainFrame = rt.time().frameCount;
                         });
                         answered = true;
                     });
    std::int64_t answerFrame = -1;
    // Stops at the first frame after which the answer is visible; 40 frames are two seconds, four
    // times the latency.
    for (int i = 0; i < 40 && answerFrame < 0; ++i) {
        rt.Frame(kFrame);
        if (answered) answerFrame = rt.time().frameCount;
    }
    ASSERT_GE(answerFrame, 0);
    EXPECT_EQ(answeredOn, net->noticeThreadId());
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(mainFrame, answerFrame) << "the frame waits for the notice, so its hand-off runs in that frame";
    ASSERT_EQ(log.Threads().size(), 1u);
    EXPECT_EQ(log.Threads()[0], net->noticeThreadId());
}

TEST_F(Direct, EveryCallerOfInitializeHearsOnceTheNetworkIsReady) {
    Start({});
    net->Initialize([&](const InitStatus&) { log.Add("app-open"); });
    net->Initialize([&](const InitStatus&) { log.Add("backup"); });  // the game's two managers
    rt.RunFor(1.0, kFrame);
    // Initialization has finished by now, and a late caller must still get its answer.
    net->Initialize([&](const InitStatus&) { log.Add("late"); });
    rt.RunFor(0.2, kFrame);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"app-open", "backup", "late"}));
}

TEST_F(Direct, AppOpenAdShowsOncePaysInMicrosAndClosesHeadless) {
    Start({"autoClose=true", "autoCloseAfter=2"});
    auto ad = LoadedAppOpen();
    ASSERT_TRUE(ad);
    ad->SetHandlers(AppOpenRecorder());
    ad->Show();
    rt.Frame(kFrame);
    ASSERT_TRUE(net->OnScreen());
    EXPECT_EQ(net->OnScreen()->format, AdFormat::AppOpen);
    // A single frame after Show delivers all three notices, in this order.
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"appOpen loaded", "presented", "impressionRecorded", "paid"}));
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].currencyCode, config.currency);
    auto range = config.Revenue(AdFormat::AppOpen);
    // Revenue is set in dollars and paid in millionths: 0.01 would be 10,000. The cast cuts off
    // fractions, so the upper bound has one unit to spare for a value rounded up.
    EXPECT_GE(paid[0].value, static_cast<std::int64_t>(range.min * 1e6));
    EXPECT_LE(paid[0].value, static_cast<std::int64_t>(range.max * 1e6) + 1);
    // Just past the two seconds set for the automatic close.
    rt.RunFor(2.1, kFrame);
    EXPECT_EQ(log.Count("dismissed"), 1);
    EXPECT_FALSE(net->OnScreen());

    // The same object is spent after one showing: the second try ends in an error and the count of
    // presentations stays at 1.
    ad->Show();
    rt.Frame(kFrame);
    EXPECT_EQ(log.Count("failedToPresent"), 1);
    EXPECT_EQ(LastError().code, direct_error::kAdReused);
    EXPECT_NE(LastError().GetMessage().find("already been shown"), std::string::npos);
    EXPECT_EQ(log.Count("presented"), 1);
}

struct ObjectCase {
    const char* name;
    std::vector<const char*> steps;  // load, show, close, destroy, wait
    std::vector<std::string> notices;
    // A negative value means that the row does not check the error.
    int lastErrorCode;
};

void PrintTo(const ObjectCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with a parameter, so the rows can use its recorders and its runtime.
class DirectInterstitialObject : public Direct, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(DirectInterstitialObject, FollowsItsLifecycle) {
    const auto& row = GetParam();
    Start({"autoClose=false", "loadLatency=0.5"});
    auto ad = net->CreateInterstitial(config.interstitialUnit);
    ad->SetHandlers(InterstitialRecorder());
    // Copies the step into a std::string, so the comparisons below are on text and not on
    // pointers.
    for (std::string step : row.steps) {
        if (step == "load") ad->Load(AdRequest{}.AddKeyword(config.requestKeyword));
        if (step == "show") ad->Show();
        if (step == "close") net->Close();
        if (step == "destroy") ad->Destroy();
        // A step other than wait gets one frame's time, so its notices arrive before the next
        // step. A wait lasts one second, twice the load latency.
        rt.RunFor(step == "wait" ? 1.0 : kFrame, kFrame);
    }
    // One more second, so that a notice which should not come has time to show up and fail the
    // comparison.
    rt.RunFor(1.0, kFrame);
    EXPECT_EQ(log.Entries(), row.notices);
    if (row.lastErrorCode >= 0) {
        EXPECT_EQ(LastError().code, row.lastErrorCode);
    }
}

// The rows fix what an object may do. It is good for one showing, so both a second show and a
// reload afterwards fail as reused. Showing too early fails as not ready, a second load during the
// first adds no second answer, and destroying the object while it loads silences it.
INSTANTIATE_TEST_SUITE_P(
    Rows, DirectInterstitialObject,
    ::testing::Values(
        ObjectCase{"LoadShowClose", {"load", "wait", "show", "close"}, {"loaded", "opening", "impressionRecorded", "paid", "closed"}, -1},
        ObjectCase{"ShowBeforeLoaded", {"show"}, {"failedToShow"}, direct_error::kNotReady},
        ObjectCase{"SecondShow", {"load", "wait", "show", "close", "show"},
                   {"loaded", "opening", "impressionRecorded", "paid", "closed", "failedToShow"}, direct_error::kAdReused},
        ObjectCase{"ReloadAfterShow", {"load", "wait", "show", "close", "load"},
                   {"loaded", "opening", "impressionRecorded", "paid", "closed", "failedToLoad"}, direct_error::kAdReused},
        ObjectCase{"DestroyedWhileLoading", {"load", "destroy"}, {}, -1},
        ObjectCase{"LoadTwiceAnswersOnce", {"load", "load", "wait"}, {"loaded"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Direct, ScriptedNoticesRunOnItsThreadInAnyOrder) {
    Start({});
    // Must come before the loads; otherwise the profile would answer them by itself.
    net->SetScripted(true);
    auto script = net->Script();
    auto ad = net->CreateInterstitial(config.interstitialUnit);
    ad->SetHandlers(InterstitialRecorder());
    ad->Load(AdRequest{});
    net->LoadAppOpen(config.appOpenUnit, ScreenOrientation::LandscapeLeft, AdRequest{}, KeepAppOpen());
    rt.RunFor(10.0, kFrame);
    EXPECT_TRUE(log.Entries().empty()) << "scripted loads are answered only by the script";

    // Closed comes before anything was loaded or shown. The script does not enforce a sensible
    // order, which lets tests try the game against odd sequences.
    EXPECT_TRUE(script.Raise(AdFormat::Interstitial, DirectNotice::Closed));
    EXPECT_TRUE(script.Raise("interstitial.paid"));
    EXPECT_TRUE(script.Raise(AdFormat::Interstitial, DirectNotice::Loaded, config.interstitialUnit));
    // No frame is run between the raises and these checks, so a notice has been fully handled by
    // the time Raise returns.
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(script.Raise(AdFormat::Interstitial, DirectNotice::Loaded));
    EXPECT_TRUE(script.Raise("appOpen.loaded"));
    EXPECT_TRUE(script.Raise("appOpen.loaded")) << "a second answer to the same load";
    EXPECT_TRUE(script.Raise(AdFormat::AppOpen, DirectNotice::FailedToLoad));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"closed", "paid", "loaded", "loaded", "appOpen loaded",
                                                       "appOpen loaded", "appOpen failedToLoad"}));
    for (auto id : log.Threads()) EXPECT_EQ(id, net->noticeThreadId());
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(appOpens.size(), 2u);
        EXPECT_NE(appOpens[0], appOpens[1]) << "each answer is a new ad object";
    }

    // Raise answers false when it has nothing to deliver to: an unknown unit, a format this
    // network does not script, or a name it does not know.
    EXPECT_FALSE(script.Raise(AdFormat::Interstitial, DirectNotice::Loaded, "no-such-unit"));
    EXPECT_FALSE(script.Raise(AdFormat::Banner, DirectNotice::Loaded));
    EXPECT_FALSE(script.Raise("appOpen.exploded"));
}

TEST_F(Direct, AnswersToAnAppOpenLoadAreNeverLostWhenTheGameDropsTheAd) {
    Start({});
    std::atomic<int> answers{0};
    net->LoadAppOpen(config.appOpenUnit, ScreenOrientation::LandscapeLeft, AdRequest{},
                     [&](std::shared_ptr<AppOpenAd>, const std::optional<AdError>&) { ++answers; });
    rt.RunFor(1.0, kFrame);
    EXPECT_EQ(answers, 1);
    // Works without scripted mode and after the real answer: the load's callback is still held and
    // is called a second time.
    net->Script().Raise("appOpen.loaded");
    EXPECT_EQ(answers, 2);
}

TEST_F(Direct, AHandlerThatOverrunsTheWaitDoesNotHoldTheFrame) {
    Start({"loadLatency=0"});
    // Far shorter than the handler will take, as the handler blocks until the test lets it go.
    net->SetNoticeWait(std::chrono::milliseconds(20));
    std::promise<void> release;
    // A shared future can be copied into the callback, which may have to be copyable and must not
    // depend on a local reference for its gate.
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> finished{false};
    net->LoadAppOpen(config.appOpenUnit, ScreenOrientation::LandscapeLeft, AdRequest{},
                     [gate, &finished](std::shared_ptr<AppOpenAd>, const std::optional<AdError>&) {
                         gate.wait();
                         finished = true;
                     });
    engine::Log::ClearHistory();
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    // Both frames have returned while the handler is still blocked, which is the point of the
    // test.
    EXPECT_FALSE(finished);
    EXPECT_TRUE(engine::Log::Contains("still busy"));
    // Must be reached whatever the result above, or the notice thread would stay blocked at the
    // gate. That is why the checks before it are EXPECT and not ASSERT.
    release.set_value();
    net->Script().RaiseInitComplete();  // queued behind the slow notice; waits for both
    // Polls for up to one second, 200 times 5 ms, as the flag is set on the other thread.
    for (int i = 0; i < 200 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(finished);
}

TEST_F(Direct, AdObjectsOutliveTheNetworkSafely) {
    // Declared outside the inner block, so both objects are still held after the runtime and its
    // network are gone.
    std::shared_ptr<DirectInterstitial> ad;
    std::shared_ptr<AppOpenAd> open;
    {
        engine::Runtime inner;
        auto& n = DirectNetwork::Install(inner, config, adstest::Profile({}));
        ad = n.CreateInterstitial(config.interstitialUnit);
        ad->SetHandlers(InterstitialRecorder());
        ad->Load(AdRequest{});
        std::mutex m;
        n.LoadAppOpen(config.appOpenUnit, ScreenOrientation::LandscapeLeft, AdRequest{},
                      [&](std::shared_ptr<AppOpenAd> a, const std::optional<AdError>&) {
                          std::lock_guard lock(m);
                          open = a;
                      });
        inner.RunFor(1.0, kFrame);
        // No frame follows, so the opening notice is never delivered; the count at the end of the
        // test must stay 0.
        ad->Show();  // pending when the network goes
    }
    engine::Log::ClearHistory();
    ASSERT_TRUE(open);
    EXPECT_FALSE(ad->IsLoaded());
    // With the network gone, these calls must do nothing beyond leaving a log line.
    ad->Show();
    ad->Load(AdRequest{});
    open->Show();
    ad->Destroy();
    EXPECT_TRUE(engine::Log::Contains("shut down"));
    EXPECT_EQ(log.Count("opening"), 0);
}
