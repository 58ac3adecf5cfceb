// Opens the saved data and registers the game's scenes: the common start of every runner.
#pragma once

#include "app/Options.h"
#include "engine/core/Runtime.h"

namespace app {

// Everything that must exist before the first frame, whichever runner drives the game.
class GameStart {
public:
    explicit GameStart(const Options& options);
    ~GameStart();
    // Registers scenes and loads the first one ("Loading", or options.scene).
    void operator()(engine::Runtime& rt) const;
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    Options options_;
    std::filesystem::path dataDir_;
};

}  // namespace app
