// Work handed to the main loop from other threads (SDK callbacks, task continuations). Posting
// is thread-safe; the runtime drains the queue at the start of the next frame, in arrival order.
//
// A thread that may outlive the runtime (a service's worker, a network's notice thread) keeps a
// Poster, never the runtime or the queue itself: once the queue is gone, posting through it
// drops the work instead of writing into freed memory.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
    struct State {
        std::mutex mutex;
        std::vector<std::function<void()>> queue;
        bool closed = false;
    };

public:
    class Poster {
    public:
        Poster() = default;
        // False (and the work dropped, on the calling thread) once the queue is gone.
        bool Post(std::function<void()> work) const;

    private:
        friend class MainThreadQueue;
        explicit Poster(std::weak_ptr<State> state) : state_(std::move(state)) {}
        std::weak_ptr<State> state_;
    };

    MainThreadQueue();
    // Work still queued is dropped here, on the main thread; later posts are dropped by the poster.
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    void Post(std::function<void()> work);
    Poster poster() const { return Poster(state_); }
    // Runs everything posted before the call; work posted while draining waits for the next one.
    void Drain();
    std::size_t Pending() const;

private:
    static bool Push(State& state, std::function<void()>& work);
    std::shared_ptr<State> state_;
};

}  // namespace engine
