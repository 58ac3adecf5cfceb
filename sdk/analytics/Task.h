// An asynchronous operation of the service and its completion source. A task ends once, as
// completed, cancelled or faulted; continuations attached with ContinueWith run on the service's
// worker thread (never on the caller's), once the task has ended, receiving the task itself.
// IsCompleted is true for any ending, as with the real client's tasks; test IsCanceled and
// IsFaulted to tell failures apart.
#pragma once

#include "sdk/analytics/SdkLog.h"
#include "sdk/analytics/TaskWorker.h"

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

enum class TaskStatus { Running, Completed, Canceled, Faulted };

// Reading the result of a task that has not completed successfully.
class TaskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class TaskSource;

template <class T>
class Task {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Continuation = std::function<void(Task<T>)>;

    Task() = default;  // an empty task: every query throws TaskError

    TaskStatus Status() const { return Locked([](const State& s) { return s.status; }); }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    // The fault's message; empty unless faulted.
    std::string Error() const { return Locked([](const State& s) { return s.error; }); }

    // The value of a completed task. Unlike a blocking wait, reading early throws, so a main
    // loop can never hang on the service.
    Value Result() const {
        return Locked([](const State& s) {
            switch (s.status) {
                case TaskStatus::Completed: return s.value;
                case TaskStatus::Canceled: throw TaskError("the task was cancelled");
                case TaskStatus::Faulted: throw TaskError("the task failed: " + s.error);
                case TaskStatus::Running: break;
            }
            throw TaskError("the task has not finished yet");
        });
    }

    void ContinueWith(Continuation fn) const {
        State& s = Require();
        {
            std::lock_guard lock(s.mutex);
            if (s.status == TaskStatus::Running) {
                s.continuations.push_back(std::move(fn));
                return;
            }
        }
        Dispatch(state_, std::move(fn));
    }

private:
    friend class TaskSource<T>;

    struct State {
        std::mutex mutex;
        TaskStatus status = TaskStatus::Running;
        Value value{};
        std::string error;
        std::vector<Continuation> continuations;
        TaskWorker::Handle worker;
    };

    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    State& Require() const {
        if (!state_) throw TaskError("empty task");
        return *state_;
    }

    template <class Fn>
    auto Locked(Fn fn) const {
        State& s = Require();
        std::lock_guard lock(s.mutex);
        return fn(s);
    }

    static void Dispatch(const std::shared_ptr<State>& state, Continuation fn) {
        Task<T> task(state);
        if (!state->worker.Post([fn = std::move(fn), task] { fn(task); })) {
            SdkLog::Write(SdkLogLevel::Warning, "a task continuation was dropped: the service has shut down");
        }
    }

    std::shared_ptr<State> state_;
};

template <class T>
class TaskSource {
public:
    using Value = typename Task<T>::Value;

    explicit TaskSource(TaskWorker::Handle worker) : state_(std::make_shared<State>()) {
        state_->worker = std::move(worker);
    }

    Task<T> task() const { return Task<T>(state_); }

    // Each ends the task unless it has already ended; true when this call ended it.
    bool SetResult(Value value = Value{}) const {
        return Finish([&](State& s) {
            s.status = TaskStatus::Completed;
            s.value = std::move(value);
        });
    }
    bool SetCanceled() const {
        return Finish([](State& s) { s.status = TaskStatus::Canceled; });
    }
    bool SetFaulted(std::string message) const {
        return Finish([&](State& s) {
            s.status = TaskStatus::Faulted;
            s.error = std::move(message);
        });
    }

private:
    using State = typename Task<T>::State;

    template <class Fn>
    bool Finish(Fn set) const {
        std::vector<typename Task<T>::Continuation> ready;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return false;
            set(*state_);
            ready.swap(state_->continuations);
        }
        for (auto& fn : ready) Task<T>::Dispatch(state_, std::move(fn));
        return true;
    }

    std::shared_ptr<State> state_;
};

}  // namespace sdk
