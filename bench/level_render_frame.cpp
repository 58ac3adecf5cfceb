// One rendered frame of a real level on the software rasteriser (Mesa llvmpipe through a
// windowless EGL context): the booted game in "GamePlay", the bot driving, the HUD and the
// on-screen controls drawn. Reported per level, size and quality: frame time median and 99th
// percentile with the rasteriser's work included (glFinish), the process's CPU time per frame
// (every thread), draw calls, the game's own time per frame (the main thread's time in a frame
// outside the renderer), and each pass's time
// (`pass_<name>_ms`, medians): every other frame is drawn with the renderer waiting for the
// rasteriser after each pass (GlRenderer::Options::timePasses), so a pass's time includes the
// rasteriser's work on it; those frames are left out of the frame-time figures.
// Goals on two cores (LP_NUM_THREADS=2): MEDIUM p50 at least 60 fps at 1920x1080 and 90 at
// 1280x720, the game's CPU at most 1 ms.
#include "bench/GameBoot.h"
#include "engine/core/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessGlContext.h"
#include "engine/render/RenderQuality.h"
#include "game/core/DataManager.h"
#include "game/core/TouchControls.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

struct Case {
    int level = 0;  // 0 is the first level
    int width = 1280;
    int height = 720;
    int quality = engine::RenderQuality::kDefaultLevel;
    bool filteredShadows = true;  // off: the nearest shadow texel alone, as before filtering
    bool splitAtShadowReach = true;  // off: large shadowed batches take the lookup on every pixel
};

// CPU time of the whole process (the rasteriser's threads included): on a shared machine it
// moves far less with other work than the frame's wall time does.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void LevelFrame(benchmark::State& state, Case c) {
    static engine::HeadlessGlContext context;
    if (!context.ok()) {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    engine::Screen::SetSize(c.width, c.height);
    engine::Runtime rt;
    engine::GlRenderer* renderer = nullptr;
    engine::GlRenderer::Options opts;
    opts.followQuality = true;
    opts.filteredShadows = c.filteredShadows;
    opts.splitAtShadowReach = c.splitAtShadowReach;
    benchgame::Game game(rt, c.level, [&] { renderer = engine::GlRenderer::Install(rt, opts); });
    if (!renderer) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    // As the settings screen does it: the record's quality, applied by the game from the next frame.
    starlap::DataManager::ins->playerData->quality = c.quality;
    rt.Frame(benchgame::kFrame);
    if (engine::RenderQuality::Current().level != c.quality) {
        state.SkipWithError("the game did not apply the quality level");
        return;
    }
    // The controls drawn as a touch player has them (keys and the bot would leave them hidden).
    starlap::TouchControls::Set(starlap::TouchControlsMode::Always);
    glFinish();
    std::vector<double> frame, gameCpu, cpu, renderCpu, driver;
    double triangles = 0.0;
    std::array<std::vector<double>, engine::kRenderPassCount> passes;
    double drawCalls = 0.0;
    for (auto _ : state) {
        // A frame timed pass by pass first, outside the measurement, on the same stretch of road.
        state.PauseTiming();
        opts.timePasses = true;
        renderer->SetOptions(opts);
        rt.Frame(benchgame::kFrame);
        for (int p = 0; p < engine::kRenderPassCount; ++p) passes[static_cast<std::size_t>(p)].push_back(renderer->stats().passMs[p]);
        opts.timePasses = false;
        renderer->SetOptions(opts);
        state.ResumeTiming();

        const double cpu0 = ProcessCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        rt.Frame(benchgame::kFrame);
        const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        cpu.push_back(ProcessCpuMs() - cpu0);
        state.SetIterationTime(ms / 1000.0);
        frame.push_back(ms);
        gameCpu.push_back(std::max(0.0, frameMs - renderer->stats().cpuMs));
        drawCalls += renderer->stats().drawCalls;
        triangles += static_cast<double>(renderer->stats().triangles);
        renderCpu.push_back(renderer->stats().cpuMs);
        driver.push_back(renderer->stats().driverMs);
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
    state.counters["cpu_p50_ms"] = Percentile(cpu, 0.5);
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
    state.counters["render_cpu_p50_ms"] = Percentile(renderCpu, 0.5);
    state.counters["driver_p50_ms"] = Percentile(driver, 0.5);
    state.counters["game_cpu_p50_ms"] = Percentile(gameCpu, 0.5);
    state.counters["game_cpu_p99_ms"] = Percentile(gameCpu, 0.99);
    for (int p = 0; p < engine::kRenderPassCount; ++p) {
        state.counters[std::string("pass_") + engine::RenderPassName(static_cast<engine::RenderPass>(p)) + "_ms"] =
            Percentile(passes[static_cast<std::size_t>(p)], 0.5);
    }
    renderer->Shutdown();
    engine::RenderQuality::Reset();
    engine::Screen::SetSize(1280, 720);
}

constexpr int kLow = engine::RenderQuality::kLow, kMedium = engine::RenderQuality::kMedium, kHigh = engine::RenderQuality::kHigh;

#define LEVEL_FRAME(name, ...) \
    BENCHMARK_CAPTURE(LevelFrame, name, Case{__VA_ARGS__})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300)

// The first level at both sizes and every quality (the per-pass table), then two more levels
// (numbered as the player sees them: level N is assets/levels/level<N+1>.json).
LEVEL_FRAME(level1_720p_low, 0, 1280, 720, kLow);
LEVEL_FRAME(level1_720p_medium, 0, 1280, 720, kMedium);
LEVEL_FRAME(level1_720p_high, 0, 1280, 720, kHigh);
LEVEL_FRAME(level1_1080p_low, 0, 1920, 1080, kLow);
LEVEL_FRAME(level1_1080p_medium, 0, 1920, 1080, kMedium);
LEVEL_FRAME(level1_1080p_high, 0, 1920, 1080, kHigh);
// What the filtered shadow edges cost: MEDIUM and HIGH with the nearest texel alone.
LEVEL_FRAME(level1_720p_medium_unfiltered_shadows, 0, 1280, 720, kMedium, false);
LEVEL_FRAME(level1_720p_high_unfiltered_shadows, 0, 1280, 720, kHigh, false);
LEVEL_FRAME(level1_1080p_medium_unfiltered_shadows, 0, 1920, 1080, kMedium, false);
// What drawing the sea and long road batches apart at the shadow map's reach saves.
LEVEL_FRAME(level1_720p_medium_unsplit, 0, 1280, 720, kMedium, true, false);
LEVEL_FRAME(level1_1080p_medium_unsplit, 0, 1920, 1080, kMedium, true, false);
LEVEL_FRAME(level6_planks_720p_medium, 5, 1280, 720, kMedium);
LEVEL_FRAME(level6_planks_1080p_medium, 5, 1920, 1080, kMedium);
LEVEL_FRAME(level10_grand_tour_720p_medium, 9, 1280, 720, kMedium);
LEVEL_FRAME(level10_grand_tour_1080p_medium, 9, 1920, 1080, kMedium);

}  // namespace

BENCHMARK_MAIN();
