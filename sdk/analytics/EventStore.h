// The analytics event store: one SQLite file (WAL) holding every event in logging order with its
// time, name, kind of call and ordered, typed parameters, plus the user properties. A process
// killed at any moment keeps every batch already committed; nothing committed is ever torn.
// One EventStore is one connection and is not itself thread-safe (EventWriter serialises it).
#pragma once

#include "sdk/analytics/AnalyticsStoreError.h"
#include "sdk/analytics/StoredEvent.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace sdk {

class SqliteStatement;

// How long a commit waits for the disk: Full survives a power cut too; Normal survives any
// process crash but the newest commits may roll back after an operating-system crash.
enum class StoreDurability { Normal, Full };

// What the writer hands to the store: an event (its seq is assigned on insert) or a property.
using StoreRecord = std::variant<StoredEvent, StoredUserProperty>;

class EventStore {
public:
    enum class Open { CreateIfMissing, ExistingOnly };

    // ":memory:" gives a private store that lives as long as this object.
    EventStore(const std::string& path, Open mode, StoreDurability durability = StoreDurability::Full);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Writes all records in one transaction and gives each event its seq; all or nothing.
    void Append(std::vector<StoreRecord>& records);
    // Events with seq above `afterSeq` whose name starts with `namePrefix`, oldest first.
    std::vector<StoredEvent> Events(std::int64_t afterSeq, std::string_view namePrefix = {}) const;
    std::vector<StoredUserProperty> UserProperties() const;
    std::int64_t LastSeq() const;
    const std::string& path() const { return path_; }

private:
    void Configure(Open mode, StoreDurability durability);
    void CreateSchema();
    void CheckSchema() const;
    void Insert(StoredEvent& event);
    void Insert(const StoredUserProperty& property);
    [[noreturn]] void Rethrow(const AnalyticsStoreError& e, std::string_view doing) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SqliteStatement> insertEvent_;
    std::unique_ptr<SqliteStatement> insertParam_;
    std::unique_ptr<SqliteStatement> upsertProperty_;
};

// Reader for tools and other processes: opens an existing store without creating or changing it.
// Throws AnalyticsStoreError with a clear message for a missing, foreign or damaged file.
std::vector<StoredEvent> ReadEvents(const std::filesystem::path& path, std::string_view namePrefix = {});
std::vector<StoredUserProperty> ReadUserProperties(const std::filesystem::path& path);

}  // namespace sdk
