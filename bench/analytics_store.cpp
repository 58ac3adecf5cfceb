// The analytics store: how many events per second reach the disk durably (synchronous FULL and
// NORMAL, by transaction size), and what one LogEvent costs the calling (frame) thread while the
// writer thread commits behind it. Goal: under 20 µs per event on the frame.
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/EventStore.h"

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

// The cost of one call on the frame thread, with the durable writer committing behind it.
void BM_LogEventOnFrame(benchmark::State& state) {
    Analytics analytics(FreshStore("frame"));
    const bool nameOnly = state.range(0) == 0;
    for (auto _ : state) {
        if (nameOnly) {
            analytics.LogEvent("Play_Level_01");
        } else {
            analytics.LogEvent("ad_impresstion", Revenue().params);
        }
    }
    analytics.Flush();  // after the timed loop: the queue is drained before the next round
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(nameOnly ? "name only" : "8 parameters");
}
BENCHMARK(BM_LogEventOnFrame)->Arg(0)->Arg(8);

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
