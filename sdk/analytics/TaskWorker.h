// The thread on which the service runs task continuations, as the real client does when a
// continuation is attached without a scheduler: never the main loop. Jobs run one at a time in
// the order posted. Game code hands its work back to the main loop itself.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace sdk {

class TaskWorker {
    struct State;

public:
    // What a task keeps to reach the worker; posting after the worker stopped drops the job.
    class Handle {
    public:
        Handle() = default;
        bool Post(std::function<void()> job) const;

    private:
        friend class TaskWorker;
        explicit Handle(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    TaskWorker();
    // Runs the jobs already posted, then stops.
    ~TaskWorker();
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    Handle handle() const { return Handle(state_); }
    bool Post(std::function<void()> job) const { return handle().Post(std::move(job)); }
    // True once nothing is queued or running; false when `timeout` passed first. From the worker
    // itself it returns false at once (it would wait for itself).
    bool WaitIdle(std::chrono::milliseconds timeout) const;
    bool OnWorkerThread() const { return std::this_thread::get_id() == threadId_; }
    std::thread::id threadId() const { return threadId_; }

private:
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace sdk
