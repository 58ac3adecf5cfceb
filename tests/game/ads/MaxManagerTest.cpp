// The mediated manager's loads: one in flight per format, a failed one retried after the
// back-off of LoadRetry (the same for all four formats and for the second network), timed
// through the network's own failure notices; the notices that start the count again; loads that
// are never answered; and a long run without fill that logs a bounded number of failures and
// fills again within one back-off step once fill returns.
#include "AdsRig.h"

#include "sdk/ads/MediationNetwork.h"
#include "sdk/ads/MediationScript.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using sdk::MediationNotice;
using starlap::LoadRetry;

namespace {

enum class Kind { Interstitial, Rewarded, Banner, Mrec };
struct Format {
    const char* name;
    Kind kind;
    const char* logged;  // what a counted failure logs
};
const Format kInterstitial{"interstitial", Kind::Interstitial, "Interstitial failed to load with error code: "};
const Format kRewarded{"rewarded", Kind::Rewarded, "Rewarded ad failed to load with error code: "};
const Format kBanner{"banner", Kind::Banner, "Banner failed to load with error code: "};
const Format kMrec{"MREC", Kind::Mrec, "MREC failed to load with error code: "};
const Format kAll[] = {kInterstitial, kRewarded, kBanner, kMrec};

const LoadRetry& LoadOf(AdsRig& rig, const Format& f) {
    switch (f.kind) {
        case Kind::Interstitial: return rig.max().interstitialLoad();
        case Kind::Rewarded: return rig.max().rewardedLoad();
        case Kind::Banner: return rig.max().bannerLoad();
        case Kind::Mrec: break;
    }
    return rig.max().mrecLoad();
}

bool Raise(AdsRig& rig, const Format& f, MediationNotice n) {
    auto script = rig.h.mediation->Script();
    switch (f.kind) {
        case Kind::Interstitial: return rig.RaiseInter(n);
        case Kind::Rewarded: return rig.RaiseRewarded(n);
        case Kind::Banner: return script.Raise(sdk::AdFormat::Banner, n, rig.max().BannerAdUnitId);
        case Kind::Mrec: break;
    }
    return script.Raise(sdk::AdFormat::Mrec, n, rig.max().MrecAdUnitId);
}

double Now(AdsRig& rig) { return rig.h.rt.time().unscaledTime; }

// Raises one load failure and returns the seconds until the next load went out.
double FailAndTimeTheRetry(AdsRig& rig, const Format& f) {
    EXPECT_TRUE(Raise(rig, f, MediationNotice::LoadFailed));
    EXPECT_FALSE(LoadOf(rig, f).loading());
    const double start = Now(rig);
    while (!LoadOf(rig, f).loading() && Now(rig) - start < 1000.0) rig.Step();
    return Now(rig) - start;
}

// The scripted network answers nothing by itself: each case gets a network of its own, whose
// other formats' loads have not yet run into the time-out.
struct Ready : AdsRig {
    Ready() { BuildReady(); }
};

class BackOffTest : public ::testing::Test {
protected:
    double FailAndTimeTheRetry(const Format& f) { return ::FailAndTimeTheRetry(rig, f); }
    Ready rig;
};

TEST(BackOffTable, TheNthFailureInARowWaitsTwoToTheNCappedAt64ForEveryFormat) {
    const double delays[] = {2, 4, 8, 16, 32, 64, 64, 64, 64};
    for (const Format& format : kAll) {
        Ready rig;
        ASSERT_TRUE(LoadOf(rig, format).loading()) << format.name << ": loaded once the network is initialised";
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(testing::Message() << format.name << " failure " << n);
            EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(rig, format), delays[n - 1]);
        }
        EXPECT_EQ(LoadOf(rig, format).failures(), 9);
        EXPECT_EQ(rig.Logged(format.logged), 9) << format.name << ": one line per back-off step";
        if (format.kind == Kind::Interstitial) {
            EXPECT_EQ(rig.max().interstitialRetryAttempt, 9);
        }
        if (format.kind == Kind::Rewarded) {
            EXPECT_EQ(rig.max().rewardedRetryAttempt, 9);
            EXPECT_EQ(rig.Count("reward_fail"), 9) << "each rewarded load failure is reported";
        }
    }
}

TEST(BackOffTable, ALoadedNoticeInBetweenMakesTheNextFailureWait2sAgain) {
    struct Case {
        Format format;
        MediationNotice reset;
    };
    const Case cases[] = {{kInterstitial, MediationNotice::Loaded}, {kInterstitial, MediationNotice::Clicked},
                          {kInterstitial, MediationNotice::Displayed}, {kRewarded, MediationNotice::Loaded},
                          {kBanner, MediationNotice::Loaded}, {kMrec, MediationNotice::Loaded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.name << " " << sdk::MediationNoticeName(c.reset));
        Ready rig;
        for (double expected : {2.0, 4.0, 8.0}) EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(rig, c.format), expected);
        ASSERT_TRUE(Raise(rig, c.format, c.reset));
        EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(rig, c.format), 2.0);
    }
}

TEST_F(BackOffTest, ARewardedDisplayIsNotACountReset) {
    for (double expected : {2.0, 4.0}) EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(kRewarded), expected);
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Displayed));
    EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(kRewarded), 8.0);
}

// Every caller that finds no interstitial asks for one: the facade every 4 s, each request,
// each close. None of them sends a second load or cuts a back-off short.
TEST_F(BackOffTest, AskingAgainWhileALoadIsInFlightOrBackingOffSendsNothing) {
    rig.StepFor(20.0);  // the facade's reload check runs several times meanwhile
    rig.max().LoadInterstitial();
    EXPECT_TRUE(rig.max().interstitialLoad().loading());
    EXPECT_EQ(rig.max().interstitialLoad().failures(), 0) << "the first load is still the one in flight";

    ASSERT_TRUE(rig.RaiseInter(MediationNotice::LoadFailed));
    rig.PastCapping();
    int finished = 0;
    rig.ads().ShowInterstitial("", [&] { ++finished; }, false);
    EXPECT_EQ(finished, 1) << "no ad: the request ends at once";
    rig.max().LoadInterstitial();
    EXPECT_FALSE(rig.max().interstitialLoad().loading()) << "the back-off holds";
    rig.StepFor(2.0);
    EXPECT_TRUE(rig.max().interstitialLoad().loading()) << "the retry goes out when the back-off ends";
}

TEST_F(BackOffTest, AFailureNoticeRepeatedDuringItsBackOffCountsAndLogsOnce) {
    for (const Format& format : kAll) {
        SCOPED_TRACE(format.name);
        ASSERT_TRUE(Raise(rig, format, MediationNotice::LoadFailed));
        ASSERT_TRUE(Raise(rig, format, MediationNotice::LoadFailed));
        rig.Step();
        ASSERT_TRUE(Raise(rig, format, MediationNotice::LoadFailed));
        EXPECT_EQ(LoadOf(rig, format).failures(), 1);
        EXPECT_EQ(rig.Logged(format.logged), 1);
    }
    EXPECT_EQ(rig.Count("reward_fail"), 1);
}

// The scripted network answers nothing by itself, so the loads sent at initialisation wait for
// ever: each counts as failed after the time-out and is tried again on the back-off.
TEST_F(BackOffTest, ALoadUnansweredWithinTheTimeOutCountsAsFailedAndIsRetried) {
    rig.StepFor(LoadRetry::kLoadTimeout - 1.0);
    for (const Format& format : kAll) EXPECT_TRUE(LoadOf(rig, format).loading()) << format.name;
    rig.StepFor(1.0);
    for (const Format& format : kAll) {
        SCOPED_TRACE(format.name);
        EXPECT_FALSE(LoadOf(rig, format).loading());
        EXPECT_EQ(LoadOf(rig, format).failures(), 1);
        EXPECT_EQ(rig.Logged(std::string(format.logged) + "no answer within 30 s"), 1);
    }
    rig.StepFor(LoadRetry::Delay(1));
    for (const Format& format : kAll) EXPECT_TRUE(LoadOf(rig, format).loading()) << format.name << " retried";
}

// The most failed loads one format can log in `seconds`: one at the start, then one after each
// back-off step.
int MostFailures(double seconds) {
    int n = 1;
    for (double t = 0.0; (t += LoadRetry::Delay(n)) <= seconds;) ++n;
    return n;
}

// 80 game minutes on a network that answers every load at once and never fills (as
// `--ads fillRate=0 --ads loadLatency=0`), then fill comes back.
TEST(NoFillTest, EightyMinutesLogABoundedNumberOfFailuresAndFillReturnsWithinOneBackOffStep) {
    gametest::HarnessOptions o;
    o.remoteTemplate = adstest::kNoRemote;
    o.adsOverrides = {"fillRate=0", "loadLatency=0"};
    AdsRig rig(o);
    rig.Build();
    const double minutes = 80.0;
    rig.StepFor(minutes * 60.0);
    const int most = MostFailures(minutes * 60.0);
    EXPECT_EQ(most, 80) << "2, 4 … 64 s, then every 64 s";
    for (const Format& format : kAll) {
        SCOPED_TRACE(format.name);
        const int logged = rig.Logged(format.logged);
        EXPECT_LE(logged, most);
        EXPECT_GE(logged, most - 1) << "the retries go on";
        EXPECT_EQ(LoadOf(rig, format).failures(), logged);
    }
    EXPECT_FALSE(rig.max().IsLoadInterstitial());

    rig.h.mediation->profile().fillRate = 1.0;
    rig.StepFor(LoadRetry::kMaxDelay + 2 * adstest::kStep);
    EXPECT_TRUE(rig.max().IsLoadInterstitial()) << "filled on the first retry";
    EXPECT_TRUE(rig.h.mediation->Rewarded().IsReady(rig.RewardedUnit()));
    EXPECT_TRUE(rig.h.mediation->Banner().State(rig.max().BannerAdUnitId)->loaded);
    EXPECT_TRUE(rig.h.mediation->Mrec().State(rig.max().MrecAdUnitId)->loaded);
    for (const Format& format : kAll) EXPECT_EQ(LoadOf(rig, format).failures(), 0) << format.name;
}

}  // namespace
