// The full-screen input blocker: its two timers, the app-open drop behind the longer one, and
// UnlockControl cancelling both.
#include "AdsRig.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using sdk::AdFormat;
using sdk::DirectNotice;
using sdk::MediationNotice;
using starlap::AOAManager;

namespace {

// Checks which timer takes the input blocker down and whether the pending app-open attempt goes
// with it. BlockControl runs for two seconds; ShowAOA raises the same blocker for three and drops
// its attempt at the end. The two share one blocker, and any unlock cancels whatever is pending,
// so the order in which they fire decides the result.
class BlockerTest : public ::testing::Test {
protected:
    void SetUp() override { rig.BuildReady(); }
    AdsRig rig;
};

TEST_F(BlockerTest, BlockControlHoldsTheBlockerForTwoSecondsAndASecondCallRestartsNothing) {
    rig.ads().BlockControl();
    EXPECT_TRUE(rig.blockerUp());
    rig.StepFor(1.0);
    rig.ads().BlockControl();
    // This is 1.75 s after the first call. The blocker falls at 2.0 s; a restarted timer would
    // have held it until 3.0 s.
    rig.StepFor(0.75);
    EXPECT_TRUE(rig.blockerUp());
    rig.StepFor(0.25);
    EXPECT_FALSE(rig.blockerUp()) << "the first timer hides it";
}

// A show brought up while the game is paused (the pause menu sets time scale 0) whose notices
// never come: the blocker still comes down on time, and the app-open attempt is still dropped.
TEST_F(BlockerTest, TheBlockerTimersRunInUnscaledTimeSoAPausedGameIsNotLockedOut) {
    engine::Time::SetTimeScale(0.0f);
    struct Case {
        const char* name;
        std::function<void()> block;
        double holds;
    };
    const Case cases[] = {{"interstitial", [&] { rig.ads().BlockControl(); }, 2.0},
                          {"appOpen", [&] { rig.aoa().ShowAOA(); }, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        rig.StepFor(c.holds - adstest::kStep);
        EXPECT_TRUE(rig.blockerUp());
        rig.Step();
        EXPECT_FALSE(rig.blockerUp());
    }
    EXPECT_TRUE(rig.aoa().dropAOA);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(BlockerTest, BlockControlAOAHoldsTheBlockerForItsTimeThenDropsThePendingAppOpenAd) {
    rig.aoa().ShowAOA();  // no ad loaded: the display routine waits
    ASSERT_TRUE(rig.aoa().i_ShowAOA);
    rig.StepFor(2.75);
    EXPECT_TRUE(rig.blockerUp());
    EXPECT_TRUE(rig.h.rt.routines().IsRunning(rig.aoa().i_ShowAOA));
    // The handle is copied before the drop, so the last check asks about this routine whatever the
    // member holds by then.
    const auto routine = rig.aoa().i_ShowAOA;
    rig.StepFor(0.25);
    EXPECT_FALSE(rig.blockerUp());
    EXPECT_TRUE(rig.aoa().dropAOA);
    EXPECT_FALSE(rig.h.rt.routines().IsRunning(routine));
}

TEST_F(BlockerTest, AnUnlockWithinThreeSecondsCancelsTheAppOpenDropAndTheAttemptKeepsWaiting) {
    rig.aoa().ShowAOA();
    rig.PastCapping();
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Loaded));
    rig.ads().ShowInterstitial("", nullptr, false);
    // At 1.0 s neither the two-second nor the three-second timer has fired, so the Displayed
    // notice is what unlocks.
    rig.StepFor(1.0);
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Displayed));  // its UnlockControl
    EXPECT_FALSE(rig.blockerUp());
    rig.StepFor(3.0);
    EXPECT_FALSE(rig.aoa().dropAOA);
    EXPECT_TRUE(rig.h.rt.routines().IsRunning(rig.aoa().i_ShowAOA));
    ASSERT_TRUE(rig.RaiseInter(MediationNotice::Hidden));
    ASSERT_TRUE(rig.RaiseDirect(AdFormat::AppOpen, DirectNotice::Loaded));
    EXPECT_EQ(rig.Logged("Drop AOA: False - True"), 1) << "the attempt that was not dropped sees the late ad";
    EXPECT_EQ(rig.Logged("Call Show AOA: True False True"), 1);
    EXPECT_EQ(rig.Count("af_AOA"), 0) << "but declines it right after a mediated ad";
}

// The interstitial's two-second timer cancels every pending blocker task, the drop included.
TEST_F(BlockerTest, AnInterstitialBlockerTimerFiringFirstCancelsThePendingDrop) {
    // The interstitial timer starts at 0.5 s and fires at 2.5 s, half a second ahead of the drop
    // due at 3.0 s. The last check is at 4.5 s, past both.
    rig.aoa().ShowAOA();
    rig.StepFor(0.5);
    rig.ads().BlockControl();
    rig.StepFor(2.0);
    EXPECT_FALSE(rig.blockerUp());
    rig.StepFor(2.0);
    EXPECT_FALSE(rig.aoa().dropAOA);
}

TEST_F(BlockerTest, WithoutABlockerObjectTheTimersStillRunAndDropTheAppOpenAd) {
    rig.ads().panelBlockControl = nullptr;
    rig.aoa().ShowAOA();
    EXPECT_FALSE(rig.ads().blockerShown());
    rig.StepFor(3.0);
    EXPECT_TRUE(rig.aoa().dropAOA);
    // Both calls must cope with a null panel. The final check reads the rig's own pointer to the
    // panel object, which was never activated.
    rig.ads().BlockControl();
    rig.ads().UnlockControl();
    EXPECT_FALSE(rig.blockerUp());
}

}  // namespace
