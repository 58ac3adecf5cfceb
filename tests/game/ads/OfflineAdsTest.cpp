// The second network's app-open and backup ads when every load fails at once: offline (the
// platform reports no network, so the network's loads fail) or with nothing to fill. Each format
// waits out its own back-off instead of loading again every frame, and fills once it can.
#include "AdsRig.h"

#include <gtest/gtest.h>

using adstest::AdsRig;
using starlap::AOAManager;

namespace {

struct FailingCase {
    const char* name;
    engine::NetworkReachability reachability;
    std::vector<std::string> overrides;
    const char* backupError;  // what the backup's failures say
};

void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }

class FailingLoadsTest : public ::testing::TestWithParam<FailingCase> {
protected:
    static gametest::HarnessOptions Options(const FailingCase& c) {
        gametest::HarnessOptions o;
        o.remoteTemplate = adstest::kNoRemote;
        o.adsProfile = "reliable";
        o.adsOverrides = c.overrides;
        o.reachability = c.reachability;
        return o;
    }
};

TEST_P(FailingLoadsTest, AppOpenAndBackupRetryOnTheirBackOffAndFillOnceTheyCan) {
    const FailingCase& c = GetParam();
    AdsRig rig(Options(c));
    rig.Build();
    rig.StepFor(10.0);
    EXPECT_FALSE(AOAManager::IsAdAvailable());
    EXPECT_FALSE(rig.admob().IsInterReady());
    // Failures at about 0, 2 and 6 s; the next try is due at 14 s.
    EXPECT_EQ(AOAManager::_timeLoad, 3) << "not a load a frame";
    EXPECT_EQ(rig.Logged("Interstitial ad failed to load with error: "), 3);
    EXPECT_EQ(rig.Logged(std::string("Interstitial ad failed to load with error: ") + c.backupError), 3);

    rig.aoa().ShowAOA();
    rig.StepFor(3.0);
    EXPECT_FALSE(rig.blockerUp()) << "an attempt without an ad ends with the blocker's time";
    EXPECT_EQ(rig.Count("af_AOA"), 0);
    rig.PastCapping();
    int finished = 0;
    rig.ads().ShowInterstitial("", [&] { ++finished; }, false);
    EXPECT_EQ(finished, 1) << "no mediated ad and no backup: the request ends at once";
    EXPECT_EQ(rig.Count("ads_inter_load_fail_lastest"), 1);
    rig.h.rt.SendApplicationPause(true);
    rig.h.rt.SendApplicationPause(false);
    EXPECT_EQ(rig.Count("inter_attempt"), 2) << "no app-open ad: the return asks for an interstitial";
    EXPECT_EQ(rig.Count("ads_inter_load_fail_lastest"), 2) << "which finds nothing either";
    EXPECT_FALSE(rig.blockerUp());

    engine::Platform::OverrideReachability(engine::NetworkReachability::ViaLocalAreaNetwork);
    rig.h.direct->Script().Set("fillRate=1");
    rig.StepFor(starlap::LoadRetry::kMaxDelay + 2.0);
    EXPECT_TRUE(AOAManager::IsAdAvailable()) << "filled on the first retry after the network came back";
    EXPECT_TRUE(rig.admob().IsInterReady());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingLoadsTest,
    ::testing::Values(FailingCase{"offline", engine::NetworkReachability::NotReachable, {}, "Network error."},
                      FailingCase{"noFill", engine::NetworkReachability::ViaLocalAreaNetwork,
                                  {"fillRate=0", "loadLatency=0"}, "No fill."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
