// Writes events behind the frame: callers on any thread hand records over (a short lock and a
// vector push, no disk work) and one writer thread commits whatever has piled up in a single
// transaction. Flush() blocks until everything handed over before it is committed, and the
// destructor drains the queue, so a normal quit loses nothing; a killed process loses only what
// the writer had not committed yet.
//
// The queue is bounded. When it is full (the disk is stuck or far behind) a caller waits up to
// `fullWait` for the writer to take the queue; if it does not, the record is dropped and counted,
// and so is every further record until the writer has taken the queue again, so a stuck disk
// costs a frame one short wait, never memory without end or a frame per event.
#pragma once

#include "sdk/analytics/EventStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

struct EventQueueLimits {
    std::size_t maxQueued = 4096;  // records waiting for the writer (a few MB at most)
    std::chrono::milliseconds fullWait{20};
};

class EventWriter {
public:
    explicit EventWriter(std::unique_ptr<EventStore> store, EventQueueLimits limits = {});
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
    // Records dropped because the queue was full (logged once per episode).
    std::uint64_t droppedRecords() const;

private:
    void Run();
    // With the queue lock held: whether the record may be queued now (waits when full).
    bool MakeRoom(std::unique_lock<std::mutex>& lock);
    void Commit(std::vector<StoreRecord>& batch);

    mutable std::mutex queueMutex_;
    std::condition_variable wake_;
    std::condition_variable handledChanged_;
    std::condition_variable taken_;  // the writer took the queue: room again
    EventQueueLimits limits_;
    std::vector<StoreRecord> queue_;
    std::uint64_t pushed_ = 0;
    std::uint64_t handled_ = 0;
    std::uint64_t lost_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t droppedThisEpisode_ = 0;
    bool dropping_ = false;  // the queue stayed full: drop at once until the writer takes it
    bool stopping_ = false;

    std::mutex storeMutex_;
    std::unique_ptr<EventStore> store_;
    std::thread thread_;
};

}  // namespace sdk
