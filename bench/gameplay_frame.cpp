// One headless frame of the real game in a level: the booted game (every manager, the HUD, the
// control layouts) in "GamePlay" on the first level, the bot driving the car through its pedals
// (physics, wheels, contacts), coins spinning and flying into the HUD, the run clock ticking.
// When the car reaches the finish the level is loaded again (outside the timing), so every timed
// frame is a frame of driving. The ad networks run on their default profile, so the HUD's banner
// is up. Goals: median at most 0.1 ms, and no allocation in a steady frame of driving
// (`allocs_per_steady_frame`: frames in which neither the run told of an event nor an ad network
// answered; a coin picked up still starts a routine and a tween, and a banner refresh makes the
// network stand-in's answers, both counted in `allocs_per_frame` over every frame of driving).
#include "bench/CountAllocations.h"
#include "bench/GameBoot.h"
#include "game/gameplay/RunEvents.h"
#include "game/ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    engine::Platform::SetHeadless(true);
    engine::Runtime rt;
    benchgame::Game game(rt);
    int restarts = 0;
    std::uint64_t allocations = 0, counted = 0, steadyAllocations = 0, steady = 0;
    int events = 0, eventsSeen = 0;
    auto answers = [] {
        const auto* m = sdk::MediationNetwork::Find();
        const auto* d = sdk::DirectNetwork::Find();
        return (m ? m->answersGiven() : 0) + (d ? d->answersGiven() : 0);
    };
    starlap::RunEvents::Listen(*starlap::UIManager::ins, [&events, &eventsSeen](starlap::RunEvent, starlap::IngameManager&) {
        ++events;
        ++eventsSeen;
    });
    for (auto _ : state) {
        const std::uint64_t before = benchalloc::Count();
        const std::uint64_t answered = answers();
        rt.Frame(benchgame::kFrame);
        if (!benchgame::Game::Driving()) {
            state.PauseTiming();
            game.Restart();
            ++restarts;
            state.ResumeTiming();
            continue;  // the finish and the reload are not a frame of driving
        }
        const std::uint64_t made = benchalloc::Count() - before;
        allocations += made;
        ++counted;
        if (events == 0 && answers() == answered) {
            steadyAllocations += made;
            ++steady;
        }
        events = 0;
    }
    state.counters["restarts"] = restarts;
    state.counters["run_events"] = eventsSeen;
    state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    state.counters["allocs_per_steady_frame"] = steady ? static_cast<double>(steadyAllocations) / static_cast<double>(steady) : 0.0;
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The frame in which the car crosses the finish line: the run is scored into the record, the
// record handed to the store, the result told to the screens. Each iteration drives a whole run
// (untimed) and times that one frame. Goal: under 2 ms.
void BM_FinishLineFrame(benchmark::State& state) {
    engine::Platform::SetHeadless(true);
    engine::Runtime rt;
    benchgame::Game game(rt);
    for (auto _ : state) {
        double finishFrame = 0.0;
        while (benchgame::Game::Driving()) {
            const auto t0 = std::chrono::steady_clock::now();
            rt.Frame(benchgame::kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            if (!benchgame::Game::Driving()) finishFrame = std::chrono::duration<double>(t1 - t0).count();
        }
        state.SetIterationTime(finishFrame);
        game.Restart();
    }
}
BENCHMARK(BM_FinishLineFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
