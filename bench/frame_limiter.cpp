// How late the frame limiter wakes after a frame is due, and how much processor time it uses
// while it waits (a spinning wait would use as much as it waits). 120 frames at 240 fps per
// iteration, the k-th due k periods after the limiter was made; overshoot_us is the median
// lateness, overshoot_max_us the worst of the run, and cpu_per_wait_us the processor time a
// wait used.
#include "engine/window/FrameLimiter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_FrameLimiterAt240Fps(benchmark::State& state) {
    constexpr int kFrames = 120;
    std::vector<double> lateness;
    double cpu = 0.0;
    std::int64_t waits = 0;
    for (auto _ : state) {
        // The limiter counts from its creation: the k-th wait is due k periods after it.
        const auto start = std::chrono::steady_clock::now();
        engine::FrameLimiter limiter;
        const double cpu0 = CpuSeconds();
        for (int i = 1; i <= kFrames; ++i) {
            limiter.Wait(240);
            const auto due = start + std::chrono::duration<double>(i / 240.0);
            lateness.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - due).count());
        }
        cpu += CpuSeconds() - cpu0;
        waits += kFrames;
    }
    std::sort(lateness.begin(), lateness.end());
    state.counters["overshoot_us"] = lateness[lateness.size() / 2];
    state.counters["overshoot_max_us"] = lateness.back();
    state.counters["cpu_per_wait_us"] = cpu / static_cast<double>(waits) * 1e6;
}
BENCHMARK(BM_FrameLimiterAt240Fps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
