// Work handed to the main loop from other threads (SDK callbacks, task continuations). Posting
// is thread-safe; the runtime drains the queue at the start of the next frame, in arrival order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call; work posted while draining waits for the next one.
    void Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
