// What a save of a changed player record costs the frame thread (the writer thread syncs it to
// disk meanwhile), next to what the same save costs when the caller waits until it is on disk;
// and the frame's watch for changes: a frame after a purchase (the change found and saved) and a
// frame in which nothing changed (the comparison alone).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "game/core/DataManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

struct Rig {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("starlap-bench-save-" + std::to_string(getpid()));
    std::shared_ptr<engine::PrefsStore> store;
    engine::Runtime rt;
    starlap::DataManager* dm = nullptr;

    Rig() {
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_shared<engine::PrefsStore>((dir / "prefs.db").string());
        engine::Prefs::Use(store);
        dm = &engine::GameObject::Create("DataManager")->AddComponent<starlap::DataManager>();
        dm->LoadData();
        auto& d = *dm->playerData;
        d.maxLevel = 30;
        for (int i = 0; i < 30; ++i) {
            d.yourTime.push_back(20.0f + static_cast<float>(i) * 1.37f);
            d.levelStars.push_back(1 + i % 3);
        }
    }
    ~Rig() {
        store->Flush();
        engine::Prefs::Use(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

// The game's save: every iteration the record has changed (more gold), as after a level.
void BM_SaveChangedRecord_FrameThread(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.dm->playerData->gold += 1;
        rig.dm->SaveData();
    }
    state.counters["saves"] = rig.dm->playerData->gold;
}
BENCHMARK(BM_SaveChangedRecord_FrameThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same save, waiting until it is durable on disk (what a save on the frame thread used to cost).
void BM_SaveChangedRecord_UntilOnDisk(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.dm->playerData->gold += 1;
        rig.dm->SaveData();
        rig.store->Flush();
    }
}
// Real time: the caller waits on the disk, so its own processor time says little (and would make
// the benchmark run thousands of slow syncs to fill its time).
BENCHMARK(BM_SaveChangedRecord_UntilOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame after a purchase: the record changed, the data manager finds it at the end of the
// frame and saves it. Each frame is longer than the coalescing interval, so every one saves.
void BM_FrameAfterAPurchase(benchmark::State& state) {
    Rig rig;
    const float frame = starlap::DataManager::kChangeSaveInterval + 0.01f;
    for (auto _ : state) {
        rig.dm->playerData->gold -= 1;
        rig.dm->playerData->carStatus[1] = !rig.dm->playerData->carStatus[1];
        rig.rt.Frame(frame);
    }
}
BENCHMARK(BM_FrameAfterAPurchase)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame in which the record did not change: the comparison with the last save, nothing else.
void BM_FrameWithTheRecordUnchanged(benchmark::State& state) {
    Rig rig;
    rig.dm->SaveData();
    for (auto _ : state) rig.rt.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithTheRecordUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
