// One headless frame of the real game in a level: the booted game (every manager, the HUD, the
// control layouts) in "GamePlay" on the first level, the bot driving the car through its pedals
// (physics, wheels, contacts), coins spinning and flying into the HUD, the run clock ticking.
// When the car reaches the finish the level is loaded again (outside the timing), so every timed
// frame is a frame of driving. Goal: median at most 0.1 ms.
#include "bench/GameBoot.h"

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
