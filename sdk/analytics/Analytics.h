// The analytics client the game reports to: events by name alone or with an ordered parameter
// list, and user properties. Every call may come from any thread and only queues the record
// (see EventWriter); the store is <dataDir>/analytics.db in a normal run.
// A store that cannot be opened never stops the game: a damaged file is moved aside and a fresh
// one started, and if even that fails events are kept in memory for the rest of the run.
#pragma once

#include "sdk/analytics/EventWriter.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace sdk {

class Analytics {
public:
    static constexpr const char* kStoreFileName = "analytics.db";

    explicit Analytics(const std::filesystem::path& storePath, StoreDurability durability = StoreDurability::Full);
    ~Analytics();  // drains the queue
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The service's two calls: by name alone, and with a parameter list (which may be empty).
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);
    void SetUserProperty(std::string_view name, std::string_view value);

    // Blocks until every call made before it is in the store.
    void Flush();
    // Flushes, then returns the stored events after `seq`, oldest first.
    std::vector<StoredEvent> EventsSince(std::int64_t seq, std::string_view namePrefix = {});
    std::vector<StoredUserProperty> UserProperties();

    // Main loop, once per frame: remembers the wall clock for calls made on other threads, which
    // must not read the runtime's time while the main loop advances it.
    void SampleClock();

    const std::filesystem::path& storePath() const { return storePath_; }
    // False when the run fell back to an in-memory store.
    bool persistent() const { return persistent_; }
    std::uint64_t lostRecords() const { return writer_->lostRecords(); }
    // Records dropped because the writer's queue was full (see EventWriter).
    std::uint64_t droppedRecords() const { return writer_->droppedRecords(); }

private:
    std::unique_ptr<EventStore> OpenStore(StoreDurability durability);
    std::int64_t NowMs() const;

    std::filesystem::path storePath_;
    bool persistent_ = true;
    std::unique_ptr<EventWriter> writer_;
    std::atomic<std::int64_t> sampledMs_{-1};
    std::atomic<std::thread::id> clockThread_{};
};

}  // namespace sdk
