// The ads facade's policy: the interstitial capping clock and its edge, the level gate, the
// no-ads / marketing / can-show flags, and how a rewarded request ends (reward or not, once).
#include "AdsRig.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using sdk::MediationNotice;

namespace {

// Counts how often each ending of an ad request is reported, which is how the facade tests tell
// shown, skipped, paid and failed requests apart. The fixture loads one mediated interstitial and
// one rewarded ad, and a test then sets the clock, level or flags, makes a request and raises the
// network's notices. A skipped interstitial finishes inside the call, while an admitted one stays
// open until a notice ends it. A shown ad is used up, so a test needs a new Loaded notice before
// it can show another.
struct Calls {
    int finish = 0;
    int fail = 0;
    std::function<void()> Finish() {
        // The callback points back at this object, so the object must stay in place until the
        // request has ended.
        return [this] { ++finish; };
    }
    std::function<void()> Fail() {
        return [this] { ++fail; };
    }
};

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so tests may rely on both ads being
        // loaded.
        rig.BuildReady();
        ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
        ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Loaded));
    }
    // An admitted interstitial shows the loaded ad; a skipped one has already finished.
    bool RequestInterstitial(Calls& calls) {
        // The event total is cumulative, so admission shows as a rise of exactly one. An
        // interstitial must be loaded when this is called.
        const int attempts = rig.Count("inter_attempt");
        rig.ads().ShowInterstitial("", calls.Finish(), false);
        return rig.Count("inter_attempt") == attempts + 1;
    }
    AdsRig rig;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] capping

TEST_F(FacadeTest, RightAfterLaunchTheCappingClockSkipsEveryInterstitialUntil20s) {
    // Building the rig has already run frames; zero makes the times below exact.
    rig.ads()._timeWatchAdsLastest = 0.0f;
    Calls calls;
    EXPECT_FALSE(RequestInterstitial(calls));
    EXPECT_EQ(calls.finish, 1) << "a skipped request is over at once";
    EXPECT_FALSE(rig.blockerUp());
    rig.StepFor(19.75);
    EXPECT_FALSE(RequestInterstitial(calls));
    // The skipped request at 19.75 s did not restart the clock, or this one at 20.0 s would be
    // skipped too.
    rig.StepFor(0.25);
    EXPECT_TRUE(RequestInterstitial(calls));
}

// Closed at t: a request at t + 19.9 s is skipped, at t + 20.0 s admitted (the test is "less
// than"). The clock is driven in exact steps and checked before each request.
TEST_F(FacadeTest, AnInterstitialClosedAtTIsCappedUntilExactlyTPlus20) {
    struct Case {
        float lastFrame;  // after 79 frames of 0.25 s
        float clock;
        bool admitted;
    };
    for (const Case c : {Case{0.15f, 19.9f, false}, Case{0.25f, 20.0f, true}}) {
        SCOPED_TRACE(c.clock);
        AdsRig& r = rig;
        // Makes the opening request of each pass admissible. The first pass ends with its second
        // request skipped, which leaves the ad loaded for this one.
        r.PastCapping();
        Calls shown;
        ASSERT_TRUE(RequestInterstitial(shown));
        ASSERT_TRUE(r.RaiseInter(MediationNotice::Displayed));
        ASSERT_TRUE(r.RaiseInter(MediationNotice::Hidden));
        ASSERT_EQ(shown.finish, 1);
        EXPECT_EQ(r.ads()._timeWatchAdsLastest, 0.0f) << "closing restarts the clock";
        ASSERT_TRUE(r.RaiseInter(MediationNotice::Loaded));
        // 79 frames give 19.75 s; the last one adds 0.15 for 19.9 (skipped) or 0.25 for 20.0
        // (admitted). Mediation notices run no frame, so the clock starts from exactly zero.
        r.Step(79);
        r.h.rt.Frame(c.lastFrame);
        ASSERT_FLOAT_EQ(r.ads()._timeWatchAdsLastest, c.clock);
        Calls calls;
        EXPECT_EQ(RequestInterstitial(calls), c.admitted);
        EXPECT_EQ(calls.finish, c.admitted ? 0 : 1);
        EXPECT_EQ(r.blockerUp(), c.admitted);
        if (c.admitted) {
            // Ends the open request while its counters are still in scope.
            ASSERT_TRUE(r.RaiseInter(MediationNotice::Hidden));
        }
    }
}

// The clock sums real frame lengths, which are floats: at 60 fps a float sum reached only
// 19.99987 s after exactly 20 s of frames, so the request at the edge was refused. At any frame
// rate the request after exactly the capping time is admitted and the one a frame earlier not.
TEST_F(FacadeTest, TheCappingEdgeIsExactAtAnyFrameRate) {
    for (int fps : {30, 50, 60, 75, 120, 144, 165, 240}) {
        SCOPED_TRACE(fps);
        const float dt = 1.0f / static_cast<float>(fps);
        const int frames = static_cast<int>(rig.sdk().timeAdsCapping) * fps;
        rig.ads()._timeWatchAdsLastest = 0.0;
        rig.h.rt.RunFrames(frames - 1, dt);
        Calls early, onTime;
        EXPECT_FALSE(RequestInterstitial(early)) << "one frame short";
        rig.h.rt.RunFrames(1, dt);
        ASSERT_TRUE(RequestInterstitial(onTime));
        ASSERT_TRUE(rig.RaiseInter(MediationNotice::Hidden));
        ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    }
}

TEST_F(FacadeTest, ARewardedAdClosedResetsTheCappingClockAndTheClockStandsStillWhilePaused) {
    rig.PastCapping();
    Calls reward;
    rig.ads().ShowRewardedAd("reward_winx3", reward.Finish(), reward.Fail());
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Displayed));
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::ReceivedReward));
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Hidden));
    EXPECT_EQ(rig.ads()._timeWatchAdsLastest, 0.0f);
    rig.StepFor(10.0);
    // With unscaled time the clock would read 40 s and the request below would be admitted. The
    // scale is global, so it is set back before anything else depends on time.
    engine::Time::SetTimeScale(0.0f);
    rig.StepFor(30.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(rig.ads()._timeWatchAdsLastest, 10.0f) << "scaled time: the pause menu stops the clock";
    Calls calls;
    EXPECT_FALSE(RequestInterstitial(calls));
    EXPECT_EQ(calls.finish, 1);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] level gate and flags

TEST_F(FacadeTest, TheLevelGateComparesTheFirstLevelWithTheOneBasedLevelNumber) {
    struct Case {
        std::int64_t levelStartShowAds;
        int level;  // zero-based, as stored
        bool admitted;
    };
    // The stored level plus one is compared with the first level allowed: with 3, stored level 1
    // is level 2 and skipped, while stored level 2 is level 3 and admitted. A negative start
    // admits even the first level.
    const Case cases[] = {{3, 0, false}, {3, 1, false}, {3, 2, true}, {3, 40, true}, {-100, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "levelStartShowAds " << c.levelStartShowAds << ", level " << c.level);
        rig.sdk().levelStartShowAds = c.levelStartShowAds;
        rig.player().level = c.level;
        // Puts the clock at its limit in each case, leaving the level as the only reason to skip.
        rig.PastCapping();
        rig.ads().BlockControl();  // a gated request still takes the blocker down
        Calls calls;
        EXPECT_EQ(RequestInterstitial(calls), c.admitted);
        EXPECT_EQ(calls.finish, c.admitted ? 0 : 1);
        if (!c.admitted) {
            EXPECT_FALSE(rig.blockerUp());
        }
        if (c.admitted) {
            ASSERT_TRUE(rig.RaiseInter(MediationNotice::Hidden));
            EXPECT_EQ(calls.finish, 1);
            // Reloads for the next admitted case; a gated case leaves its ad untouched.
            ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
        }
    }
}

// One rig at a time: each case builds its own run.
TEST(FacadeFlagsTest, NoAdsMarketingAndCanShowAdsFlagsSkipInterstitialsAndOnlyMarketingSkipsRewarded) {
    struct Case {
        const char* name;
        bool noAds, mkt, canShow;
        bool rewardedShown;  // false: granted at once without an ad
    };
    // Each row puts a single flag in its blocking state, so a result can be traced to that flag.
    const Case cases[] = {{"no ads", true, false, true, true},
                          {"marketing", false, true, true, false},
                          {"cannot show ads", false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig r;
        r.BuildReady();
        ASSERT_TRUE(r.RaiseInter(MediationNotice::Loaded));
        ASSERT_TRUE(r.RaiseRewarded(MediationNotice::Loaded));
        r.sdk().isNoAds = c.noAds;
        r.sdk().isMkt = c.mkt;
        r.sdk().canShowAds = c.canShow;
        r.PastCapping();

        Calls inter;
        r.ads().ShowInterstitial("", inter.Finish(), false);
        EXPECT_EQ(inter.finish, 1);
        EXPECT_EQ(r.Count("inter_attempt"), 0) << "nothing reaches the mediated manager";
        EXPECT_TRUE(r.h.mediation->Interstitial().IsReady(r.InterUnit())) << "the loaded ad is kept";

        r.ads().BlockControl();  // marketing grants without touching the blocker
        Calls reward;
        r.ads().ShowRewardedAd("reward_buy_car", reward.Finish(), reward.Fail());
        EXPECT_EQ(r.Count("reward_click"), c.rewardedShown ? 1 : 0);
        EXPECT_EQ(r.max().showingVideoAds, c.rewardedShown);
        // Zero for a shown ad because its flow is still open here; marketing pays inside the call.
        EXPECT_EQ(reward.finish, c.rewardedShown ? 0 : 1);
        EXPECT_EQ(reward.fail, 0);
        // Holds in all three cases: a shown ad keeps the blocker up until a later notice, and the
        // marketing grant leaves the one raised above.
        EXPECT_TRUE(r.blockerUp());
    }
}

TEST(FacadeFlagsTest, NoAdsKeepsTheBannerAndMrecHidden) {
    AdsRig r;
    r.BuildReady();
    r.sdk().isNoAds = true;
    const std::string banner = r.max().BannerAdUnitId, mrec = r.max().MrecAdUnitId;
    r.ads().ShowBanner();
    r.ads().ShowBannerInBottom();
    r.ads().ShowBannerInTop();
    r.ads().ShowMrec();
    // Two seconds of frames also catch a banner that would appear late instead of inside the call.
    r.StepFor(2.0);
    ASSERT_TRUE(r.h.mediation->Banner().State(banner));
    EXPECT_FALSE(r.h.mediation->Banner().State(banner)->visible);
    EXPECT_FALSE(r.h.mediation->Mrec().State(mrec)->visible);
    r.sdk().isNoAds = false;
    r.ads().ShowBannerInBottom();
    EXPECT_TRUE(r.h.mediation->Banner().State(banner)->visible) << "the same calls show it once ads are on";
}

// ---------------------------------------------------------------------------------------------
// [SECTION] rewarded flow

TEST_F(FacadeTest, ARewardedAdEndsInOnFinishOnlyWhenItsRewardCameBeforeTheClose) {
    struct Case {
        const char* name;
        std::vector<MediationNotice> notices;
        int finish, fail;
    };
    using N = MediationNotice;
    // The close decides by whether a reward has arrived since the display. In the third row the
    // display wipes the earlier reward, so the close fails the request. A failed display ends the
    // flow without a Hidden notice.
    const Case cases[] = {
        {"rewarded then closed", {N::Displayed, N::ReceivedReward, N::Hidden}, 1, 0},
        {"closed during the countdown", {N::Displayed, N::Hidden}, 0, 1},
        {"a reward before the display is cancelled by it", {N::ReceivedReward, N::Displayed, N::Hidden}, 0, 1},
        {"display failed", {N::DisplayFailed}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rig.h.mediation->Rewarded().IsReady(rig.RewardedUnit()));
        Calls calls;
        rig.ads().ShowRewardedAd("reward_get_money", calls.Finish(), calls.Fail());
        EXPECT_TRUE(rig.blockerUp());
        for (N n : c.notices) ASSERT_TRUE(rig.RaiseRewarded(n));
        EXPECT_EQ(calls.finish, c.finish);
        EXPECT_EQ(calls.fail, c.fail);
        EXPECT_FALSE(rig.blockerUp());
        // Runs past the blocker's timers to catch a second callback arriving late.
        rig.StepFor(3.0);
        EXPECT_EQ(calls.finish + calls.fail, 1) << "the flow ends once";
        // The ad was used up by this case; the readiness check at the top of the next one depends
        // on this.
        ASSERT_TRUE(rig.RaiseRewarded(N::Loaded));
    }
}

// "Watch another": the reward callback of one ad asks for the next; that request keeps its own
// callbacks, and the next close pays it.
TEST_F(FacadeTest, ARewardCallbackThatRequestsTheNextRewardedAdKeepsThatRequestsCallbacks) {
    // The first callback runs during the close and makes its request from inside it. Any cleanup
    // after that callback would wipe what the new request has just stored, so the closing ad's
    // state has to be released before the callback is called.
    Calls first, second;
    rig.ads().ShowRewardedAd("reward_get_money", [&] {
        ++first.finish;
        rig.ads().ShowRewardedAd("reward_get_money", second.Finish(), second.Fail());
    }, first.Fail());
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Displayed));
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::ReceivedReward));
    // Has to come before Hidden: the nested request is made during that notice and would fail at
    // once without a loaded ad.
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Loaded));  // the next ad is ready before the close
    ASSERT_TRUE(rig.RaiseRewarded(MediationNotice::Hidden));
    ASSERT_EQ(first.finish, 1);
    ASSERT_TRUE(rig.max().showingVideoAds);
    for (auto n : {MediationNotice::Displayed, MediationNotice::ReceivedReward, MediationNotice::Hidden}) {
        ASSERT_TRUE(rig.RaiseRewarded(n));
    }
    EXPECT_EQ(second.finish, 1);
    // The sum also shows that the second close did not pay the first request again.
    EXPECT_EQ(first.finish + first.fail + second.fail, 1);
}

TEST(FacadeRewardedTest, ARewardedRequestWithNothingLoadedFailsAtOnceAndAsksForALoad) {
    AdsRig r;
    r.BuildReady();
    Calls calls;
    // Calls the mediated manager directly, since its return value says whether an ad was shown.
    const bool shown = r.max().ShowRewardedAd("reward_buy_car", calls.Finish(), calls.Fail());
    EXPECT_FALSE(shown);
    EXPECT_EQ(calls.fail, 1);
    EXPECT_EQ(calls.finish, 0);
    // The click is counted even though there was no ad to show.
    EXPECT_EQ(r.Count("reward_click"), 1);
    EXPECT_TRUE(engine::Log::Contains("Lỗi chưa load đc Video Ads"));
    // Left clear, so a later return from the background is not treated as coming from an ad.
    EXPECT_FALSE(r.max().showingVideoAds);
    // The load it asked for is answered like any other: a loaded notice makes the next request show.
    ASSERT_TRUE(r.RaiseRewarded(MediationNotice::Loaded));
    EXPECT_TRUE(r.max().ShowRewardedAd("reward_buy_car", calls.Finish(), calls.Fail()));
}

}  // namespace
