#include "sdk/analytics/TaskWorker.h"

#include "sdk/analytics/SdkLog.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>

namespace sdk {

struct TaskWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job is executing
    bool stopping = false;
};

bool TaskWorker::Handle::Post(std::function<void()> job) const {
    if (!state_) return false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return false;
        state_->jobs.push_back(std::move(job));
    }
    state_->wake.notify_one();
    return true;
}

TaskWorker::TaskWorker() : state_(std::make_shared<State>()) {
    thread_ = std::thread(&TaskWorker::Run, state_);
    threadId_ = thread_.get_id();
}

TaskWorker::~TaskWorker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_one();
    // Destroyed by one of its own jobs (the last owner let go there): the loop ends by itself.
    if (OnWorkerThread()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void TaskWorker::Run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
        if (state->jobs.empty()) break;
        auto job = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->running = true;
        lock.unlock();
        // A failing continuation must not take the worker, and every later task, down with it.
        try {
            job();
        } catch (const std::exception& e) {
            SdkLog::Write(SdkLogLevel::Error, std::string("a task continuation raised an error: ") + e.what());
        } catch (...) {
            SdkLog::Write(SdkLogLevel::Error, "a task continuation raised an unknown error");
        }
        job = nullptr;  // its captures are released off the lock, before the worker reads idle
        lock.lock();
        state->running = false;
        if (state->jobs.empty()) state->idle.notify_all();
    }
    state->idle.notify_all();
}

bool TaskWorker::WaitIdle(std::chrono::milliseconds timeout) const {
    if (OnWorkerThread()) return false;
    std::unique_lock lock(state_->mutex);
    return state_->idle.wait_for(lock, timeout, [&] { return state_->jobs.empty() && !state_->running; });
}

}  // namespace sdk
