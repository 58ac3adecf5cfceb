/*
 * Stamps each event or property with the time and queues it on the writer, which owns the store.
 * Opening falls back from the file to a fresh file to memory, so callers need not handle a bad
 * store. Reads flush first, and answer a store error with a log line and an empty list.
 */
#include "sdk/analytics/Analytics.h"

#include "engine/core/WallClock.h"
#include "sdk/analytics/SdkLog.h"

#include <fmt/format.h>

#include <system_error>

namespace sdk {

namespace fs = std::filesystem;

namespace {
// Keeps a damaged store for inspection instead of overwriting it.
bool MoveAside(const fs::path& path) {
    // Gives the damaged file a name ending in the current UTC second, such as
    // ".corrupt-1700000000". False means the main file could not be renamed, so the path is not
    // free for a new store.
    fs::path aside = path;
    aside += fmt::format(".corrupt-{}", engine::WallClock::NowUtcSeconds());
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return false;
    // SQLite's side files must leave with their database, or a fresh store at the same path would
    // meet a stale log. Their rename errors are ignored, as either file may not exist.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = path;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        fs::rename(side, sideAside, ec);
    }
    SdkLog::Write(SdkLogLevel::Error, fmt::format("damaged store moved aside to '{}'", aside.string()));
    return true;
}
}  // namespace

Analytics::Analytics(const fs::path& storePath, StoreDurability durability) : storePath_(storePath) {
    writer_ = std::make_unique<EventWriter>(OpenStore(durability));
}

Analytics::~Analytics() = default;  // the writer drains on destruction

std::unique_ptr<EventStore> Analytics::OpenStore(StoreDurability durability) {
    const auto path = storePath_.string();
    try {
        return std::make_unique<EventStore>(path, EventStore::Open::CreateIfMissing, durability);
    } catch (const AnalyticsStoreError& e) {
        SdkLog::Write(SdkLogLevel::Error, e.what());
        // Only a corrupt store is moved. With other errors the file stays where it is and the run
        // goes straight to memory.
        if (e.corrupt() && MoveAside(storePath_)) {
            try {
                return std::make_unique<EventStore>(path, EventStore::Open::CreateIfMissing, durability);
            } catch (const AnalyticsStoreError& again) {
                SdkLog::Write(SdkLogLevel::Error, again.what());
            }
        }
    }
    SdkLog::Write(SdkLogLevel::Error, "events of this run are kept in memory only");
    persistent_ = false;
    return std::make_unique<EventStore>(":memory:", EventStore::Open::CreateIfMissing, durability);
}

void Analytics::SampleClock() {
    clockThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    sampledMs_.store(engine::WallClock::NowUtcSeconds() * 1000, std::memory_order_relaxed);
}

std::int64_t Analytics::NowMs() const {
    std::int64_t sampled = sampledMs_.load(std::memory_order_relaxed);
    // Before the first sample the value is -1, so the clock is read directly. The sampling thread
    // also reads it directly, while other threads get the last sampled time, which may be a frame
    // old.
    if (sampled < 0 || clockThread_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        // The clock has whole seconds only; the store keeps milliseconds for a finer clock later.
        return engine::WallClock::NowUtcSeconds() * 1000;
    }
    return sampled;
}

void Analytics::LogEvent(std::string_view name) {
    // The flag marks an event logged by name alone, keeping it distinct from one logged with an
    // empty parameter list.
    writer_->Push(StoredEvent{0, NowMs(), std::string(name), true, {}});
}

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    writer_->Push(StoredEvent{0, NowMs(), std::string(name), false, std::move(parameters)});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    writer_->Push(StoredUserProperty{std::string(name), std::string(value), NowMs()});
}

void Analytics::Flush() { writer_->Flush(); }

std::vector<StoredEvent> Analytics::EventsSince(std::int64_t seq, std::string_view namePrefix) {
    // Without this, events still queued by earlier calls would be missing from the result.
    writer_->Flush();
    try {
        return writer_->Events(seq, namePrefix);
    } catch (const AnalyticsStoreError& e) {
        SdkLog::Write(SdkLogLevel::Error, e.what());
        return {};
    }
}

std::vector<StoredUserProperty> Analytics::UserProperties() {
    writer_->Flush();
    try {
        return writer_->UserProperties();
    } catch (const AnalyticsStoreError& e) {
        SdkLog::Write(SdkLogLevel::Error, e.what());
        return {};
    }
}

}  // namespace sdk
