#include "app/LevelRun.h"

#include "engine/core/Json.h"
#include "engine/platform/Platform.h"
#include "game/gameplay/GameplayLaunch.h"

#include <iostream>

namespace app {

bool ApplyLevelOptions(Options& options, bool hasLevel, int level, bool hasCar, int car) {
    if (!hasLevel && (hasCar || options.bot)) {
        std::cerr << "starlap: --car and --bot go with --level N\n";
        return false;
    }
    if (hasLevel) options.level = level;
    if (hasCar) options.car = car;
    return true;
}

LevelRun::LevelRun(engine::Runtime& rt, const Options& options) {
    starlap::GameplayLaunch::Reset();
    if (!options.level) return;
    starlap::GameplayLaunch::level = options.level;
    starlap::GameplayLaunch::car = options.car;
    starlap::GameplayLaunch::bot = options.bot;
    if (!options.bot) return;
    const bool quitAfter = options.headless && !options.drive;
    starlap::GameplayLaunch::onRunEnd = [this, &rt, quitAfter](const starlap::RunResult& r) {
        engine::Json line = engine::Json::object();
        line["level"] = r.level;
        line["car"] = r.car;
        line["result"] = r.result;
        line["time"] = engine::json::FromFloat(r.runTime);
        line["coins"] = r.coins;
        line["coinsInLevel"] = r.coinsInLevel;
        line["stars"] = r.stars;
        std::cout << engine::json::Dump(line) << std::endl;
        if (!quitAfter) return;
        code_ = r.result == "finish" ? 0 : 1;
        rt.RequestQuit();
    };
}

LevelRun::~LevelRun() { starlap::GameplayLaunch::Reset(); }

int LevelRun::ExitCode(int fallback) const { return code_.value_or(fallback); }

}  // namespace app
