// The booted game for benchmarks: in-memory saves and analytics, the ad networks on their default
// profile, every scene registered, started straight in a level with the bot driving (as
// `starlap --level N --bot` does). Restart() loads the level again once the car has finished.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/boot/GameScenes.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/IngameManager.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/DirectNetwork.h"
#include "sdk/ads/MediationNetwork.h"
#include "sdk/analytics/AnalyticsApp.h"
#include "sdk/analytics/AnalyticsPump.h"

#include <functional>
#include <memory>

namespace benchgame {

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
    engine::Runtime& rt;
    std::shared_ptr<engine::PrefsStore> prefs = std::make_shared<engine::PrefsStore>(":memory:");
    std::shared_ptr<sdk::AnalyticsApp> analytics;

    // `install` adds systems (a renderer) before the game starts.
    explicit Game(engine::Runtime& runtime, int level = 0, const std::function<void()>& install = {}) : rt(runtime) {
        if (install) install();
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        engine::Prefs::Use(prefs);
        sdk::AnalyticsAppOptions ao;
        ao.storePath = ":memory:";
        analytics = std::make_shared<sdk::AnalyticsApp>(std::move(ao));
        sdk::AnalyticsApp::Use(analytics);
        rt.AddSystem<sdk::AnalyticsPump>(*analytics);
        auto config = sdk::AdsConfig::Load();
        auto profile = config.Profile("");
        sdk::MediationNetwork::Install(rt, config, profile);
        sdk::DirectNetwork::Install(rt, config, profile);
        starlap::GameplayLaunch::Reset();
        starlap::GameplayLaunch::level = level;
        starlap::GameplayLaunch::bot = true;
        starlap::RegisterGameScenes(rt);
        rt.LoadSceneImmediate("Loading");
        // Boot, fade into the level, and drive off the start line.
        while (!Driving()) rt.Frame(kFrame);
        for (int i = 0; i < 120; ++i) rt.Frame(kFrame);
    }
    ~Game() {
        starlap::GameplayLaunch::Reset();
        sdk::AnalyticsApp::Use(nullptr);
        engine::Prefs::Use(nullptr);
    }
    static bool Driving() {
        auto* gm = starlap::IngameManager::ins.Get();
        return gm && gm->currentCar && gm->countTimePlay && !gm->finish;
    }
    void Restart() {
        rt.LoadScene("GamePlay");
        do {
            rt.Frame(kFrame);
        } while (!Driving());
    }
};

}  // namespace benchgame
