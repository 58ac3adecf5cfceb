/*
 * Moves records from calling threads to the store through a queue that one thread empties. Push
 * appends under queueMutex_; Run swaps the whole queue out, and Commit writes it under
 * storeMutex_, so a slow disk does not hold the queue lock. The counters pushed_ and handled_ let
 * Flush know when earlier records are done. Reads take storeMutex_ and so see only whole batches.
 */
#include "sdk/analytics/EventWriter.h"

#include "sdk/analytics/EventRules.h"
#include "sdk/analytics/SdkLog.h"

#include <fmt/format.h>

namespace sdk {

namespace {
// Rule checks and verbose lines run here, on the writer thread, to keep them off the frame.
void Report(const StoreRecord& record) {
    if (const auto* ev = std::get_if<StoredEvent>(&record)) {
        for (const auto& problem : EventRules::CheckEvent(ev->name, ev->params)) SdkLog::Write(SdkLogLevel::Warning, problem);
        // Checked first to save the formatting when verbose lines are off.
        if (SdkLog::Enabled(SdkLogLevel::Verbose)) {
            SdkLog::Write(SdkLogLevel::Verbose, fmt::format("logged event '{}' (seq {}, {})", ev->name, ev->seq,
                                                            ev->nameOnly ? "name only" : fmt::format("{} parameters", ev->params.size())));
        }
        return;
    }
    const auto& prop = std::get<StoredUserProperty>(record);
    for (const auto& problem : EventRules::CheckUserProperty(prop.name, prop.value)) SdkLog::Write(SdkLogLevel::Warning, problem);
    SdkLog::Write(SdkLogLevel::Verbose, fmt::format("user property '{}' set to '{}'", prop.name, prop.value));
}
}  // namespace

EventWriter::EventWriter(std::unique_ptr<EventStore> store, EventQueueLimits limits)
    : limits_(limits), store_(std::move(store)) {
    // With a limit of 0 even an empty queue would count as full and no record could enter.
    if (limits_.maxQueued == 0) limits_.maxQueued = 1;
    // Started last, since Run uses the other members at once.
    thread_ = std::thread([this] { Run(); });
}

EventWriter::~EventWriter() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool EventWriter::MakeRoom(std::unique_lock<std::mutex>& lock) {
    // Stopping counts as room, so a waiting caller is released at shutdown. During a dropping
    // episode the wait is skipped, but a queue with room still accepts the record.
    auto room = [&] { return queue_.size() < limits_.maxQueued || stopping_; };
    if (room()) return true;
    if (!dropping_ && taken_.wait_for(lock, limits_.fullWait, room)) return true;
    if (!dropping_) {
        dropping_ = true;
        SdkLog::Write(SdkLogLevel::Error,
                      fmt::format("the event queue is full ({} records); new records are dropped until the store catches up",
                                  queue_.size()));
    }
    ++dropped_;
    ++droppedThisEpisode_;
    return false;
}

void EventWriter::Push(StoreRecord record) {
    {
        std::unique_lock lock(queueMutex_);
        if (!MakeRoom(lock)) return;
        queue_.push_back(std::move(record));
        ++pushed_;
    }
    wake_.notify_one();
}

void EventWriter::Flush() {
    std::unique_lock lock(queueMutex_);
    // Only records pushed so far are awaited: with 10 pushed and 7 handled it returns once
    // handled_ reaches 10, even if others keep pushing.
    std::uint64_t target = pushed_;
    handledChanged_.wait(lock, [&] { return handled_ >= target; });
}

void EventWriter::Run() {
    std::vector<StoreRecord> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything is written
            // The queue gets the cleared batch vector in exchange, so its capacity is reused.
            batch.swap(queue_);
            if (dropping_) {
                SdkLog::Write(SdkLogLevel::Warning,
                              fmt::format("the event queue has room again; {} records were dropped", droppedThisEpisode_));
                dropping_ = false;
                droppedThisEpisode_ = 0;
            }
        }
        taken_.notify_all();
        Commit(batch);
        {
            // Counted whether or not the commit succeeded; otherwise a failed batch would leave
            // Flush waiting forever.
            std::lock_guard lock(queueMutex_);
            handled_ += batch.size();
        }
        handledChanged_.notify_all();
        batch.clear();
    }
}

void EventWriter::Commit(std::vector<StoreRecord>& batch) {
    try {
        std::lock_guard lock(storeMutex_);
        store_->Append(batch);
    } catch (const AnalyticsStoreError& e) {
        SdkLog::Write(SdkLogLevel::Error, fmt::format("{} records were not stored: {}", batch.size(), e.what()));
        // Unwinding has already released storeMutex_, so the two locks are not held together.
        std::lock_guard lock(queueMutex_);
        lost_ += batch.size();
        return;
    }
    // Reported after the commit, when each event has its seq.
    for (const auto& record : batch) Report(record);
}

std::vector<StoredEvent> EventWriter::Events(std::int64_t afterSeq, std::string_view namePrefix) {
    std::lock_guard lock(storeMutex_);
    return store_->Events(afterSeq, namePrefix);
}

std::vector<StoredUserProperty> EventWriter::UserProperties() {
    std::lock_guard lock(storeMutex_);
    return store_->UserProperties();
}

std::uint64_t EventWriter::droppedRecords() const {
    std::lock_guard lock(queueMutex_);
    return dropped_;
}

std::uint64_t EventWriter::lostRecords() const {
    std::lock_guard lock(queueMutex_);
    return lost_;
}

}  // namespace sdk
