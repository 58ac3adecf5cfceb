// Cost of the runtime's frame with many live components and waiting routines, and of saving and
// loading a player record with 30 completed levels.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "game/core/DataManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Update does a single addition, so the measured time is mostly the cost of the runtime reaching
// 1000 components.
struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override { angle += engine::Time::deltaTime(); }
};

struct Sleeper : engine::Component {
    engine::Routine Nap() {
        // At 1/60 s a frame one wait spans 216,000 frames, so a routine is nearly always pending.
        // The endless loop starts a new wait after each one, so the routine never finishes.
        for (;;) co_await engine::WaitForSeconds{3600.0f};
    }
    void Start() override { StartCoroutine(Nap()); }
};

void BM_FrameWith1000ComponentsAnd1000Routines(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Runtime rt;
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("spin")->AddComponent<Spinner>();
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("nap")->AddComponent<Sleeper>();
    // Runs one frame untimed, so work that happens only on a first frame stays out of the result.
    rt.Frame(1.0f / 60.0f);
    for (auto _ : state) rt.Frame(1.0f / 60.0f);
    state.counters["routines"] = static_cast<double>(rt.routines().Count());
}
BENCHMARK(BM_FrameWith1000ComponentsAnd1000Routines)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadRecordWith30Levels(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    // The process id in the name keeps two runs at the same time from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("starlap-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The store is switched before the DataManager exists, so its loads and saves go to the
    // temporary file.
    engine::Prefs::Use(std::make_shared<engine::PrefsStore>((dir / "prefs.db").string()));
    engine::Runtime rt;
    auto& dm = engine::GameObject::Create("DataManager")->AddComponent<starlap::DataManager>();
    dm.LoadData();
    // This reference serves only to fill the record; the timed loop goes through dm.playerData
    // again after each load.
    auto& d = *dm.playerData;
    d.maxLevel = 30;
    for (int i = 0; i < 30; ++i) {
        // Times run from 20.0 to 59.73 and stars repeat 1, 2, 3, so the entries are not all alike.
        d.yourTime.push_back(20.0f + static_cast<float>(i) * 1.37f);
        d.levelStars.push_back(1 + i % 3);
    }
    for (auto _ : state) {
        dm.SaveData();
        dm.LoadData();
        benchmark::DoNotOptimize(dm.playerData->levelStars.size());
    }
    engine::Prefs::Use(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoadRecordWith30Levels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
