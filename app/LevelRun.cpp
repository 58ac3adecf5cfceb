#include "app/LevelRun.h"

#include "engine/core/Json.h"
#include "engine/platform/Platform.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/ReplayTape.h"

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
    starlap::ReplayLaunch::Reset();
    starlap::ReplayLaunch::gameVersion = STARLAP_VERSION;
    starlap::ReplayLaunch::bestRunDir = options.dataDir.empty() ? std::filesystem::path() : options.dataDir / "replays";
    const bool replay = !options.replayFile.empty();
    if (replay) {
        auto tape = std::make_shared<starlap::Replay>(starlap::Replay::Load(options.replayFile, STARLAP_VERSION));
        starlap::GameplayLaunch::level = tape->level;
        starlap::GameplayLaunch::car = tape->car;
        starlap::ReplayLaunch::playback = tape;
        // A run left after a long wait outlasts the bot's allowance: the watch waits for the
        // tape to run out before it calls the play a timeout.
        starlap::GameplayLaunch::botTimeout += static_cast<float>(tape->steps) * rt.time().fixedDeltaTime;
        const bool quitOnEnd = (options.headless || options.offscreen) && !options.drive;
        starlap::ReplayLaunch::onPlaybackEnd = [this, &rt, quitOnEnd, tape](bool same, const std::string& why,
                                                                          const starlap::ReplayEnd& end) {
            replayed_ = same;
            difference_ = why;
            if (end.result != "unfinished") return;  // a finish or a crash is reported as the bot's are
            // A run that was left before its end: its line is printed here, where the tape ran out.
            engine::Json line = engine::Json::object();
            line["level"] = tape->level;
            line["car"] = tape->car;
            line["result"] = "unfinished";
            line["time"] = engine::json::FromFloat(end.time);
            line["coins"] = end.coins;
            std::cout << engine::json::Dump(line) << std::endl;
            if (!same) std::cerr << "starlap: the replay no longer runs as recorded: " << why << std::endl;
            code_ = same ? 0 : 1;
            if (quitOnEnd) rt.RequestQuit();
        };
    }
    if (!options.level && !replay) return;
    if (options.level) {
        starlap::GameplayLaunch::level = options.level;
        starlap::GameplayLaunch::car = options.car;
        starlap::GameplayLaunch::bot = options.bot;
        starlap::ReplayLaunch::recordTo = options.recordFile;
    }
    if (!options.bot && !replay) return;
    // A replay also ends an offscreen run, so a windowed playback can be checked by a script.
    const bool quitAfter = (options.headless || (replay && options.offscreen)) && !options.drive;
    starlap::GameplayLaunch::onRunEnd = [this, &rt, quitAfter, replay](const starlap::RunResult& r) {
        engine::Json line = engine::Json::object();
        line["level"] = r.level;
        line["car"] = r.car;
        line["result"] = r.result;
        line["time"] = engine::json::FromFloat(r.runTime);
        line["coins"] = r.coins;
        line["coinsInLevel"] = r.coinsInLevel;
        line["stars"] = r.stars;
        std::cout << engine::json::Dump(line) << std::endl;
        if (replay && !replayed_) {
            std::cerr << "starlap: the replay no longer runs as recorded: "
                      << (difference_.empty() ? "it never reached its recorded end" : difference_) << std::endl;
        }
        if (replay) code_ = replayed_ ? 0 : 1;  // also when the window stays open
        if (!quitAfter) return;
        if (!replay) code_ = r.result == "finish" ? 0 : 1;
        rt.RequestQuit();
    };
}

LevelRun::~LevelRun() {
    starlap::GameplayLaunch::Reset();
    starlap::ReplayLaunch::Reset();
}

int LevelRun::ExitCode(int fallback) const { return code_.value_or(fallback); }

}  // namespace app
