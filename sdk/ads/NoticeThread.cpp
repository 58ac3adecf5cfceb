/*
 * Runs queued notices one by one on a single worker thread. Hand() numbers and queues a notice,
 * Run() executes it and records its number, and WaitFor() sleeps until that number is reached. One
 * mutex guards the queue, both counters and the stop flag.
 */
#include "sdk/ads/NoticeThread.h"

#include "engine/core/Log.h"

#include <exception>

namespace sdk {

NoticeThread::NoticeThread() : thread_([this] { Run(); }) {}

NoticeThread::~NoticeThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t NoticeThread::Hand(std::function<void()> notice) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        // Numbered under the same lock as the push, so tickets rise in queue order and finishing 3
        // implies 1 and 2.
        ticket = ++lastHanded_;
        queue_.emplace_back(ticket, std::move(notice));
    }
    wake_.notify_one();
    return ticket;
}

bool NoticeThread::WaitFor(std::uint64_t ticket, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, limit, [&] { return lastFinished_ >= ticket; });
}

void NoticeThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        auto [ticket, notice] = std::move(queue_.front());
        queue_.pop_front();
        // Released while the notice runs, so it can call Hand() itself without deadlock.
        lock.unlock();
        try {
            notice();
        } catch (const std::exception& e) {
            engine::Log::Error("second ad network: a notice failed: {}", e.what());
        }
        notice = nullptr;  // its captures go before the next notice begins
        lock.lock();
        lastFinished_ = ticket;
        finished_.notify_all();
    }
}

}  // namespace sdk
