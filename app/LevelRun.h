// Runs started for one level (`--level N [--car K] [--bot]`): hands the choice to the game and,
// for a headless bot run, prints one JSON line per play and ends the run with the first result
// (exit code 0 on a finish, 1 on a crash or a timeout). A replay (`--replay FILE`) is played the
// same way and ends with 0 when it ran exactly as recorded, 1 otherwise. Every run is taped:
// `--record FILE` writes it out, and the player's best finishes are kept in <data>/replays/.
#pragma once

#include "app/Options.h"
#include "engine/core/Runtime.h"

#include <optional>
#include <string>

namespace app {

// Checks the level options against each other; false after printing what is wrong.
bool ApplyLevelOptions(Options& options, bool hasLevel, int level, bool hasCar, int car);

class LevelRun {
public:
    LevelRun(engine::Runtime& rt, const Options& options);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // The process's exit code: the bot run's result when there was one, else `fallback`.
    int ExitCode(int fallback) const;

private:
    std::optional<int> code_;
    bool replayed_ = false;
    std::string difference_;
};

}  // namespace app
