// The analytics store: how many events per second reach the disk durably (synchronous FULL and
// NORMAL, by transaction size), what one LogEvent costs the calling (frame) thread while the
// writer thread commits behind it (goal: under 20 µs per event on the frame), and what happens
// when the calls outrun the disk (the queue's bound).
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/analytics/SdkLog.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace sdk;

namespace {

fs::path FreshStore(const char* label) {
    fs::path dir = fs::temp_directory_path() / ("starlap-bench-analytics-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path p = dir / (std::string(label) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
    return p;
}

StoredEvent Revenue() {
    return StoredEvent{0, 1767268800000, "ad_impresstion", false,
                       {{"ad_platform", "applovin"}, {"ad_source", "admob"}, {"ad_unit_name", "inter_main"},
                        {"currency", "USD"}, {"value", 0.0123}, {"placement", "level_end"},
                        {"country_code", "VN"}, {"ad_format", "interstitial"}}};
}

// Events per second committed straight to the store, `range(0)` events per transaction.
void StoreAppend(benchmark::State& state, StoreDurability durability) {
    EventStore store(FreshStore("append").string(), EventStore::Open::CreateIfMissing, durability);
    std::vector<StoreRecord> batch(static_cast<std::size_t>(state.range(0)), Revenue());
    for (auto _ : state) {
        store.Append(batch);
        benchmark::DoNotOptimize(batch.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_StoreAppendFull(benchmark::State& state) { StoreAppend(state, StoreDurability::Full); }
void BM_StoreAppendNormal(benchmark::State& state) { StoreAppend(state, StoreDurability::Normal); }
BENCHMARK(BM_StoreAppendFull)->Arg(1)->Arg(16)->Arg(256)->UseRealTime();
BENCHMARK(BM_StoreAppendNormal)->Arg(1)->Arg(16)->Arg(256)->UseRealTime();

// The cost of one call on the frame thread, with the durable writer committing behind it. Calls
// come in bursts of 256 (far more than a frame of the game logs), each followed, off the clock,
// by a Flush: so the writer keeps up as it does in a game, the queue stays within its bound and
// the run takes seconds and a few MB. "dropped" must read 0.
void BM_LogEventOnFrame(benchmark::State& state) {
    constexpr int kBurst = 256;
    Analytics analytics(FreshStore("frame"));
    const bool nameOnly = state.range(0) == 0;
    const auto params = Revenue().params;
    int inBurst = 0;
    for (auto _ : state) {
        if (nameOnly) {
            analytics.LogEvent("Play_Level_01");
        } else {
            analytics.LogEvent("ad_impresstion", params);
        }
        if (++inBurst == kBurst) {
            state.PauseTiming();
            analytics.Flush();
            inBurst = 0;
            state.ResumeTiming();
        }
    }
    analytics.Flush();
    state.SetItemsProcessed(state.iterations());
    state.counters["dropped"] = static_cast<double>(analytics.droppedRecords());
    state.SetLabel(nameOnly ? "name only" : "8 parameters");
}
BENCHMARK(BM_LogEventOnFrame)->Arg(0)->Arg(8)->Iterations(100000);

// Calls far faster than the disk takes them (a stuck or slow store): the queue stops at its
// bound, callers wait at most once per episode and then drop. Shows the bound: memory stays a few
// MB and the run ends at once; "dropped" is the share that did not fit.
void BM_LogEventQueueFull(benchmark::State& state) {
    Analytics analytics(FreshStore("full"));
    const auto params = Revenue().params;
    SdkLog::SetLevel(SdkLogLevel::Assert);  // one line per episode would flood the output
    for (auto _ : state) analytics.LogEvent("ad_impresstion", params);
    analytics.Flush();
    SdkLog::SetLevel(SdkLogLevel::Info);
    state.SetItemsProcessed(state.iterations());
    state.counters["dropped"] = benchmark::Counter(static_cast<double>(analytics.droppedRecords()) /
                                                   static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LogEventQueueFull)->Iterations(1000000);

// Whole path: a burst of calls and the Flush that makes them durable, events per second.
void BM_LogAndFlushDurable(benchmark::State& state) {
    Analytics analytics(FreshStore("flush"));
    const auto burst = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < burst; ++i) analytics.LogEvent("ad_impresstion", Revenue().params);
        analytics.Flush();
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_LogAndFlushDurable)->Arg(1)->Arg(100)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
