// How this process plays levels when started for it (`--level`, `--car`, `--bot`): the car to
// drive instead of the record's (this run only, never saved), whether the bot drives, and who
// hears how each play ended.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace starlap {

struct RunResult {
    int level = 0;             // zero-based, as in the record
    int car = 0;
    std::string result;        // "finish", "crash", "timeout" or "error"
    int steps = 0;             // physics steps on the run clock
    float runTime = 0.0f;      // seconds on the run clock: steps times the step length
    int coins = 0;
    int coinsInLevel = 0;
    int stars = 0;             // 0 unless finished
};

struct GameplayLaunch {
    static inline std::optional<int> level;  // start straight in this level (skip Home)
    static inline std::optional<int> car;    // drive this car type instead of the record's idSkin
    static inline bool bot = false;          // the bot drives
    static constexpr float kBotTimeout = 150.0f;
    static inline float botTimeout = kBotTimeout;  // seconds of a play before the bot gives up
    static inline std::function<void(const RunResult&)> onRunEnd;

    static void Reset() {
        level.reset();
        car.reset();
        bot = false;
        botTimeout = kBotTimeout;
        onRunEnd = nullptr;
    }
};

}  // namespace starlap
