// Tasks completed by hand: one ending only, continuations on the worker thread (never the
// caller's), before or after completion, and a failing continuation that does not stop the worker.
#include "sdk/analytics/Task.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace sdk;
using namespace std::chrono_literals;

namespace {

// Drives TaskSource, the writing end, and Task, the reading end, without an app or a clock. A
// source is made from a TaskWorker's handle, and ending it makes the result readable and lets the
// worker run the attached continuations. Checks on continuations therefore wait, through a future
// or WaitIdle, before they look at what ran.
TEST(Task, EndsOnceAndReportsHowItEnded) {
    TaskWorker worker;
    struct Case { const char* label; std::function<void(const TaskSource<int>&)> end; TaskStatus status; };
    const std::vector<Case> cases = {
        {"completed", [](auto& s) { s.SetResult(5); }, TaskStatus::Completed},
        {"cancelled", [](auto& s) { s.SetCanceled(); }, TaskStatus::Canceled},
        {"faulted", [](auto& s) { s.SetFaulted("no network"); }, TaskStatus::Faulted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TaskSource<int> source(worker.handle());
        Task<int> task = source.task();
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_THROW(task.Result(), TaskError);
        c.end(source);
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Status(), c.status);
        EXPECT_EQ(task.IsCanceled(), c.status == TaskStatus::Canceled);
        EXPECT_EQ(task.IsFaulted(), c.status == TaskStatus::Faulted);
        // A later ending changes nothing.
        EXPECT_FALSE(source.SetResult(9));
        // The first ending wins: later attempts return false, and both the status and the stored 5
        // stay as they were.
        EXPECT_FALSE(source.SetFaulted("late"));
        EXPECT_EQ(task.Status(), c.status);
        if (c.status == TaskStatus::Completed) {
            EXPECT_EQ(task.Result(), 5);
        } else {
            // A cancelled or faulted task has no value, so Result throws just as it does while the
            // task is open.
            EXPECT_THROW(task.Result(), TaskError);
        }
    }
}

TEST(Task, ContinuationsRunOnTheWorkerThreadWhetherAttachedBeforeOrAfterTheEnd) {
    TaskWorker worker;
    TaskSource<bool> source(worker.handle());
    std::promise<std::thread::id> before, after;
    source.task().ContinueWith([&](Task<bool> t) {
        EXPECT_TRUE(t.Result());
        before.set_value(std::this_thread::get_id());
    });
    // The first continuation is already attached when the task ends here, while the second joins a
    // finished task. Both must go through the worker, not run inline in this thread.
    source.SetResult(true);
    source.task().ContinueWith([&](Task<bool>) { after.set_value(std::this_thread::get_id()); });
    auto f1 = before.get_future(), f2 = after.get_future();
    // The timed wait turns a continuation that never runs into a failure; calling get directly
    // would block forever.
    ASSERT_EQ(f1.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(f2.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(f1.get(), worker.threadId());
    EXPECT_EQ(f2.get(), worker.threadId());
    EXPECT_NE(worker.threadId(), std::this_thread::get_id());
}

TEST(Task, AFailingContinuationIsLoggedAndLaterOnesStillRun) {
    engine::Log::ClearHistory();
    TaskWorker worker;
    TaskSource<void> source(worker.handle());
    std::atomic<bool> ran{false};
    source.task().ContinueWith([](Task<void>) { throw std::runtime_error("boom in handler"); });
    source.task().ContinueWith([&](Task<void>) { ran = true; });
    source.SetResult();
    // Both continuations run on another thread, so the flag and the log may be checked only once
    // the worker is idle.
    ASSERT_TRUE(worker.WaitIdle(5s));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(engine::Log::Contains("a task continuation raised an error: boom in handler"));
}

TEST(Task, AContinuationAttachedAfterTheServiceStoppedIsDroppedWithAWarning) {
    engine::Log::ClearHistory();
    // Kept outside the inner block so that the source outlives its worker, which is destroyed at
    // the closing brace. Attaching afterwards meets a handle whose worker is gone.
    std::optional<TaskSource<int>> source;
    {
        TaskWorker worker;
        source.emplace(worker.handle());
        source->SetResult(1);
    }
    bool ran = false;
    source->task().ContinueWith([&](Task<int>) { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(engine::Log::Contains("a task continuation was dropped"));
}

// A default-constructed task has no source behind it, so even asking whether it is completed
// throws TaskError.
TEST(Task, AnEmptyTaskThrowsInsteadOfCrashing) {
    Task<int> empty;
    EXPECT_THROW(empty.IsCompleted(), TaskError);
    EXPECT_THROW(empty.ContinueWith([](Task<int>) {}), TaskError);
}

}  // namespace
