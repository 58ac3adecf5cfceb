// One frame of the demo scene at 1280x720 on the software rasteriser (Mesa llvmpipe through a
// windowless EGL context): frame time median and 99th percentile with the rasteriser's work
// included (glFinish), draw calls per frame, and the CPU time of the renderer's own code with
// the time inside driver calls taken out, and the whole process's CPU time per frame (the
// rasteriser's threads included: what a two-core machine has to find). Goal: 60 fps with
// headroom, under 1 ms of our own CPU.
// Run with LP_NUM_THREADS=2 (and taskset -c 0,1) to see a two-core machine.
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessGlContext.h"
#include "engine/render/Light.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

struct Config {
    int width = 1280;
    int height = 720;
    int shadowMapSize = 1024;
    int msaa = 0;
    bool ui = true;
    bool softShadows = false;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void DemoFrame(benchmark::State& state, Config cfg) {
    static engine::HeadlessGlContext context;
    if (!context.ok()) {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    engine::Runtime rt;
    engine::Screen::SetSize(cfg.width, cfg.height);
    engine::GlRenderer::Options opts;
    opts.shadowMapSize = cfg.shadowMapSize;
    opts.msaaSamples = cfg.msaa;
    opts.drawUi = cfg.ui;
    engine::GlRenderer* renderer = engine::GlRenderer::Install(rt, opts);
    if (!renderer) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    engine::RegisterDemoScene(rt);
    rt.LoadSceneImmediate("Demo");
    if (engine::Light* sun = engine::Light::Sun()) sun->shadows = cfg.softShadows ? engine::Light::Shadows::Soft : engine::Light::Shadows::Hard;
    for (int i = 0; i < 20; ++i) rt.Frame(1.0f / 60.0f);  // glyphs, meshes and targets made
    glFinish();

    std::vector<double> frame, own, renderCpu;
    double drawCalls = 0.0, triangles = 0.0;
    rusage ru0{};
    getrusage(RUSAGE_SELF, &ru0);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Frame(1.0f / 60.0f);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        frame.push_back(ms);
        own.push_back(renderer->stats().ownMs());
        renderCpu.push_back(renderer->stats().cpuMs);
        drawCalls += renderer->stats().drawCalls;
        triangles += static_cast<double>(renderer->stats().triangles);
    }
    const double n = static_cast<double>(std::max<std::size_t>(frame.size(), 1));
    rusage ru1{};
    getrusage(RUSAGE_SELF, &ru1);
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    state.counters["cpu_ms_per_frame"] = (sec(ru1.ru_utime) + sec(ru1.ru_stime) - sec(ru0.ru_utime) - sec(ru0.ru_stime)) * 1000.0 / n;
    state.counters["frame_p50_ms"] = Percentile(frame, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frame, 0.99);
    state.counters["fps_p50"] = 1000.0 / std::max(Percentile(frame, 0.5), 1e-6);
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
    state.counters["render_cpu_p50_ms"] = Percentile(renderCpu, 0.5);
    state.counters["own_cpu_p50_ms"] = Percentile(own, 0.5);
    state.counters["own_cpu_p99_ms"] = Percentile(own, 0.99);
    renderer->Shutdown();
    engine::Screen::SetSize(1280, 720);
}

}  // namespace

BENCHMARK_CAPTURE(DemoFrame, demo_1280x720, Config{})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_no_shadows, Config{1280, 720, 0, 0, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_soft_shadows, Config{1280, 720, 1024, 0, true, true})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_shadow2048, Config{1280, 720, 2048, 0, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_msaa4, Config{1280, 720, 1024, 4, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(DemoFrame, demo_1920x1080, Config{1920, 1080, 1024, 0, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
