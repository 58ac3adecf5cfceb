// What chasing a best run costs a frame, in the booted game on the first level with the bot
// driving (its run is the level's reference run, so the ghost, which drives the reference run's
// poses, rides on the car, in view):
//
// - RestartFrame: the frame in which R is pressed (the old car out, a new one built and put
//   behind the start line, the coins back, the physics afresh, the rival's file found again, the
//   screens told) and the frame after it (the new car's first step). Goal: the restart frame at
//   most 2 ms.
// - GhostFrame/0 and /1: one headless frame of driving without the ghost (its component taken
//   out) and with it. Goal: the difference at most 50 µs.
// - GhostRendered: one frame at 1280x720 on the software rasteriser, the game held still (time
//   scale 0) so every frame draws the same picture, the ghost car shown and hidden in turn; the
//   difference of the medians is what drawing it costs. Goal: at most 0.3 ms at
//   LP_NUM_THREADS=2.
#include "bench/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessGlContext.h"
#include "engine/render/RenderQuality.h"
#include "game/gameplay/GhostCar.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_RestartFrame(benchmark::State& state) {
    engine::Platform::SetHeadless(true);
    engine::Runtime rt;
    benchgame::Game game(rt);
    std::vector<double> restart, after;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 90; ++i) rt.Frame(benchgame::kFrame);  // a second and a half of driving
        engine::Input::SetKey(engine::KeyCode::R, true);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        rt.Frame(benchgame::kFrame);
        const auto t1 = Clock::now();
        rt.Frame(benchgame::kFrame);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        restart.push_back(Ms(t0, t1));
        after.push_back(Ms(t1, t2));
        engine::Input::SetKey(engine::KeyCode::R, false);
        if (starlap::IngameManager::ins->runs() < 2) state.SkipWithError("R did not restart the level");
    }
    state.counters["restart_frame_p50_ms"] = Median(restart);
    state.counters["next_frame_p50_ms"] = Median(after);
}
BENCHMARK(BM_RestartFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

void BM_GhostFrame(benchmark::State& state) {
    engine::Platform::SetHeadless(true);
    engine::Runtime rt;
    benchgame::Game game(rt);
    const bool ghost = state.range(0) != 0;
    auto dropGhost = [&] {
        if (auto* g = starlap::IngameManager::ins->GetComponent<starlap::GhostCar>(); g && !ghost) {
            if (g->model()) engine::GameObject::Destroy(g->model());
            engine::GameObject::Destroy(*g);
            rt.Frame(benchgame::kFrame);
        }
    };
    dropGhost();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rt.Frame(benchgame::kFrame);
        frames.push_back(Ms(t0, Clock::now()));
        if (!benchgame::Game::Driving()) {
            state.PauseTiming();
            game.Restart();
            dropGhost();
            state.ResumeTiming();
        }
    }
    const auto* g = starlap::IngameManager::ins->GetComponent<starlap::GhostCar>();
    state.counters["ghost_shown"] = g && g->shown() ? 1 : 0;
    state.counters["frame_p50_us"] = Median(frames) * 1000.0;
}
BENCHMARK(BM_GhostFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);

void BM_GhostRendered(benchmark::State& state) {
    static engine::HeadlessGlContext context;
    if (!context.ok()) {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    engine::Screen::SetSize(1280, 720);
    engine::RenderQuality::Set(engine::RenderQuality::kDefaultLevel);
    engine::Runtime rt;
    engine::GlRenderer* renderer = nullptr;
    benchgame::Game game(rt, 0, [&] {
        engine::GlRenderer::Options opts;
        opts.followQuality = true;
        renderer = engine::GlRenderer::Install(rt, opts);
    });
    if (!renderer) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    auto* ghost = starlap::IngameManager::ins->GetComponent<starlap::GhostCar>();
    if (!ghost || !ghost->shown() || !ghost->model()) {
        state.SkipWithError("no ghost in view");
        return;
    }
    engine::Time::SetTimeScale(0.0f);  // the same picture every frame
    for (int i = 0; i < 10; ++i) rt.Frame(benchgame::kFrame);
    glFinish();
    std::vector<double> shown, hidden;
    double drawsShown = 0.0, drawsHidden = 0.0;
    bool on = true;
    for (auto _ : state) {
        state.PauseTiming();
        ghost->model()->SetActive(on);  // the car alone: the HUD's ghost line stays as it is
        state.ResumeTiming();
        const auto t0 = Clock::now();
        rt.Frame(benchgame::kFrame);
        glFinish();
        const double ms = Ms(t0, Clock::now());
        state.SetIterationTime(ms / 1000.0);
        (on ? shown : hidden).push_back(ms);
        (on ? drawsShown : drawsHidden) += renderer->stats().drawCalls;
        on = !on;
    }
    const double n = static_cast<double>(std::max<std::size_t>(shown.size(), 1));
    state.counters["shown_p50_ms"] = Median(shown);
    state.counters["hidden_p50_ms"] = Median(hidden);
    state.counters["ghost_ms"] = Median(shown) - Median(hidden);
    state.counters["ghost_draw_calls"] = (drawsShown - drawsHidden) / n;
    ghost->model()->SetActive(true);
    engine::Time::SetTimeScale(1.0f);
    renderer->Shutdown();
    engine::RenderQuality::Reset();
}
BENCHMARK(BM_GhostRendered)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
