// The mediation network as the game's ad managers meet it: answers drawn from the seeded
// profile, delivered on the main thread after a latency of game time; full-screen ads on its
// screen with the rewarded countdown and headless closing; show-once; scripted notices in any
// order; banners and MRECs in the layout.
#include "AdsTestSupport.h"

#include "sdk/ads/MediationNetwork.h"
#include "sdk/ads/MediationScript.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdexcept>

using namespace sdk;

namespace {

// Step given to the frame and run calls below, in seconds, so a 1.0 s run is about 20 frames.
// Notices land on a frame, so upper bounds on arrival times allow one extra kFrame.
constexpr float kFrame = 0.05f;

// Base of the tests that watch notices. The handlers made by Recorder capture `this` and write
// into the fixture's members, so a test drives `rt` and then reads what was collected. Start has
// to come first in a test, because `net` is null before it.
class Mediation : public ::testing::Test {
protected:
    engine::Runtime rt;
    adstest::NoticeLog log;
    const AdsConfig& config = adstest::ShippedConfig();
    MediationNetwork* net = nullptr;
    // Filled by Note together with the log. Unlike the log it has no lock, so it relies on notices
    // arriving on the thread that runs the test.
    std::vector<double> times;  // game time of each notice, in order

    // Installs a network on `rt` with the reliable profile plus the overrides, and hooks recorders
    // to the two full-screen formats; banner and MREC tests set their own notices. Pass false for
    // `initialise` when a test needs its own handler, key or script in place before
    // initialisation.
    MediationNetwork& Start(const std::vector<std::string>& overrides, bool initialise = true) {
        net = &MediationNetwork::Install(rt, config, adstest::Profile(overrides));
        net->Interstitial().SetNotices(Recorder("interstitial"));
        net->Rewarded().SetNotices(Recorder("rewarded"));
        if (initialise) {
            // The key has to be set before Initialize: without one the network logs a complaint
            // and stays uninitialised.
            net->SetSdkKey(config.sdkKey);
            net->Initialize();
            // Lets the initialisation answer arrive. Game time has moved on by a second when Start
            // returns, so latencies must be measured from a clock read afterwards.
            rt.RunFor(1.0, kFrame);
        }
        return *net;
    }

    void Note(const std::string& what) {
        log.Add(what);
        times.push_back(rt.time().unscaledTime);
    }

    // Builds handlers that turn each notice into one line of text, "format notice unit", with the
    // error code appended for failures, such as "rewarded loaded r". Tests compare these lines
    // literally, so a change of wording here breaks their counts.
    FullScreenNotices Recorder(std::string format) {
        FullScreenNotices n;
        // The handlers outlive this call, so `format` is captured by copy. `what` is kept as a
        // bare pointer and must therefore be a string literal.
        auto simple = [this, format](const char* what) {
            return [this, format, what](const std::string& unit, const AdInfo&) { Note(format + " " + what + " " + unit); };
        };
        n.loaded = simple("loaded");
        n.displayed = simple("displayed");
        n.clicked = simple("clicked");
        n.hidden = simple("hidden");
        n.revenuePaid = [this, format](const std::string& unit, const AdInfo& info) {
            // Amounts are kept beside the log because the log line names only the unit; tests
            // check them against the configured range.
            revenue.push_back(info.revenue);
            Note(format + " revenuePaid " + unit);
        };
        n.loadFailed = [this, format](const std::string& unit, const MediationError& e) {
            Note(fmt::format("{} loadFailed {} {}", format, unit, e.code));
        };
        n.displayFailed = [this, format](const std::string& unit, const MediationError& e, const AdInfo&) {
            // Display failures alone set this; a failed load leaves the previous error standing.
            // Both formats share the field, so it holds whichever failure came last.
            lastError = e;
            Note(fmt::format("{} displayFailed {} {}", format, unit, e.code));
        };
        n.receivedReward = [this, format](const std::string& unit, const Reward&, const AdInfo&) {
            Note(format + " receivedReward " + unit);
        };
        return n;
    }

    std::vector<double> revenue;
    MediationError lastError;
};

// The fill pattern of 32 units loaded at once, as a string of 1 (filled) and 0 (no fill).
std::string FillPattern(std::uint64_t seed, double fill) {
    // A runtime and network of its own for each call make the draws start again from the seed,
    // which is what lets two calls be compared.
    engine::Runtime rt;
    AdProfile p = adstest::Profile({fmt::format("seed={}", seed), fmt::format("fillRate={}", fill), "loadLatency=[0.2,2]"});
    auto& net = MediationNetwork::Install(rt, adstest::ShippedConfig(), p);
    // The map sorts by unit name, so position in the pattern follows the unit number and not the
    // order in which answers arrive. A unit that gets no answer leaves the pattern shorter than
    // 32.
    std::map<std::string, char> outcome;
    FullScreenNotices n;
    n.loaded = [&](const std::string& unit, const AdInfo&) { outcome[unit] = '1'; };
    n.loadFailed = [&](const std::string& unit, const MediationError&) { outcome[unit] = '0'; };
    net.Interstitial().SetNotices(n);
    // Raises the initialised notice directly, so no key or Initialize call is needed. Loads are
    // still answered by the profile, since scripted mode is not switched on.
    net.Script().RaiseInitialized();
    // The two-digit padding keeps the names in numeric order: without it "unit10" would sort
    // before "unit2".
    for (int i = 0; i < 32; ++i) net.Interstitial().Load(fmt::format("unit{:02}", i));
    // Longer than the 2 s upper latency, so the last answer is in before the pattern is read.
    rt.RunFor(3.0, kFrame);
    std::string pattern;
    for (const auto& [unit, c] : outcome) pattern += c;
    return pattern;
}

}  // namespace

// Compares whole patterns: an equal seed must repeat all 32 outcomes, while the next seed, say 78
// after 77, must change at least one. Rates 0 and 1 pin the two ends, where the seed must not
// matter.
TEST(MediationFill, SameSeedSameFillDifferentSeedDifferentFill) {
    struct Row {
        std::uint64_t seed;
        double fill;
    };
    for (Row row : {Row{1, 0.5}, Row{77, 0.5}, Row{1234567, 0.3}}) {
        std::string first = FillPattern(row.seed, row.fill);
        ASSERT_EQ(first.size(), 32u) << "every load is answered";
        EXPECT_EQ(FillPattern(row.seed, row.fill), first) << "seed " << row.seed;
        EXPECT_NE(FillPattern(row.seed + 1, row.fill), first) << "seed " << row.seed;
        // Both outcomes must occur, otherwise a network that ignored a partial fill rate could
        // pass the comparisons above.
        EXPECT_NE(first.find('1'), std::string::npos);
        EXPECT_NE(first.find('0'), std::string::npos);
    }
    EXPECT_EQ(FillPattern(5, 0.0), std::string(32, '0'));
    EXPECT_EQ(FillPattern(5, 1.0), std::string(32, '1'));
}

TEST_F(Mediation, AnswersArriveOnTheMainThreadAfterTheirLatency) {
    Start({"loadLatency=[1,2]"});
    double asked = rt.time().unscaledTime;
    net->Interstitial().Load("a");
    net->Rewarded().Load("b");
    rt.RunFor(0.9, kFrame);
    EXPECT_TRUE(log.Entries().empty()) << "nothing before the shortest latency";
    // Brings the total to 2.2 s, past the 2 s upper latency plus the one frame an answer may wait.
    rt.RunFor(1.3, kFrame);
    ASSERT_EQ(log.Entries().size(), 2u);
    for (double t : times) {
        // The tiny margin absorbs rounding from adding up many float frame steps.
        EXPECT_GE(t - asked, 1.0 - 1e-9);
        EXPECT_LE(t - asked, 2.0 + kFrame + 1e-9);
    }
    for (auto id : log.Threads()) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(net->Interstitial().IsReady("a"));
    EXPECT_TRUE(net->Rewarded().IsReady("b"));
    EXPECT_FALSE(net->Interstitial().IsReady("b")) << "formats keep their own units";
}

TEST_F(Mediation, InitialisationReportsTheProfileCountry) {
    Start({"countryCode=DE", "tablet=true"}, false);
    std::string country;
    // Set before Initialize so the answer finds a handler; Start was told not to initialise for
    // this reason.
    net->SetInitializedHandler([&](const SdkConfiguration& c) { country = c.countryCode; });
    EXPECT_EQ(net->Configuration().countryCode, "");
    // Loading before initialisation is answered with a failure and not held back until the network
    // is up, so this is the one entry expected at the end.
    net->Interstitial().Load("early");
    net->SetSdkKey(config.sdkKey);
    net->Initialize();
    rt.RunFor(1.0, kFrame);
    EXPECT_EQ(country, "DE");
    EXPECT_EQ(net->Configuration().countryCode, "DE");
    EXPECT_TRUE(net->IsTablet());
    EXPECT_EQ(log.Entries(), std::vector<std::string>{fmt::format("interstitial loadFailed early {}", mediation_error::kNotInitialized)});
}

TEST_F(Mediation, WithoutAnSdkKeyItNeverInitialises) {
    Start({}, false);
    // The log history is shared by the whole process, so a line left by an earlier test could
    // otherwise satisfy the check below.
    engine::Log::ClearHistory();
    bool initialised = false;
    net->SetInitializedHandler([&](const SdkConfiguration&) { initialised = true; });
    net->Initialize();
    rt.RunFor(5.0, kFrame);
    EXPECT_FALSE(initialised);
    EXPECT_FALSE(net->IsInitialized());
    EXPECT_TRUE(engine::Log::Contains("without an SDK key"));
}

TEST_F(Mediation, SilentProfileNeverAnswersAndNothingBreaks) {
    Start({"answers=false"}, false);
    bool initialised = false;
    net->SetInitializedHandler([&](const SdkConfiguration&) { initialised = true; });
    net->SetSdkKey(config.sdkKey);
    net->Initialize();
    // A refusal does not depend on the profile answering: showing a unit that was not loaded still
    // reports kNotReady, while initialisation stays silent.
    net->Interstitial().Show("i");
    rt.RunFor(30.0, kFrame);
    EXPECT_FALSE(initialised);
    // Nothing is left queued, so the silence is not just a very late answer.
    EXPECT_EQ(net->PendingAnswers(), 0u);
    EXPECT_EQ(log.Entries(), std::vector<std::string>{fmt::format("interstitial displayFailed i {}", mediation_error::kNotReady)});
}

// One row of the auto-close table. "auto" follows the headless flag, while "true" and "false"
// override it, as the ForcedOn and ForcedOff rows show by setting the flag the opposite way.
struct CloseCase {
    const char* name;
    bool headless;
    const char* autoClose;
    bool closesByItself;
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages in place
// of its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class MediationAutoClose : public Mediation, public ::testing::WithParamInterface<CloseCase> {
protected:
    // The headless flag is process-wide, so it is put back after each row, including one that
    // stopped at a failed ASSERT; otherwise later tests would inherit it.
    void TearDown() override { engine::Platform::SetHeadless(false); }
};

TEST_P(MediationAutoClose, ShownInterstitialClosesByItselfOnlyWithoutAPlayer) {
    const auto& row = GetParam();
    engine::Platform::SetHeadless(row.headless);
    Start({fmt::format("autoClose={}", row.autoClose), "autoCloseAfter=3"});
    net->Interstitial().Load("i");
    rt.RunFor(1.0, kFrame);
    net->Interstitial().Show("i", "level_end");
    // The displayed and revenue notices need a frame to be delivered after Show.
    rt.Frame(kFrame);
    auto view = net->OnScreen();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->format, AdFormat::Interstitial);
    EXPECT_FALSE(view->creative.id.empty());
    EXPECT_TRUE(view->canClose);
    EXPECT_EQ(log.Count("interstitial displayed i"), 1);
    ASSERT_EQ(revenue.size(), 1u);
    auto range = config.Revenue(AdFormat::Interstitial);
    EXPECT_GE(revenue[0], range.min);
    EXPECT_LE(revenue[0], range.max);

    // Just over the 3 s of autoCloseAfter, so a row that closes by itself has done so by now.
    rt.RunFor(3.1, kFrame);
    EXPECT_EQ(log.Count("interstitial hidden i"), row.closesByItself ? 1 : 0);
    EXPECT_EQ(net->OnScreen().has_value(), !row.closesByItself);
    if (!row.closesByItself) {
        // Stands in for the player in the rows that stay open. The hidden notice follows on the
        // next frame.
        EXPECT_TRUE(net->Close());
        rt.Frame(kFrame);
        EXPECT_EQ(log.Count("interstitial hidden i"), 1);
    }
    EXPECT_FALSE(net->Close()) << "nothing left to close";
}

INSTANTIATE_TEST_SUITE_P(Rows, MediationAutoClose,
                         ::testing::Values(CloseCase{"Headless", true, "auto", true},
                                           CloseCase{"Windowed", false, "auto", false},
                                           CloseCase{"ForcedOn", false, "true", true},
                                           CloseCase{"ForcedOff", true, "false", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One row of the reward table. Against the 5 s countdown, closing at 2.5 s earns nothing and
// closing at 6 s earns one reward, unless `grants` is false.
struct RewardCase {
    const char* name;
    double closeAfter;  // seconds after the show; 0 leaves it to close by itself
    bool grants;
    int rewards;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class MediationReward : public Mediation, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(MediationReward, CountdownGatesTheRewardWhichIsPaidAtMostOnce) {
    const auto& row = GetParam();
    // The countdown is longer than autoCloseAfter, so in the HeadlessWaitsForCountdown row the 3 s
    // mark passes with about 2 s still to count. The reward expected there shows that closing
    // waits for the countdown.
    Start({"rewardedCountdown=5", "autoCloseAfter=3", row.closeAfter > 0 ? "autoClose=false" : "autoClose=true",
           row.grants ? "grantsReward=true" : "grantsReward=false"});
    net->Rewarded().Load("r");
    rt.RunFor(1.0, kFrame);
    net->Rewarded().Show("r");
    rt.RunFor(2.0, kFrame);
    auto view = net->OnScreen();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->canClose);
    // Two of the five seconds have run, leaving about 3; the tolerance covers two frames of
    // rounding.
    EXPECT_NEAR(view->secondsLeft, 3.0, 2 * kFrame);
    if (row.closeAfter > 0) {
        // Two seconds have already passed since the show, so 2.5 means 0.5 s more and 6.0 means 4
        // s more. A non-zero closeAfter must not be below 2.
        rt.RunFor(row.closeAfter - 2.0, kFrame);
        net->Close();
    }
    // Also serves the row that closes by itself: 2 + 6 = 8 s is well past its countdown.
    rt.RunFor(6.0, kFrame);
    EXPECT_EQ(log.Count("rewarded receivedReward r"), row.rewards);
    EXPECT_EQ(log.Count("rewarded hidden r"), 1);
    auto entries = log.Entries();
    EXPECT_EQ(entries.back(), "rewarded hidden r") << "the reward never follows the close";
}

INSTANTIATE_TEST_SUITE_P(Rows, MediationReward,
                         ::testing::Values(RewardCase{"ClosedEarly", 2.5, true, 0}, RewardCase{"ClosedAfterCountdown", 6.0, true, 1},
                                           RewardCase{"HeadlessWaitsForCountdown", 0.0, true, 1},
                                           RewardCase{"ProfileWithholdsReward", 6.0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks through the three refusals in turn: a unit never loaded, a screen already in use, and a
// unit already shown. Each has its own code, read from `lastError` after the frame that delivers
// it.
TEST_F(Mediation, AShownAdShowsOnceAndFailuresSayWhy) {
    Start({"autoClose=false"});
    net->Interstitial().Load("i");
    net->Rewarded().Load("r");
    rt.RunFor(1.0, kFrame);

    net->Interstitial().Show("never-loaded");
    rt.Frame(kFrame);
    EXPECT_EQ(lastError.code, mediation_error::kNotReady);

    net->Interstitial().Show("i");
    net->Rewarded().Show("r");  // the screen is taken
    rt.Frame(kFrame);
    EXPECT_EQ(lastError.code, mediation_error::kAlreadyShowing);
    EXPECT_TRUE(net->Rewarded().IsReady("r")) << "a refused show leaves the ad ready";

    // Frees the screen, so the next refusal is about the used ad and not about the screen being
    // taken.
    net->Close();
    rt.Frame(kFrame);
    net->Interstitial().Show("i");
    rt.Frame(kFrame);
    EXPECT_EQ(lastError.code, mediation_error::kAlreadyShown);
    EXPECT_NE(lastError.ToString().find("already shown"), std::string::npos);
    EXPECT_EQ(log.Count("interstitial displayed i"), 1);
}

// Unlike a show refused because the screen is taken, a failed display uses the ad up: the unit is
// no longer ready until it is loaded again.
TEST_F(Mediation, DisplayFailureDiscardsTheAd) {
    Start({"displayFailRate=1"});
    net->Interstitial().Load("i");
    rt.RunFor(1.0, kFrame);
    net->Interstitial().Show("i");
    rt.Frame(kFrame);
    EXPECT_EQ(lastError.code, mediation_error::kDisplayFailed);
    EXPECT_FALSE(net->OnScreen());
    EXPECT_FALSE(net->Interstitial().IsReady("i"));
    net->Interstitial().Load("i");
    rt.RunFor(1.0, kFrame);
    EXPECT_TRUE(net->Interstitial().IsReady("i")) << "it can be loaded again";
}

TEST_F(Mediation, ScriptedNoticesArriveExactlyAsRaisedInAnyOrder) {
    Start({}, false);
    // From here the profile no longer answers loads, which the ten silent seconds below confirm.
    net->SetScripted(true);
    auto script = net->Script();
    script.RaiseInitialized();
    net->Rewarded().Load("r");
    rt.RunFor(10.0, kFrame);
    EXPECT_TRUE(log.Entries().empty()) << "scripted loads are answered only by the script";

    // Raise calls the handlers before it returns: the log is compared below without a frame in
    // between. The order is one no real ad would give, with hidden first and two rewards, and it
    // must pass through unsorted and with repeats kept.
    EXPECT_TRUE(script.Raise(AdFormat::Rewarded, MediationNotice::Hidden, "r"));
    EXPECT_TRUE(script.Raise("rewarded.receivedReward", "r"));
    EXPECT_TRUE(script.Raise(AdFormat::Rewarded, MediationNotice::Displayed, "r"));
    EXPECT_TRUE(script.Raise(AdFormat::Rewarded, MediationNotice::ReceivedReward, "r"));
    EXPECT_TRUE(script.Raise(AdFormat::Rewarded, MediationNotice::Loaded, "r"));
    EXPECT_TRUE(script.Raise(AdFormat::Rewarded, MediationNotice::Loaded, "r"));
    EXPECT_TRUE(script.Raise(AdFormat::Interstitial, MediationNotice::DisplayFailed, "i"));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{
                                 "rewarded hidden r", "rewarded receivedReward r", "rewarded displayed r",
                                 "rewarded receivedReward r", "rewarded loaded r", "rewarded loaded r",
                                 fmt::format("interstitial displayFailed i {}", mediation_error::kScripted)}));
    // A scripted Loaded changes the network's state as well as calling the handler.
    EXPECT_TRUE(net->Rewarded().IsReady("r"));
    for (auto id : log.Threads()) EXPECT_EQ(id, std::this_thread::get_id());

    // Raise returns false for a notice the format does not have, for an unknown name, and for the
    // app-open format.
    EXPECT_FALSE(script.Raise(AdFormat::Interstitial, MediationNotice::ReceivedReward, "i"));
    EXPECT_FALSE(script.Raise("rewarded.exploded", "r"));
    EXPECT_FALSE(script.Raise(AdFormat::AppOpen, MediationNotice::Loaded, "x"));
}

TEST_F(Mediation, FillAndLatencyChangeDuringTheRun) {
    Start({});
    auto script = net->Script();
    EXPECT_TRUE(script.SetFill(0.0));
    net->Interstitial().Load("i");
    rt.RunFor(1.0, kFrame);
    EXPECT_EQ(log.Count(fmt::format("interstitial loadFailed i {}", mediation_error::kNoFill)), 1);

    EXPECT_TRUE(script.SetFill(1.0));
    // Equal bounds fix the latency at 3 s, so the ad is not ready after 2.9 s and is ready after
    // 3.1 s.
    EXPECT_TRUE(script.SetLatency(3.0, 3.0));
    net->Interstitial().Load("i");
    rt.RunFor(2.9, kFrame);
    EXPECT_FALSE(net->Interstitial().IsReady("i"));
    rt.RunFor(0.2, kFrame);
    EXPECT_TRUE(net->Interstitial().IsReady("i"));
    // A rate above 1 is refused.
    EXPECT_FALSE(script.SetFill(2.0));
}

TEST_F(Mediation, ThrowingHandlerIsLoggedAndTheNetworkGoesOn) {
    Start({});
    engine::Log::ClearHistory();
    FullScreenNotices n;
    n.loaded = [](const std::string&, const AdInfo&) { throw std::runtime_error("boom"); };
    // Replaces the interstitial recorder set by Start. The rewarded recorder stays, and its entry
    // shows that delivery went on after the exception.
    net->Interstitial().SetNotices(n);
    net->Interstitial().Load("i");
    net->Rewarded().Load("r");
    rt.RunFor(1.0, kFrame);
    EXPECT_TRUE(engine::Log::Contains("boom"));
    EXPECT_EQ(log.Count("rewarded loaded r"), 1);
}

TEST_F(Mediation, BannerDescribesWhereAndHowLargeTheUiDrawsIt) {
    Start({"refreshInterval=0"});
    auto& banner = net->Banner();
    banner.Show("b");
    // State gives an empty result for a unit that was not created, and Show does not create one.
    EXPECT_FALSE(banner.State("b")) << "calls before create are ignored";
    banner.Create("b", AdPosition::TopCenter);
    banner.SetExtraParameter("b", "adaptive_banner", "false");
    // A copy taken now; later changes are seen by asking for State again, as the check after
    // SetWidth does.
    AdViewState s = *banner.State("b");
    EXPECT_EQ(s.width, 320.0f);
    EXPECT_EQ(s.height, 50.0f);
    EXPECT_FALSE(s.loaded);
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.extraParameters.at("adaptive_banner"), "false");
    banner.SetWidth("b", 728.0f);
    // The height follows the width: 320 goes with 50 and 728 with 90.
    EXPECT_EQ(banner.State("b")->height, 90.0f);

    banner.Load("b");
    // Moving and showing before the creative arrives is remembered, so the banner is first drawn
    // at the bottom although it was created at the top.
    banner.UpdatePosition("b", AdPosition::BottomCenter);
    banner.Show("b");
    EXPECT_TRUE(banner.Drawn().empty()) << "nothing to draw before the creative arrives";
    rt.RunFor(1.0, kFrame);
    auto drawn = banner.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].position, AdPosition::BottomCenter);
    EXPECT_FALSE(drawn[0].creative.headline.empty());
    banner.Hide("b");
    EXPECT_TRUE(banner.Drawn().empty());
    // Hiding keeps the creative: Drawn needs the banner both loaded and visible, and just the
    // second has changed.
    EXPECT_TRUE(banner.State("b")->loaded);
}

TEST_F(Mediation, TabletBannerStartsAsALeaderboard) {
    Start({"tablet=true"});
    net->Banner().Create("b", AdPosition::TopCenter);
    EXPECT_EQ(net->Banner().State("b")->width, 728.0f);
    EXPECT_EQ(net->Banner().State("b")->height, 90.0f);
}

// A failed refresh reloads on the next interval unless the game stops the auto-refresh (it then
// retries on its own back-off); started again, refreshing resumes one interval later, in one chain.
TEST_F(Mediation, AStoppedAutoRefreshLoadsOnlyWhenAskedAndResumesOnOneChain) {
    // Zero latency puts each answer at its load time, so the counts below follow directly from the
    // 10 s interval.
    Start({"refreshInterval=10", "fillRate=0", "loadLatency=0"});
    auto& banner = net->Banner();
    AdViewNotices n;
    n.loaded = [this](const std::string& unit, const AdInfo&) { Note("banner loaded " + unit); };
    n.loadFailed = [this](const std::string& unit, const MediationError&) { Note("banner loadFailed " + unit); };
    banner.SetNotices(n);
    banner.Create("b", AdPosition::TopCenter);
    banner.Load("b");
    rt.RunFor(25.0, kFrame);
    EXPECT_EQ(log.Count("banner loadFailed b"), 3) << "at 0, 10 and 20 s: a failed refresh still refreshes";

    banner.StopAutoRefresh("b");
    rt.RunFor(40.0, kFrame);
    EXPECT_EQ(log.Count("banner loadFailed b"), 3) << "stopped: no load of its own";
    // Changes the running network's profile, so later loads succeed and are counted apart from the
    // three failures.
    net->profile().fillRate = 1.0;
    banner.Load("b");
    rt.RunFor(5.0, kFrame);
    EXPECT_EQ(log.Count("banner loaded b"), 1);
    rt.RunFor(30.0, kFrame);
    EXPECT_EQ(log.Count("banner loaded b"), 1) << "a load asked for does not restart the refresh";

    banner.StartAutoRefresh("b");
    banner.StartAutoRefresh("b");  // already on: changes nothing
    rt.RunFor(9.0, kFrame);
    EXPECT_EQ(log.Count("banner loaded b"), 1);
    // Reaches 31 s after the restart, with refreshes at 10, 20 and 30 s. Added to the one load
    // asked for, that makes 4; a second chain from the repeated start would make 7.
    rt.RunFor(22.0, kFrame);
    EXPECT_EQ(log.Count("banner loaded b"), 4) << "one refresh chain, every 10 s";
}

// Separates loading from earning: a loaded but hidden creative pays nothing, showing it pays once
// however often it is hidden and shown again, and a refreshed creative pays anew.
TEST_F(Mediation, MrecEarnsOncePerCreativeShownAndRefreshes) {
    Start({"refreshInterval=10"});
    auto& mrec = net->Mrec();
    AdViewNotices n;
    n.loaded = [this](const std::string& unit, const AdInfo&) { Note("mrec loaded " + unit); };
    n.revenuePaid = [this](const std::string& unit, const AdInfo& info) {
        revenue.push_back(info.revenue);
        Note("mrec revenuePaid " + unit);
    };
    mrec.SetNotices(n);
    mrec.Create("m", AdPosition::CenterLeft);
    mrec.Load("m");
    rt.RunFor(1.0, kFrame);
    EXPECT_EQ(log.Count("mrec loaded m"), 1);
    EXPECT_EQ(log.Count("mrec revenuePaid m"), 0) << "hidden: no impression";
    mrec.Show("m");
    // The impression is counted on a frame, so one runs before the view is hidden and shown again.
    rt.Frame(kFrame);
    mrec.Hide("m");
    mrec.Show("m");
    rt.Frame(kFrame);
    EXPECT_EQ(log.Count("mrec revenuePaid m"), 1) << "the same creative earns once";
    // One more interval brings the second creative. The MREC is still visible, so it earns without
    // another Show.
    rt.RunFor(10.0, kFrame);
    EXPECT_EQ(log.Count("mrec loaded m"), 2);
    EXPECT_EQ(log.Count("mrec revenuePaid m"), 2);
    AdViewState s = *mrec.State("m");
    EXPECT_EQ(s.width, 300.0f);
    EXPECT_EQ(s.height, 250.0f);
    EXPECT_EQ(s.position, AdPosition::CenterLeft);
    auto range = config.Revenue(AdFormat::Mrec);
    for (double r : revenue) {
        EXPECT_GE(r, range.min);
        EXPECT_LE(r, range.max);
    }
}
