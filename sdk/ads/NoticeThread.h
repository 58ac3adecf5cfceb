// The second ad network's own thread. Its notices run here one at a time, in the order they
// were handed over, the way a phone SDK calls back on a thread of its own; the game must hand
// anything touching scene objects to the main loop. The frame that hands notices over waits
// for them, up to a limit, so a headless run replays the same way every time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk {

class NoticeThread {
public:
    NoticeThread();
    // Finishes the notice in hand, drops those not begun, and joins. A handler that never
    // returns therefore holds up the end of the run: handlers must not block.
    ~NoticeThread();
    NoticeThread(const NoticeThread&) = delete;
    NoticeThread& operator=(const NoticeThread&) = delete;

    // Queues one notice; returns its ticket.
    std::uint64_t Hand(std::function<void()> notice);
    // True once the notice with that ticket (and so every earlier one) has run; false when the
    // limit passed first.
    bool WaitFor(std::uint64_t ticket, std::chrono::milliseconds limit);
    bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::thread::id id() const { return thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> queue_;
    std::uint64_t lastHanded_ = 0;
    std::uint64_t lastFinished_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace sdk
