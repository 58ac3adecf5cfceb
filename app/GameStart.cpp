/*
 * Prepares what a run needs before its first frame and takes it down afterwards. Construction
 * settles the data directory, the prefs store and the clock; Start then installs analytics, ads
 * and optionally audio, registers the scenes and loads the first. The prefs store, the clock and
 * the current analytics app are process-wide, so the object has to live as long as the game runs.
 * Bad option values surface as std::invalid_argument.
 */
#include "app/GameStart.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/DemoScene.h"
#include "game/boot/GameScenes.h"
#include "game/util/FPSDisplay.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/DirectNetwork.h"
#include "sdk/ads/MediationNetwork.h"
#include "sdk/analytics/AnalyticsApp.h"
#include "sdk/analytics/AnalyticsPump.h"

#include <algorithm>
#include <stdexcept>

namespace app {

// The directory is created before the prefs store is opened, because prefs.db lies inside it.
GameStart::GameStart(const Options& options) : options_(options) {
    dataDir_ = options.dataDir.empty() ? engine::Paths::DefaultDataDir() : options.dataDir;
    engine::Paths::EnsureDir(dataDir_);
    engine::Prefs::Use(std::make_shared<engine::PrefsStore>((dataDir_ / "prefs.db").string()));
    // An unset option leaves the platform's own setting alone, while an explicit false is applied.
    if (options.developmentBuild) engine::Platform::SetDevelopmentBuild(*options.developmentBuild);
    if (!options.fakeTime.empty()) {
        auto utc = engine::WallClock::ParseLocal(options.fakeTime);
        if (!utc) throw std::invalid_argument("--fake-time wants \"YYYY-MM-DD HH:MM:SS\", got \"" + options.fakeTime + "\"");
        engine::WallClock::Fake(*utc);
    }
    engine::Log::Info("data directory {}", dataDir_.string());
}

// analytics_ is null if Start was never called, hence the test. Events are flushed before the app
// is withdrawn, and the prefs store is let go last.
GameStart::~GameStart() {
    if (analytics_) {
        analytics_->analytics().Flush();
        sdk::AnalyticsApp::Use(nullptr);
    }
    engine::Prefs::Use(nullptr);
}

void GameStart::InstallServices(engine::Runtime& rt, bool withAudio) {
    sdk::AnalyticsAppOptions ao;
    ao.storePath = dataDir_ / sdk::Analytics::kStoreFileName;
    if (!options_.remoteConfigFile.empty()) ao.remoteTemplate = sdk::RemoteTemplateSource::File(options_.remoteConfigFile);
    analytics_ = std::make_shared<sdk::AnalyticsApp>(std::move(ao));
    sdk::AnalyticsApp::Use(analytics_);
    rt.AddSystem<sdk::AnalyticsPump>(*analytics_);

    auto config = sdk::AdsConfig::Load();
    const auto names = config.ProfileNames();
    // An unknown name is refused here, before the lookup. An empty name skips the check and is
    // passed on to select the configured default.
    if (!options_.adsProfile.empty() && std::find(names.begin(), names.end(), options_.adsProfile) == names.end()) {
        throw std::invalid_argument("--ads-profile: no profile named '" + options_.adsProfile + "' in config/ads.json");
    }
    auto profile = config.Profile(options_.adsProfile);
    // Nobody sits at an offscreen run to close a full-screen ad: it closes by itself, as headless.
    if (options_.offscreen && profile.autoClose == sdk::AutoClose::WhenHeadless) profile.Apply("autoClose=true");
    // Overrides come after the offscreen rule and in the order given, so an explicit autoClose
    // assignment has the last word over it.
    for (const auto& assignment : options_.adsOverrides) {
        if (!profile.Apply(assignment)) throw std::invalid_argument("--ads: cannot apply '" + assignment + "'");
    }
    sdk::MediationNetwork::Install(rt, config, profile);
    sdk::DirectNetwork::Install(rt, config, profile);
    engine::Log::Info("ad networks serve the '{}' profile", profile.name);

    // The headless flag must already be set when this runs; RunHeadless does so before it calls
    // its start function.
    if (withAudio) {
        engine::AudioSystem::Install(rt, engine::Platform::isHeadless() ? engine::AudioOutput::Null
                                                                        : engine::AudioOutput::Default);
    }
}

void GameStart::RegisterScenes(engine::Runtime& rt) {
    starlap::RegisterGameScenes(rt);
    engine::RegisterDemoScene(rt);  // the renderer's showcase, for --scene Demo
}

std::vector<std::string> GameStart::SceneNames() {
    // Registering only records builders: a scratch runtime answers without building anything.
    engine::Runtime scratch;
    // Uses the same registration as Start, so the listed names cannot drift from those a run
    // accepts.
    RegisterScenes(scratch);
    return scratch.sceneNames();
}

// The order matters: loading builds the first scene, so its name must be registered and the
// services its objects may use must be installed by then.
void GameStart::Start(engine::Runtime& rt, bool withAudio) {
    InstallServices(rt, withAudio);
    RegisterScenes(rt);
    const std::string first = options_.scene.empty() ? starlap::FirstSceneName() : options_.scene;
    rt.LoadSceneImmediate(first);
    starlap::InstallFpsDisplay(options_.showFps);
}

}  // namespace app
