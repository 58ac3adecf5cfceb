// One rendered frame of a real level at 1280x720 on the software rasteriser (Mesa llvmpipe
// through a windowless EGL context): the booted game in "GamePlay", the bot driving, the HUD and
// the on-screen controls drawn. Reported per level: frame time median and 99th percentile with
// the rasteriser's work included (glFinish), draw calls, and the game's own time per frame (the
// main thread's time in a frame outside the renderer). Goals at the default
// quality on two cores (LP_NUM_THREADS=2): p50 at least 60 fps, the game's CPU at most 1 ms.
#include "bench/GameBoot.h"
#include "engine/core/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessGlContext.h"
#include "engine/render/RenderQuality.h"
#include "game/core/TouchControls.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void LevelFrame(benchmark::State& state, int level) {
    static engine::HeadlessGlContext context;
    if (!context.ok()) {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    engine::Screen::SetSize(1280, 720);
    engine::RenderQuality::Set(engine::RenderQuality::kDefaultLevel);
    engine::Runtime rt;
    engine::GlRenderer* renderer = nullptr;
    benchgame::Game game(rt, level, [&] {
        engine::GlRenderer::Options opts;
        opts.followQuality = true;
        renderer = engine::GlRenderer::Install(rt, opts);
    });
    if (!renderer) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    // The controls drawn as a touch player has them (keys and the bot would leave them hidden).
    starlap::TouchControls::Set(starlap::TouchControlsMode::Always);
    glFinish();
    std::vector<double> frame, gameCpu;
    double drawCalls = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Frame(benchgame::kFrame);
        const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        frame.push_back(ms);
        gameCpu.push_back(std::max(0.0, frameMs - renderer->stats().cpuMs));
        drawCalls += renderer->stats().drawCalls;
        if (!benchgame::Game::Driving()) {
            state.PauseTiming();
            game.Restart();
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(std::max<std::size_t>(frame.size(), 1));
    state.counters["frame_p50_ms"] = Percentile(frame, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frame, 0.99);
    state.counters["fps_p50"] = 1000.0 / std::max(Percentile(frame, 0.5), 1e-6);
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["game_cpu_p50_ms"] = Percentile(gameCpu, 0.5);
    state.counters["game_cpu_p99_ms"] = Percentile(gameCpu, 0.99);
    renderer->Shutdown();
    engine::RenderQuality::Reset();
}

BENCHMARK_CAPTURE(LevelFrame, level2, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(LevelFrame, level7_planks, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(LevelFrame, level11_grand_tour, 9)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
