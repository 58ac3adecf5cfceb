// A whole game on the headless test runtime: an in-memory prefs store, an in-memory analytics
// service with a remote template of the test's choosing, both ad networks on a chosen profile
// (or scripted, answering only what the test raises), and the game's scenes registered.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/boot/GameScenes.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/DirectNetwork.h"
#include "sdk/ads/DirectScript.h"
#include "sdk/ads/MediationNetwork.h"
#include "sdk/ads/MediationScript.h"
#include "sdk/analytics/AnalyticsApp.h"
#include "sdk/analytics/AnalyticsPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

constexpr float kFrame = 1.0f / 60.0f;

struct HarnessOptions {
    // Remote template JSON; empty uses the shipped default.
    std::string remoteTemplate;
    std::string adsProfile = "reliable";
    std::vector<std::string> adsOverrides;
    bool scriptedAds = false;
    bool developmentBuild = false;  // release-like by default, so every event is sent
    // What the platform reports; a test may change it at any time with OverrideReachability.
    engine::NetworkReachability reachability = engine::NetworkReachability::ViaLocalAreaNetwork;

    static HarnessOptions Scripted() {
        HarnessOptions o;
        o.scriptedAds = true;
        return o;
    }
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions o = {}) : options(std::move(o)) {
        engine::Platform::SetHeadless(true);
        engine::Platform::SetEditor(false);
        engine::Platform::SetDevelopmentBuild(options.developmentBuild);
        engine::Platform::OverrideReachability(options.reachability);
        engine::Prefs::Use(prefs);
        sdk::AnalyticsAppOptions ao;
        ao.storePath = ":memory:";
        // Generous waits for the services' worker threads: sanitizer builds on a busy machine are
        // slow, and a continuation that missed its frame would make a run differ from the next.
        ao.continuationWaitSeconds = 10.0;
        if (!options.remoteTemplate.empty()) ao.remoteTemplate = sdk::RemoteTemplateSource::Text(options.remoteTemplate);
        analytics = std::make_shared<sdk::AnalyticsApp>(std::move(ao));
        sdk::AnalyticsApp::Use(analytics);
        rt.AddSystem<sdk::AnalyticsPump>(*analytics);
        auto config = sdk::AdsConfig::Load();
        auto profile = config.Profile(options.adsProfile);
        profile.ApplyAll(options.adsOverrides);
        mediation = &sdk::MediationNetwork::Install(rt, config, profile);
        direct = &sdk::DirectNetwork::Install(rt, config, profile);
        direct->SetNoticeWait(std::chrono::seconds(10));
        if (options.scriptedAds) {
            mediation->SetScripted(true);
            direct->SetScripted(true);
        }
        starlap::RegisterGameScenes(rt);
    }

    ~GameHarness() {
        sdk::AnalyticsApp::Use(nullptr);
        engine::Prefs::Use(nullptr);
        engine::Platform::ClearReachabilityOverride();
    }

    // Loads the boot scene; the managers wake at once and start on the next frame.
    void Boot() { rt.LoadSceneImmediate("Loading"); }
    void Run(double seconds) { rt.RunFor(seconds, kFrame); }
    void Frames(int n) { rt.RunFrames(n, kFrame); }

    // Steps frames of `frame` seconds until `done` holds, at most `timeout` seconds of unscaled
    // time; the failure says what was awaited and for how long.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done, double timeout, const std::string& what,
                                        float frame = kFrame) {
        const double end = rt.time().unscaledTime + timeout;
        while (!done()) {
            if (rt.time().unscaledTime >= end) {
                return ::testing::AssertionFailure() << "waited " << timeout << " s for " << what;
            }
            rt.Frame(frame);
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : analytics->analytics().EventsSince(0)) names.push_back(e.name);
        return names;
    }

    HarnessOptions options;
    engine::Runtime rt;  // first: outlives the services that hand work to its main loop
    std::shared_ptr<engine::PrefsStore> prefs = std::make_shared<engine::PrefsStore>(":memory:");
    std::shared_ptr<sdk::AnalyticsApp> analytics;
    sdk::MediationNetwork* mediation = nullptr;
    sdk::DirectNetwork* direct = nullptr;
};

}  // namespace gametest
