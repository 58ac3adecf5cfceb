// App-open ads: the launch display inside the blocker's three seconds, the drop after it, and
// the guards on return from the background.
#include "AdsRig.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using sdk::AdFormat;
using sdk::DirectNotice;
using sdk::MediationNotice;
using starlap::AOAManager;

namespace {

// Plays app-open ad attempts against a scripted ad network and stepped frame time, then reads the
// outcome from event counts, log lines and AOAManager's flags. A load has to be in flight before
// an answer to it can count, a display has to be opened before it is closed, and the close itself
// sends the next load. Display attempts start either from ShowAOA or from a pause followed by a
// resume. The later tests follow the same loop when the answer is a failure or never comes.
class AppOpenTest : public ::testing::Test {
protected:
    // BuildReady leaves an app-open load already in flight, which is why a test can call
    // LoadAppOpen or raise FailedToLoad as its first act.
    void SetUp() override { rig.BuildReady(); }

    // Answers the outstanding app-open load with an ad.
    void LoadAppOpen() {
        // Works only while a load is in flight, since an answer to an abandoned load is ignored. A
        // failed ASSERT here leaves this helper but not the calling test, so the test's own
        // expectations still run.
        ASSERT_TRUE(rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::Loaded));
        ASSERT_TRUE(AOAManager::IsAdAvailable());
    }
    // Shows a loaded app-open ad through a display attempt and closes it.
    void ShowAndCloseAppOpen() {
        rig.aoa().ShowAOA();
        // The attempt gets a frame to run before its flag is read.
        rig.Step();
        ASSERT_TRUE(rig.aoa().isShowingAd);
        ASSERT_TRUE(rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::Opened));
        ASSERT_TRUE(rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::Closed));
    }
    // Steps once after each notice, so work begun by the pause or the return has a frame to take
    // effect. These steps also use up time in tests that measure a delay.
    void BackgroundAndReturn() {
        rig.h.rt.SendApplicationPause(true);
        rig.Step();
        rig.h.rt.SendApplicationPause(false);
        rig.Step();
    }
    // The count is cumulative over the test, so a second display reads as 2, and an unchanged
    // number means nothing new was shown.
    int Shown() { return rig.Count("af_AOA"); }

    // Google Test builds a new fixture for each test, so displays and logs are counted from a
    // fresh rig. The load state read through AOAManager:: is static and lives outside it.
    AdsRig rig;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] launch display

TEST_F(AppOpenTest, AnAdLoadedWithinTheBlockersThreeSecondsIsShownAndTheDropDoesNotHappen) {
    rig.aoa().ShowAOA();
    EXPECT_TRUE(rig.blockerUp());
    rig.StepFor(0.75);
    LoadAppOpen();
    // Nothing calls ShowAOA again after the load; the attempt already waiting picks the ad up.
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(rig.blockerUp()) << "showing takes the blocker down";
    EXPECT_TRUE(rig.aoa().isShowingAd);
    // Together with the earlier 0.75 s this passes the three-second mark, so a drop still pending
    // would have fired by now.
    rig.StepFor(3.0);
    EXPECT_FALSE(rig.aoa().dropAOA) << "the three-second drop was cancelled";
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::Closed));
    EXPECT_FALSE(AOAManager::IsAdAvailable()) << "a closed ad is discarded";
    EXPECT_TRUE(AOAManager::_isLoading) << "and a new one requested at once";
}

TEST_F(AppOpenTest, WithoutAnAdTheBlockerDropsTheAttemptAtThreeSecondsAndTheLaterAdWaitsForTheNextReturn) {
    rig.aoa().ShowAOA();
    rig.StepFor(2.75);
    EXPECT_TRUE(rig.blockerUp());
    EXPECT_FALSE(rig.aoa().dropAOA);
    rig.StepFor(0.25);
    EXPECT_FALSE(rig.blockerUp());
    EXPECT_TRUE(rig.aoa().dropAOA);
    rig.StepFor(1.0);
    LoadAppOpen();
    rig.StepFor(1.0);
    EXPECT_EQ(Shown(), 0) << "the dropped attempt does not show the late ad";
    EXPECT_EQ(rig.Logged("Drop AOA: "), 0) << "the stopped routine never got past its wait";
    rig.StepFor(4.5);  // 9.75 s after ShowAOA
    EXPECT_EQ(rig.Logged("Drop AOA"), 0);
    rig.StepFor(0.25);
    EXPECT_EQ(rig.Logged("Drop AOA"), 1) << "the ten-second task outlives the stopped routine";
    // The late ad stayed loaded, and the earlier drop does not hold back the attempt made by a
    // return.
    BackgroundAndReturn();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(AppOpenTest, ShowAOATwiceInARowShowsOneAd) {
    rig.aoa().ShowAOA();
    rig.Step();
    rig.aoa().ShowAOA();
    // Both attempts are pending when the single ad arrives, so a second display would show up in
    // the count.
    LoadAppOpen();
    rig.StepFor(2.0);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(rig.Logged("Show AOA Done"), 1);
}

TEST_F(AppOpenTest, NoAdsMarketingOrTheRemoteSwitchStopAnAttemptBeforeTheBlocker) {
    // The ad is loaded first so that a missing ad cannot be the reason nothing shows.
    LoadAppOpen();
    for (int flag = 0; flag < 3; ++flag) {
        SCOPED_TRACE(flag);
        // Each pass sets exactly one stopping condition: pass 0 has isNoAds true, pass 1 isMkt
        // true, pass 2 AOA_IsShow false, with the other two left permitting.
        rig.sdk().isNoAds = flag == 0;
        rig.sdk().isMkt = flag == 1;
        rig.sdk().AOA_IsShow = flag != 2;
        rig.aoa().ShowAOA();
        EXPECT_FALSE(rig.blockerUp());
        rig.StepFor(1.0);
        EXPECT_EQ(Shown(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] return from the background

TEST_F(AppOpenTest, ReturningWithAnAdLoadedShowsIt) {
    LoadAppOpen();
    BackgroundAndReturn();
    EXPECT_EQ(rig.Logged("AOA_Back ra ngoài"), 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(rig.blockerUp());
}

TEST_F(AppOpenTest, ReturningAfterAMediatedAdWasShownShowsNothingAndClearsTheFlag) {
    LoadAppOpen();
    // Without this the capping clock would turn the interstitial away and showingVideoAds would
    // never be set.
    rig.PastCapping();
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    rig.ads().ShowInterstitial("", nullptr, false);
    ASSERT_TRUE(rig.max().showingVideoAds);
    BackgroundAndReturn();  // while the interstitial is on screen
    EXPECT_FALSE(rig.max().showingVideoAds);
    EXPECT_EQ(rig.Logged("Call Show AOA 3"), 0);
    // Hiding the interstitial does not clear showingVideoAds; the return above did, which is why
    // the next one is free to show.
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Hidden));
    BackgroundAndReturn();
    EXPECT_EQ(Shown(), 1) << "the next return shows the app-open ad";
}

TEST_F(AppOpenTest, ReturningWithinThreeSecondsOfClosingAnAppOpenAdShowsNothing) {
    LoadAppOpen();
    ShowAndCloseAppOpen();
    ASSERT_EQ(Shown(), 1);
    // Answers the load sent by the close, so an ad is ready and only the three-second guard can
    // hold it back.
    LoadAppOpen();
    rig.StepFor(2.0);
    EXPECT_TRUE(rig.aoa().isShowingAd) << "still counted as showing for three seconds after the close";
    BackgroundAndReturn();
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(rig.aoa().isShowingAd) << "the return clears it";
    // No time is waited out here: the guard costs one return, and the one after it shows the ad.
    BackgroundAndReturn();
    EXPECT_EQ(Shown(), 2);
}

TEST_F(AppOpenTest, ThreeSecondsAfterTheCloseTheFlagClearsByItself) {
    LoadAppOpen();
    ShowAndCloseAppOpen();
    rig.StepFor(2.75);
    EXPECT_TRUE(rig.aoa().isShowingAd);
    rig.StepFor(0.25);
    EXPECT_FALSE(rig.aoa().isShowingAd);
}

TEST_F(AppOpenTest, WithAdsResumeOffReturningDoesNothingAtAll) {
    rig.sdk().AdsResume = false;
    rig.PastCapping();
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    rig.ads().ShowInterstitial("", nullptr, false);
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Hidden));
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    LoadAppOpen();
    // With an interstitial and an app-open ad both loaded and the capping time over, AdsResume is
    // the one thing left to stop the return. The first interstitial was shown to leave
    // showingVideoAds set.
    rig.PastCapping();
    const int attempts = rig.Count("inter_attempt");
    BackgroundAndReturn();
    EXPECT_EQ(rig.Logged("AOA_Back ra ngoài"), 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(rig.Count("inter_attempt"), attempts);
    EXPECT_TRUE(rig.max().showingVideoAds) << "not even the flag is cleared";
}

TEST(AppOpenReturnTest, ReturningWithNoAdLoadedRequestsOneAndAsksForAnInterstitial) {
    AdsRig rig;
    rig.Build();  // the second network never initialised: no app-open load was made yet
    rig.h.mediation->Script().RaiseInitialized();
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    ASSERT_FALSE(AOAManager::_isLoading);
    rig.PastCapping();
    // No frame runs between the two notices or before the checks, so the load and the interstitial
    // must both come from the return call itself.
    rig.h.rt.SendApplicationPause(true);
    rig.h.rt.SendApplicationPause(false);
    EXPECT_TRUE(AOAManager::_isLoading);
    EXPECT_EQ(rig.Count("inter_attempt"), 1);
    EXPECT_TRUE(rig.max().showingVideoAds) << "the interstitial was admitted and shown";
    EXPECT_EQ(rig.Logged("Call Show AOA 3"), 0);
}

TEST(AppOpenReturnTest, ReturningWithNoAdLoadedLetsTheCappingClockSkipTheInterstitial) {
    AdsRig rig;
    rig.BuildReady();
    // An interstitial is loaded but the capping time has not passed, so the clock alone explains
    // why no attempt is counted.
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    rig.h.rt.SendApplicationPause(true);
    rig.h.rt.SendApplicationPause(false);
    EXPECT_EQ(rig.Count("inter_attempt"), 0);
    EXPECT_FALSE(rig.max().showingVideoAds);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] failed and unanswered loads

namespace {

// Seconds from a failed answer until the next load goes out.
double FailAndTimeTheRetry(AdsRig& rig) {
    // Needs a load in flight; the failure clears _isLoading, and its next rise marks the retry.
    EXPECT_TRUE(AOAManager::_isLoading);
    EXPECT_TRUE(rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::FailedToLoad));
    // Timing starts after the answer is delivered. The 1000 s limit makes a retry that never comes
    // fail the comparison instead of looping for ever.
    const double start = rig.h.rt.time().unscaledTime;
    while (!AOAManager::_isLoading && rig.h.rt.time().unscaledTime - start < 1000.0) rig.Step();
    return rig.h.rt.time().unscaledTime - start;
}

}  // namespace

// Retried at once, a load that fails at once (offline) went out again every frame for ever.
TEST_F(AppOpenTest, TheNthFailedLoadInARowWaitsTwoToTheNCappedAt64) {
    // The seventh wait would be 2^7 = 128 s and is held at 64, while _timeLoad goes on counting to
    // 7.
    for (double expected : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(rig), expected);
    EXPECT_EQ(AOAManager::_timeLoad, 7);
    rig.aoa().ShowAOA();
    rig.aoa().ShowAOA();
    LoadAppOpen();
    EXPECT_EQ(AOAManager::_timeLoad, 0);
    ShowAndCloseAppOpen();  // the close asks for the next ad at once
    EXPECT_DOUBLE_EQ(FailAndTimeTheRetry(rig), 2.0) << "a loaded ad starts the count again";
}

TEST_F(AppOpenTest, AskingForAnAdDuringTheBackOffWaitsForIt) {
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::FailedToLoad));
    rig.aoa().ShowAOA();  // its routine asks for a load
    BackgroundAndReturn();  // so does a return without an ad
    EXPECT_FALSE(AOAManager::_isLoading);
    // The first wait is 2 s and BackgroundAndReturn has already stepped through part of it, so 1.5
    // s more reaches the retry.
    rig.StepFor(1.5);
    EXPECT_TRUE(AOAManager::_isLoading) << "the retry, when due";
}

// An unanswered load left `_isLoading` set for the rest of the run: no app-open ad ever again.
TEST_F(AppOpenTest, ALoadUnansweredFor30sCountsAsFailedAndALateAnswerIsIgnored) {
    ASSERT_TRUE(AOAManager::_isLoading);
    // Stops at 29.5 s, just short of the limit; the next half second crosses it.
    rig.StepFor(starlap::LoadRetry::kLoadTimeout - 0.5);
    EXPECT_TRUE(AOAManager::_isLoading);
    EXPECT_EQ(rig.Logged("app-open ad: no answer to a load"), 0);
    rig.StepFor(0.5);
    EXPECT_FALSE(AOAManager::_isLoading);
    EXPECT_EQ(AOAManager::_timeLoad, 1);
    EXPECT_EQ(rig.Logged("app-open ad: no answer to a load within 30 s; counted as failed"), 1);
    rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::Loaded);  // the lost answer turns up
    EXPECT_FALSE(AOAManager::IsAdAvailable()) << "only the load in flight counts";
    // The timeout counted as the first failure, so the retry follows after 2 s, and this new load
    // can be answered normally.
    rig.StepFor(2.0);
    ASSERT_TRUE(AOAManager::_isLoading);
    LoadAppOpen();
}
