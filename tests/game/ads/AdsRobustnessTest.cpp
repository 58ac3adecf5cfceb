// Nothing of the ad flow may freeze the game: networks that never answer, answer twice or answer
// out of order leave the input blocker down within its time limit, pay one rewarded ad at most
// once, and crash nothing.
#include "AdsRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using adstest::AdsRig;
using sdk::AdFormat;
using sdk::DirectNotice;
using sdk::MediationNotice;
using starlap::AOAManager;

namespace {

// Matches the app-open blocker hold, the longer of the two blocker timers; the interstitial one is
// two seconds, so this single limit covers both.
constexpr double kAppOpenBlock = 3.0;  // the longest a blocker may stay up

// Counts the longest time the blocker stayed up without a break, frame by frame.
struct BlockerWatch {
    // A negative `upSince` means the blocker was down at the last sample; clock times are never
    // negative, so the marker cannot be mistaken for one.
    double upSince = -1.0, longest = 0.0;
    // Call it once per frame with a clock that never runs back. It sees only the sampled moments:
    // with samples up from 1.00 to 3.75 and down at 4.00, `longest` is 2.75, and a blocker lowered
    // and raised again between two samples counts as one unbroken stretch.
    void Sample(bool up, double now) {
        if (!up) {
            upSince = -1.0;
            return;
        }
        if (upSince < 0.0) upSince = now;
        // Updated while the blocker is still up, not when it falls, so one that never comes down
        // is measured too.
        longest = std::max(longest, now - upSince);
    }
};

int HandlerFailures(const AdsRig& rig) { return rig.Logged("handler failed"); }

// ---------------------------------------------------------------------------------------------
// [SECTION] a network that never answers

// The whole game on the silent profile: nothing initialises, loads or shows. Every request the
// player can make still ends, and the blocker never outlives its timer.
TEST(SilentNetworkTest, TheWholeGameRunsOnWithEveryRequestEndingAndTheBlockerNeverStuck) {
    gametest::HarnessOptions o;
    o.adsProfile = "silent";
    gametest::GameHarness h(o);
    h.Boot();
    BlockerWatch watch;
    int rewards = 0, fails = 0, interFinished = 0;
    auto ads = []() -> starlap::AdsManager& { return *starlap::AdsManager::ins; };
    // The loop is bounded by unscaled game time, while the requests are spaced by frame number. In
    // about 3600 frames rewarded requests fall on frames 300, 900, 1500, 2100, 2700 and 3300, and
    // interstitials on 100, 700 and so on up to 3100: six of each, which the counts below rely on.
    // Changing the length or the spacing changes those counts.
    for (int frame = 0; h.rt.time().unscaledTime < 60.0; ++frame) {
        h.rt.Frame(gametest::kFrame);
        const double now = h.rt.time().unscaledTime;
        if (frame % 600 == 300) ads().ShowRewardedAd("reward_get_money", [&] { ++rewards; }, [&] { ++fails; });
        if (frame % 600 == 100) ads().ShowInterstitial("", [&] { ++interFinished; }, false);
        if (frame % 900 == 450) {
            // Pause and resume come back to back with no frame between, so the return from the
            // background is handled at once.
            h.rt.SendApplicationPause(true);
            h.rt.SendApplicationPause(false);
        }
        if (frame % 1200 == 700) AOAManager::ins->ShowAOA();
        // Sampled after the requests, so a blocker raised in this frame is timed from this frame.
        watch.Sample(ads().blockerShown(), now);
    }
    EXPECT_EQ(h.rt.activeSceneName(), "Home");
    // Timers are only checked once a frame, so the blocker may fall up to a frame late; the extra
    // half frame absorbs rounding.
    EXPECT_LE(watch.longest, kAppOpenBlock + gametest::kFrame * 1.5);
    // The lower bound also proves that the watch saw a blocker at all; the upper bound alone would
    // pass if none was ever raised.
    EXPECT_GT(watch.longest, kAppOpenBlock - 0.1) << "an app-open attempt that finds no ad holds it its full time";
    EXPECT_FALSE(ads().blockerShown());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(fails, 6) << "each rewarded request ends, without an ad";
    // A request skipped by the capping clock or the level gate runs the same callback, so this
    // counts endings, not attempts to show.
    EXPECT_EQ(interFinished, 6) << "each interstitial request ends, without an ad";
    EXPECT_FALSE(AOAManager::IsAdAvailable());
    EXPECT_TRUE(AOAManager::_isLoading) << "one load waits; no retry storm";
}

// A busy session of the whole game on a profile that answers on its own (latency, no fill,
// failed displays, auto-closed ads). Each 35 s: a rewarded request, an interstitial request past
// the capping time, a trip to the background. Every request ends exactly once and the blocker
// never sticks.
class ProfileSessionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProfileSessionTest, EveryRequestEndsOnceAndTheBlockerNeverOutlivesItsTimer) {
    gametest::HarnessOptions o;
    o.adsProfile = GetParam();
    gametest::GameHarness h(o);
    h.Boot();
    h.Run(8.0);  // through the boot, on to Home
    ASSERT_EQ(h.rt.activeSceneName(), "Home");
    // The stored level is zero-based, so the gate compares 6 here.
    starlap::DataManager::ins->playerData->level = 5;  // past the remote level gate
    const auto logStart = engine::Log::LastNumber();
    BlockerWatch watch;
    // One counter per request, so that an ending too many on one request cannot make up for a
    // missing one on another.
    std::vector<int> rewardedEnds, interEnds;
    // Three 35 s cycles, then five seconds in which nothing new is asked for, so that late answers
    // can still arrive.
    for (int frame = 0; frame < 110 * 60; ++frame) {
        h.rt.Frame(gametest::kFrame);
        auto& ads = *starlap::AdsManager::ins;
        const int second = frame / 60, phase = second % 35;
        // True on the first frame of a second only, otherwise each request would be repeated 60
        // times. Without the 105 limit, second 106 would be phase 1 again and start a fourth
        // rewarded request with under four seconds left to end.
        const bool onTheSecond = frame % 60 == 0 && second < 105;
        if (onTheSecond && phase == 1) {
            const std::size_t i = rewardedEnds.size();
            rewardedEnds.push_back(0);
            // Both callbacks raise the same counter, so paid and failed are equally good endings.
            // The index is captured by value because a reference to the element would dangle once
            // a later push_back reallocates the vector.
            ads.ShowRewardedAd("reward_get_money", [&, i] { ++rewardedEnds[i]; }, [&, i] { ++rewardedEnds[i]; });
        }
        if (onTheSecond && phase == 27) {
            const std::size_t i = interEnds.size();
            interEnds.push_back(0);
            ads.ShowInterstitial("", [&, i] { ++interEnds[i]; }, false);
        }
        if (onTheSecond && phase == 32) {
            h.rt.SendApplicationPause(true);
            h.rt.SendApplicationPause(false);
        }
        watch.Sample(ads.blockerShown(), h.rt.time().unscaledTime);
    }
    EXPECT_LE(watch.longest, kAppOpenBlock + gametest::kFrame * 1.5);
    for (std::size_t i = 0; i < rewardedEnds.size(); ++i) EXPECT_EQ(rewardedEnds[i], 1) << "rewarded request " << i;
    for (std::size_t i = 0; i < interEnds.size(); ++i) EXPECT_EQ(interEnds[i], 1) << "interstitial request " << i;
    for (const auto& line : engine::Log::Since(logStart)) {
        EXPECT_EQ(line.text.find("handler failed"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("main-thread task failed"), std::string::npos) << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileSessionTest, ::testing::Values("standard", "flaky", "nofill", "slow", "stingy"));

// ---------------------------------------------------------------------------------------------
// [SECTION] answers twice and out of order

struct Misbehaviour {
    // Becomes part of the gtest case name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    // Runs with both mediated ads loaded and the capping clock already at its limit. It may return
    // with the blocker up: the test body then gives it time to fall.
    std::function<void(AdsRig&)> run;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Misbehaviour`; without it a failure would print the struct as raw bytes.
void PrintTo(const Misbehaviour& m, std::ostream* os) { *os << m.name; }

class MisbehavingNetworkTest : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(MisbehavingNetworkTest, TheBlockerComesDownRewardsArePaidAtMostOnceAndNothingFails) {
    AdsRig rig;
    rig.BuildReady();
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Loaded));
    rig.PastCapping();
    GetParam().run(rig);
    BlockerWatch watch;
    // 16 frames of 0.25 s are 4 s, one more than the longest hold. The watch starts only after the
    // script, so blocker time during the script is not measured.
    for (int i = 0; i < 16; ++i) {
        rig.Step();
        watch.Sample(rig.blockerUp(), rig.h.rt.time().time);
    }
    EXPECT_FALSE(rig.blockerUp());
    EXPECT_LE(watch.longest, kAppOpenBlock);
    EXPECT_EQ(HandlerFailures(rig), 0);
}

// A rewarded request whose finish callback counts the rewards paid.
int* RequestReward(AdsRig& rig) {
    // Static so that the returned pointer and the callback stay valid after this function returns.
    // All calls share it, so a second request in one script would reset the first one's count.
    static int paid;
    paid = 0;
    rig.ads().ShowRewardedAd("reward_winx3", [] { ++paid; }, nullptr);
    return &paid;
}

// Raises the notices in order within the current frame. Any format but Rewarded goes to the
// interstitial unit. A failed ASSERT leaves only this helper: the remaining notices are skipped,
// but the calling script carries on.
void Raise(AdsRig& rig, AdFormat format, std::initializer_list<MediationNotice> notices) {
    for (MediationNotice n : notices) {
        ASSERT_TRUE(format == AdFormat::Rewarded ? rig.RaiseRewarded(n) : rig.RaiseInter(n));
    }
}

using N = MediationNotice;
const Misbehaviour kMisbehaviours[] = {
    {"InterstitialDisplayedAndHiddenTwice",
     [](AdsRig& r) {
         r.ads().ShowInterstitial("", nullptr, false);
         Raise(r, AdFormat::Interstitial, {N::Displayed, N::Displayed, N::Hidden, N::Hidden});
         // Exactly zero because no frame has run since the close restarted the clock.
         EXPECT_EQ(r.ads()._timeWatchAdsLastest, 0.0f);
     }},
    {"InterstitialHiddenBeforeDisplayedThenDisplayFailed",
     [](AdsRig& r) {
         r.ads().ShowInterstitial("", nullptr, false);
         Raise(r, AdFormat::Interstitial, {N::Hidden, N::Displayed, N::DisplayFailed});
     }},
    {"InterstitialNeverAnswersAfterItsShow", [](AdsRig& r) { r.ads().ShowInterstitial("", nullptr, false); }},
    {"RewardedPaysTwiceAndClosesTwice",
     [](AdsRig& r) {
         int* paid = RequestReward(r);
         // The reward is paid at the close, so the doubled reward notice must not count twice and
         // the second close must find nothing left to pay.
         Raise(r, AdFormat::Rewarded, {N::Displayed, N::ReceivedReward, N::ReceivedReward, N::Hidden, N::Hidden});
         EXPECT_EQ(*paid, 1);
     }},
    {"RewardedRewardAndCloseRepeatedAsAPair",
     [](AdsRig& r) {
         int* paid = RequestReward(r);
         Raise(r, AdFormat::Rewarded, {N::Displayed, N::ReceivedReward, N::Hidden, N::ReceivedReward, N::Hidden});
         EXPECT_EQ(*paid, 1);
     }},
    {"RewardedClosedThenPaidThenClosedAgain",
     [](AdsRig& r) {
         int* paid = RequestReward(r);
         // The reward arrives after its request has ended; the check only sets an upper limit, so
         // paying nothing is also accepted.
         Raise(r, AdFormat::Rewarded, {N::Displayed, N::Hidden, N::ReceivedReward, N::Hidden});
         EXPECT_LE(*paid, 1);
     }},
    {"RewardedDisplayFailedThenPaidAndClosed",
     [](AdsRig& r) {
         int* paid = RequestReward(r);
         Raise(r, AdFormat::Rewarded, {N::DisplayFailed, N::ReceivedReward, N::Hidden, N::Hidden});
         EXPECT_LE(*paid, 1);
     }},
    {"RewardedNeverAnswersAfterItsShow",
     [](AdsRig& r) {
         int* paid = RequestReward(r);
         EXPECT_TRUE(r.blockerUp());
         EXPECT_EQ(*paid, 0);
     }},
    {"AppOpenLoadAnsweredTwiceWhileItsAdIsUp",
     [](AdsRig& r) {
         r.aoa().ShowAOA();
         // RaiseDirect also runs a frame, in which the waiting display routine picks up the loaded
         // ad and shows it.
         ASSERT_TRUE(r.RaiseDirect(AdFormat::AppOpen, DirectNotice::Loaded));
         ASSERT_TRUE(r.aoa().isShowingAd);
         ASSERT_TRUE(r.RaiseDirect(AdFormat::AppOpen, DirectNotice::Loaded));  // the same load again
         ASSERT_TRUE(r.RaiseDirect(AdFormat::AppOpen, DirectNotice::Closed));
         EXPECT_FALSE(AOAManager::IsAdAvailable()) << "the close reached the ad that was up";
         r.StepFor(3.0);
         EXPECT_FALSE(r.aoa().isShowingAd);
     }},
    {"AppOpenPresentedAfterDismissedAndDismissedTwice",
     [](AdsRig& r) {
         r.aoa().ShowAOA();
         ASSERT_TRUE(r.RaiseDirect(AdFormat::AppOpen, DirectNotice::Loaded));
         ASSERT_TRUE(r.RaiseDirect(AdFormat::AppOpen, DirectNotice::Closed));
         // The results are not asserted, since the ad is already closed and these notices may find
         // nothing to take them.
         r.RaiseDirect(AdFormat::AppOpen, DirectNotice::Opened);
         r.RaiseDirect(AdFormat::AppOpen, DirectNotice::Closed);
     }},
    {"AppOpenFailsToLoadManyTimesOver",
     [](AdsRig& r) {
         r.aoa().ShowAOA();
         // Each answer costs a 0.25 s frame, so all five take 1.25 s and the retry has not started
         // yet. A longer loop could answer the retry itself and raise `_timeLoad` to 2.
         for (int i = 0; i < 5; ++i) ASSERT_TRUE(r.RaiseDirect(AdFormat::AppOpen, DirectNotice::FailedToLoad));
         EXPECT_EQ(AOAManager::_timeLoad, 1) << "the extra answers to the one load are ignored";
         EXPECT_FALSE(AOAManager::_isLoading) << "the retry waits its back-off";
         r.StepFor(2.0);
         EXPECT_TRUE(AOAManager::_isLoading) << "one retry in flight at a time";
     }},
    {"BackupClosedTwiceAndThenFailsToShow",
     [](AdsRig& r) {
         ASSERT_TRUE(r.RaiseDirect(AdFormat::Interstitial, DirectNotice::Loaded));
         ASSERT_TRUE(r.RaiseInter(N::LoadFailed));  // takes the mediated ad's readiness away
         r.PastCapping();
         r.ads().ShowInterstitial("", nullptr, false);
         ASSERT_TRUE(r.RaiseDirect(AdFormat::Interstitial, DirectNotice::Closed));
         r.RaiseDirect(AdFormat::Interstitial, DirectNotice::Closed);
         r.RaiseDirect(AdFormat::Interstitial, DirectNotice::FailedToShow);
     }},
    {"EverythingAtOnceInOneFrame",
     [](AdsRig& r) {
         r.aoa().ShowAOA();
         r.ads().ShowInterstitial("", nullptr, false);
         int* paid = RequestReward(r);
         // Raised on the script directly, because RaiseDirect would run a frame after each notice.
         // Their main-loop halves therefore pile up and run together in the first frame the test
         // body steps, after the `paid` check below.
         r.h.direct->Script().Raise(AdFormat::AppOpen, DirectNotice::Loaded);
         r.h.direct->Script().Raise(AdFormat::AppOpen, DirectNotice::Closed);
         r.h.direct->Script().Raise(AdFormat::AppOpen, DirectNotice::Loaded);
         Raise(r, AdFormat::Rewarded, {N::ReceivedReward, N::Hidden, N::Hidden});
         Raise(r, AdFormat::Interstitial, {N::Hidden, N::Displayed});
         r.h.rt.SendApplicationPause(true);
         r.h.rt.SendApplicationPause(false);
         EXPECT_LE(*paid, 1);
     }},
};

// The generator names each case after its entry instead of its index, so reordering the table
// renames no test.
INSTANTIATE_TEST_SUITE_P(Sequences, MisbehavingNetworkTest, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
