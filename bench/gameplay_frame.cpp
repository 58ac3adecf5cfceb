// One headless frame of the real game in a level: the booted game (every manager, the HUD, the
// control layouts) in "GamePlay" on the first level, the bot driving the car through its pedals
// (physics, wheels, contacts), coins spinning and flying into the HUD, the run clock ticking.
// When the car reaches the finish the level is loaded again (outside the timing), so every timed
// frame is a frame of driving. Goal: median at most 0.1 ms.
#include "bench/GameBoot.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    engine::Platform::SetHeadless(true);
    engine::Runtime rt;
    benchgame::Game game(rt);
    int restarts = 0;
    for (auto _ : state) {
        rt.Frame(benchgame::kFrame);
        if (!benchgame::Game::Driving()) {
            state.PauseTiming();
            game.Restart();
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = restarts;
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
