// The common start of every runner: the saved data, the fake clock, the services the game
// links (analytics with remote configuration, the two ad networks, audio), and the game's scenes.
#pragma once

#include "app/Options.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {
class AnalyticsApp;
}

namespace app {

class GameStart {
public:
    // Opens the data directory and the prefs store; throws with a clear message on bad options.
    explicit GameStart(const Options& options);
    // Flushes the analytics store and closes the prefs store.
    ~GameStart();
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;

    // Installs the services on `rt`, registers the scenes and loads the first one ("Loading",
    // or options.scene). `withAudio`: the runner has not installed an audio output of its own.
    void Start(engine::Runtime& rt, bool withAudio);
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // The scenes a run can start in (--scene), as Start registers them; nothing is created.
    static std::vector<std::string> SceneNames();

private:
    void InstallServices(engine::Runtime& rt, bool withAudio);
    static void RegisterScenes(engine::Runtime& rt);

    Options options_;
    std::filesystem::path dataDir_;
    std::shared_ptr<sdk::AnalyticsApp> analytics_;
};

}  // namespace app
