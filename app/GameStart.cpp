#include "app/GameStart.h"

#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "game/core/GameScenes.h"

#include <stdexcept>

namespace app {

GameStart::GameStart(const Options& options) : options_(options) {
    dataDir_ = options.dataDir.empty() ? engine::Paths::DefaultDataDir() : options.dataDir;
    engine::Paths::EnsureDir(dataDir_);
    engine::Prefs::Use(std::make_shared<engine::PrefsStore>((dataDir_ / "prefs.db").string()));
    if (options.developmentBuild) engine::Platform::SetDevelopmentBuild(*options.developmentBuild);
    if (!options.fakeTime.empty()) {
        auto utc = engine::WallClock::ParseLocal(options.fakeTime);
        if (!utc) throw std::invalid_argument("--fake-time wants \"YYYY-MM-DD HH:MM:SS\", got \"" + options.fakeTime + "\"");
        engine::WallClock::Fake(*utc);
    }
    engine::Log::Info("data directory {}", dataDir_.string());
}

GameStart::~GameStart() { engine::Prefs::Use(nullptr); }

void GameStart::operator()(engine::Runtime& rt) const {
    starlap::RegisterGameScenes(rt);
    const std::string first = options_.scene.empty() ? starlap::FirstSceneName() : options_.scene;
    rt.LoadSceneImmediate(first);
}

}  // namespace app
