// The backup interstitial: shown when an admitted request finds no mediated ad, its readiness
// before the second network is up, and its reloads after every close or failure.
#include "AdsRig.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using sdk::AdFormat;
using sdk::DirectNotice;

namespace {

// Exercises the fallback from the mediated interstitial to the second network's one. The fixture
// leaves the capping clock at its limit with no interstitial loaded on either side, so a request
// through the ads facade is admitted, finds no mediated ad and turns to the backup object. Notices
// raised on the second network then close the flow, and the tests check the callback, the events
// and the replacement of the backup object.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.BuildReady();
        rig.PastCapping();
    }
    void LoadBackup() {
        // The notice's frame also moves the capping clock, from 20 to 20.25 s, which still admits
        // a request.
        ASSERT_TRUE(rig.RaiseDirect(AdFormat::Interstitial, DirectNotice::Loaded));
        ASSERT_TRUE(rig.admob().interstitialAd->IsLoaded());
    }
    AdsRig rig;
};

TEST_F(BackupTest, AnAdmittedRequestWithoutAMediatedAdShowsTheBackupAndFinishesAfterItsShowEvent) {
    LoadBackup();
    // The -1 tells a callback that never ran from one that ran before any show event was sent.
    int finished = 0, showEventsAtFinish = -1;
    rig.ads().ShowInterstitial("", [&] {
        ++finished;
        showEventsAtFinish = rig.Count("af_inters_admob");
    }, false);
    EXPECT_EQ(rig.Count("inter_attempt"), 1);
    EXPECT_EQ(rig.Count("ads_inter_load_fail"), 1);
    // This second failure event is kept for requests that find no backup either; the test with
    // neither ad ready expects it once.
    EXPECT_EQ(rig.Count("ads_inter_load_fail_lastest"), 0);
    EXPECT_EQ(rig.ads()._timeWatchAdsLastest, 0.0f) << "the backup show restarts the capping clock";
    EXPECT_FALSE(rig.blockerUp()) << "the backup raises no blocker";
    EXPECT_FALSE(rig.max().showingVideoAds) << "so a return from the background may show an app-open ad";
    EXPECT_EQ(finished, 0) << "the flow ends when the ad closes";

    // Kept for comparing addresses only. The close replaces the object, so this pointer must not
    // be dereferenced afterwards.
    const auto* shown = rig.admob().interstitialAd.get();
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::Interstitial, DirectNotice::Opened));
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::Interstitial, DirectNotice::Closed));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(showEventsAtFinish, 1) << "\"af_inters_admob\" is sent before OnFinish runs";
    EXPECT_NE(rig.admob().interstitialAd.get(), shown) << "the closed object is replaced";
    EXPECT_FALSE(rig.admob().interstitialAd->IsLoaded());
}

TEST_F(BackupTest, AFailedShowReloadsReportsAndFinishes) {
    LoadBackup();
    int finished = 0;
    rig.ads().ShowInterstitial("", [&] { ++finished; }, false);
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::Interstitial, DirectNotice::FailedToShow));
    // A failed show ends the flow by itself, with no Closed notice to wait for.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rig.Count("ads_inter_display_fail_admob"), 1);
    EXPECT_EQ(rig.Count("af_inters_admob"), 0);
    EXPECT_EQ(rig.Logged("Interstitial ad failed to show."), 1);
}

TEST_F(BackupTest, WithNeitherAdReadyTheRequestFinishesAtOnce) {
    int finished = 0;
    rig.ads().ShowInterstitial("", [&] { ++finished; }, false);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rig.Count("ads_inter_load_fail"), 1);
    EXPECT_EQ(rig.Count("ads_inter_load_fail_lastest"), 1);
    // The first value turns True once the second network is up; before that the same check logs
    // False False.
    EXPECT_EQ(rig.Logged("check admob inter: True False"), 1);
    // Exactly 20 because no frame has run since SetUp put the clock there.
    EXPECT_FLOAT_EQ(rig.ads()._timeWatchAdsLastest, 20.0f) << "nothing was shown: the clock runs on";
}

// A failed load (at once, when offline) is not retried at once, which would spin a new ad object
// every frame: the n-th failure in a row waits 2^n s, at most 64 s, then loads a new object.
TEST_F(BackupTest, EachLoadFailureWaitsItsBackOffThenLoadsANewObject) {
    for (double delay : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
        SCOPED_TRACE(delay);
        const auto* before = rig.admob().interstitialAd.get();
        ASSERT_TRUE(rig.RaiseDirect(AdFormat::Interstitial, DirectNotice::FailedToLoad));  // one frame
        rig.StepFor(delay - adstest::kStep);
        EXPECT_EQ(rig.admob().interstitialAd.get(), before) << "still waiting";
        rig.Step();
        EXPECT_NE(rig.admob().interstitialAd.get(), before) << "a new object, loading";
    }
    EXPECT_EQ(rig.Logged("Interstitial ad failed to load with error: Scripted failure."), 7);
    LoadBackup();  // the newest object is loading: its answer makes it ready
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::Interstitial, DirectNotice::Closed));
    const auto* before = rig.admob().interstitialAd.get();
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::Interstitial, DirectNotice::FailedToLoad));
    rig.StepFor(2.0);
    EXPECT_NE(rig.admob().interstitialAd.get(), before) << "a loaded ad starts the count again";
}

// A load that is never answered would leave the backup loading for the rest of the run.
TEST_F(BackupTest, ALoadUnansweredFor30sCountsAsFailedAndIsRetriedAfterItsBackOff) {
    const auto* waiting = rig.admob().interstitialAd.get();
    rig.StepFor(starlap::LoadRetry::kLoadTimeout - adstest::kStep);
    EXPECT_EQ(rig.Logged("Interstitial ad failed to load with error: no answer"), 0);
    rig.Step();
    EXPECT_EQ(rig.Logged("Interstitial ad failed to load with error: no answer within 30 s"), 1);
    EXPECT_EQ(rig.admob().interstitialAd.get(), waiting);
    rig.StepFor(2.0);
    EXPECT_NE(rig.admob().interstitialAd.get(), waiting) << "retried with a new object";
    LoadBackup();
}

TEST(BackupStartTest, BeforeTheSecondNetworkIsUpTheBackupIsNotReady) {
    AdsRig rig;
    // Build stops before either network reports in, so this asks for readiness at the earliest
    // point.
    rig.Build();
    EXPECT_FALSE(rig.admob().IsInterReady());
    EXPECT_EQ(rig.Logged("check admob inter: False False"), 1);
}

}  // namespace
