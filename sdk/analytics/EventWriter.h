// Writes events behind the frame: callers on any thread hand records over (a short lock and a
// vector push, no disk work) and one writer thread commits whatever has piled up in a single
// transaction. Flush() blocks until everything handed over before it is committed, and the
// destructor drains the queue, so a normal quit loses nothing; a killed process loses only what
// the writer had not committed yet.
#pragma once

#include "sdk/analytics/EventStore.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

class EventWriter {
public:
    explicit EventWriter(std::unique_ptr<EventStore> store);
    ~EventWriter();
    EventWriter(const EventWriter&) = delete;
    EventWriter& operator=(const EventWriter&) = delete;

    void Push(StoreRecord record);
    void Flush();

    // Reads through the writer's connection, between two commits (works for in-memory stores).
    std::vector<StoredEvent> Events(std::int64_t afterSeq, std::string_view namePrefix);
    std::vector<StoredUserProperty> UserProperties();
    // Records that could not be committed (each failure is also logged).
    std::uint64_t lostRecords() const;

private:
    void Run();
    void Commit(std::vector<StoreRecord>& batch);

    mutable std::mutex queueMutex_;
    std::condition_variable wake_;
    std::condition_variable handledChanged_;
    std::vector<StoreRecord> queue_;
    std::uint64_t pushed_ = 0;
    std::uint64_t handled_ = 0;
    std::uint64_t lost_ = 0;
    bool stopping_ = false;

    std::mutex storeMutex_;
    std::unique_ptr<EventStore> store_;
    std::thread thread_;
};

}  // namespace sdk
