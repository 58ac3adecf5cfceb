/*
 * Hands records from calling threads to one writer thread and lets readers share its store. Push
 * fills queue_ under queueMutex_, Run swaps it out whole and passes it to Commit, which appends it
 * under storeMutex_ and then reports on each record. The two mutexes are never held together, so a
 * slow commit delays readers but not Push.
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

EventWriter::EventWriter(std::unique_ptr<EventStore> store) : store_(std::move(store)) {
    // Started in the body, once the members Run uses are initialised.
    thread_ = std::thread([this] { Run(); });
}

EventWriter::~EventWriter() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the lock, or Run could test its condition, miss the notification and sleep on
        // while join() waits.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void EventWriter::Push(StoreRecord record) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(record));
        ++pushed_;
    }
    wake_.notify_one();
}

void EventWriter::Flush() {
    std::unique_lock lock(queueMutex_);
    std::uint64_t target = pushed_;
    // With pushed_ at 5 and handled_ at 3 this waits for 5; records pushed later do not raise the
    // target.
    handledChanged_.wait(lock, [&] { return handled_ >= target; });
}

void EventWriter::Run() {
    std::vector<StoreRecord> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything is written
            // batch is empty here, so the queue restarts empty and the two buffers trade places.
            batch.swap(queue_);
        }
        Commit(batch);
        {
            std::lock_guard lock(queueMutex_);
            // Lost records count as handled too, otherwise a failed commit would leave Flush
            // waiting forever.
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
        // The store lock ended with the try block, so only queueMutex_ is held here.
        std::lock_guard lock(queueMutex_);
        lost_ += batch.size();
        return;
    }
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

std::uint64_t EventWriter::lostRecords() const {
    std::lock_guard lock(queueMutex_);
    return lost_;
}

}  // namespace sdk
