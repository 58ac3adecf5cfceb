// The mediated manager's load retries, timed through the network's own failure notices: the
// delay after the n-th failure in a row, and the notices that start the count again.
#include "AdsRig.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using sdk::MediationNotice;

namespace {

struct Format {
    const char* name;
    // The method name IsInvoking finds the pending retry under; a name that matched nothing would
    // make each delay measure as zero.
    const char* invokable;
    bool rewarded;
};
const Format kInterstitial{"interstitial", "LoadInterstitial", false};
const Format kRewarded{"rewarded", "LoadRewardedAd", true};

class BackOffTest : public ::testing::Test {
protected:
    void SetUp() override { rig.BuildReady(); }

    bool Raise(const Format& f, MediationNotice n) { return f.rewarded ? rig.RaiseRewarded(n) : rig.RaiseInter(n); }

    // Raises one load failure and returns the seconds until the retry it scheduled ran.
    double FailAndTimeTheRetry(const Format& f) {
        EXPECT_FALSE(rig.max().IsInvoking(f.invokable)) << "an earlier retry is still pending";
        EXPECT_TRUE(Raise(f, MediationNotice::LoadFailed));
        // The loop below ends on the step that ran the retry. Its 1000 s limit lies above the
        // longest delay of 256 s, so a retry that is never run fails the comparison instead of
        // hanging the test.
        const double start = rig.h.rt.time().time;
        while (rig.max().IsInvoking(f.invokable) && rig.h.rt.time().time - start < 1000.0) rig.Step();
        return rig.h.rt.time().time - start;
    }

    AdsRig rig;
};

// No load succeeds in between, so the count climbs through the nine failures. The third waits 2^3
// = 8 s for either format; the ninth would wait 512 s and is capped at 8 or 256.
TEST_F(BackOffTest, TheNthFailureInARowWaitsTwoToTheNCappedAt8ForInterstitialsAnd256ForRewarded) {
    const double interstitial[] = {2, 4, 8, 8, 8, 8, 8, 8, 8};
    const double rewarded[] = {2, 4, 8, 16, 32, 64, 128, 256, 256};
    for (const auto& [format, delays] : {std::pair{kInterstitial, interstitial}, std::pair{kRewarded, rewarded}}) {
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(testing::Message() << format.name << " failure " << n);
            EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(format), delays[n - 1]);
        }
    }
    // The cap holds the delay only; the count itself goes on.
    EXPECT_EQ(rig.max().interstitialRetryAttempt, 9);
    EXPECT_EQ(rig.max().rewardedRetryAttempt, 9);
}

TEST_F(BackOffTest, ALoadedNoticeInBetweenMakesTheNextFailureWait2sAgain) {
    struct Case {
        Format format;
        MediationNotice reset;
    };
    // For interstitials a click or a display starts the count again as well as a load.
    const Case cases[] = {{kInterstitial, MediationNotice::Loaded},
                          {kInterstitial, MediationNotice::Clicked},
                          {kInterstitial, MediationNotice::Displayed},
                          {kRewarded, MediationNotice::Loaded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.name << " " << sdk::MediationNoticeName(c.reset));
        for (double expected : {2.0, 4.0, 8.0}) EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(c.format), expected);
        ASSERT_TRUE(Raise(c.format, c.reset));
        EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(c.format), 2.0);
        // The fixture is shared by the cases, so the one failure just counted is cleared before
        // the next.
        ASSERT_TRUE(Raise(c.format, MediationNotice::Loaded));
    }
}

TEST_F(BackOffTest, ARewardedDisplayIsNotACountResetAndARewardedLoadFailureIsReported) {
    for (double expected : {2.0, 4.0}) EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(kRewarded), expected);
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Displayed));
    // 8 s is the third step: the display left the count at two.
    EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(kRewarded), 8.0);
    EXPECT_EQ(rig.Count("reward_fail"), 3);
}

}  // namespace
