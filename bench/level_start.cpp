// The level manager's start, from loading "GamePlay" to the level built and the car on its start
// line, for the largest shipped level and for the largest level the level budget allows (every
// total at or near its limit: 10 km of road in 500 pieces with rails, 1,000 coins, 1,000
// decorations, 10,000 hazard parts, 1,000 path-row anchors). The budget is what bounds the
// second: nothing a level file can say costs more than it. Counters: the level's objects and
// the resident memory after the start.
#include "bench/GameBoot.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "game/core/DataManager.h"
#include "game/core/DataReader.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelBudget.h"
#include "game/gameplay/LevelFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The largest level the budget allows, as a level file.
std::string LargestLevel() {
    std::string track;
    for (int i = 0; i < 500; ++i) {
        std::string piece;
        if (i % 5 == 0) {
            piece = R"({"curve": )" + std::string(i % 10 == 0 ? "" : "-") + Num(20.0 / 30.0 * 180.0 / 3.14159265358979) +
                    R"(, "radius": 30})";
        } else if (i % 10 == 3) {
            piece = R"({"bridge": 20})";
        } else {
            piece = R"({"straight": 20})";
        }
        track += (i ? "," : "") + piece;
    }
    std::string coins, props, hazards, rows;
    for (int r = 0; r < 10; ++r) {
        const double at = 100.0 + r * 950.0;
        coins += (r ? "," : "") + std::string(R"({"at": )") + Num(at) + R"(, "count": 51, "every": 9, "side": -2, "sideTo": 2})";
        props += (r ? "," : "") + std::string(R"({"island": )") + Num(at) + R"(, "count": 51, "every": 9, "side": 40})";
    }
    // 510 coins and 510 islands; the path rows bring 490 of each.
    for (int h = 0; h < 4; ++h) {
        hazards += (h ? "," : "") + std::string(R"({"spikes": )") + Num(150.0 + h * 2400.0) + R"(, "count": 78, "every": 30})";
    }
    for (int r = 0; r < 20; ++r) {
        std::string anchors;
        for (int k = 0; k < 50; ++k) {
            anchors += (k ? "," : "") + std::string(R"({"at": )") + Num(200.0 + (r % 10) * 900.0 + (r / 10) * 400.0 + k * 7.0) +
                       R"(, "side": )" + (k % 2 ? "3" : "-3") + "}";
        }
        rows += (r ? "," : "") + std::string(R"({"kind": ")") + (r < 10 ? "coins" : "cones") + R"(", "count": 1, "anchors": [)" +
                anchors + "]}";
    }
    return R"({"title": "Largest allowed", "cointAmount": 1000, "track": [)" + track + R"(], "coins": [)" + coins +
           R"(], "props": [)" + props + R"(], "hazards": [)" + hazards + R"(], "pathRows": [)" + rows + "]}";
}

// A copy of the game's assets whose first level is the largest allowed.
fs::path AssetsWithLargestLevel() {
    const fs::path real = engine::Paths::AssetRoot();
    const fs::path root = fs::temp_directory_path() / ("starlap-bench-level-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    for (const auto& e : fs::directory_iterator(real)) {
        if (e.path().filename() != "levels") fs::create_symlink(e.path(), root / e.path().filename());
    }
    for (const auto& e : fs::directory_iterator(real / "levels")) fs::create_symlink(e.path(), root / "levels" / e.path().filename());
    fs::remove(root / "levels" / "level2.json");
    std::ofstream(root / "levels" / "level2.json") << LargestLevel();
    starlap::DataReader r = starlap::DataReader::FromText("levels/level2.json", LargestLevel());
    const auto level = starlap::LevelFile::Parse(r);
    if (!r.ok()) throw std::runtime_error("the largest level does not read: " + r.problems().front());
    const auto t = starlap::LevelTotals::Of(level);
    std::printf("largest level: %.0f m, %.0f pieces, %.0f coins, %.0f decorations, %.0f hazard parts, %.0f rail posts, "
                "%.0f anchors, %.0f colliders\n",
                t.roadMetres, t.pieces, t.coins, t.props, t.hazardParts, t.railPosts, t.anchors, t.colliders);
    return root;
}

double ResidentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::size_t Objects(engine::Transform& t) {
    std::size_t n = 1;
    for (auto* c : t.children()) n += Objects(*c);
    return n;
}

// Arg: the zero-based level; 0 is the largest allowed, 27 (level29.json) the largest shipped.
void BM_LevelStart(benchmark::State& state) {
    engine::Platform::SetHeadless(true);
    static const fs::path assets = AssetsWithLargestLevel();
    static const struct RemovedAtExit {
        ~RemovedAtExit() {
            std::error_code ec;
            fs::remove_all(assets, ec);
        }
    } removed;
    engine::Paths::SetAssetRoot(assets);
    engine::Runtime rt;
    benchgame::Game game(rt, static_cast<int>(state.range(0)));
    starlap::GameplayLaunch::bot = false;  // the car waits on its start line between the timed starts
    std::size_t objects = 0;
    for (auto _ : state) {
        rt.LoadScene("GamePlay");
        do {
            rt.Frame(benchgame::kFrame);
        } while (!starlap::IngameManager::ins || !starlap::IngameManager::ins->currentLevel);
        state.PauseTiming();
        objects = Objects(starlap::IngameManager::ins->currentLevel->transform());
        state.ResumeTiming();
    }
    state.counters["level_objects"] = static_cast<double>(objects);
    state.counters["rss_mb"] = ResidentMb();
}
BENCHMARK(BM_LevelStart)->Arg(27)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
