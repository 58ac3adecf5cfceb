// When to try a load of an ad format again, for every format of both networks. Loads fail at
// once while the device is offline or nothing fills, and may never be answered at all; retried
// at once, or by every caller that finds no ad, they would spin a new request every frame, and a
// lost answer would leave the format loading for the rest of the run. So a format keeps one load
// in flight, each failure waits 2, 4, 8 … seconds (at most kMaxDelay) before the next try, and a
// load unanswered after kLoadTimeout counts as failed.
// Times are unscaled seconds: a paused game keeps its ads coming.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace starlap {

class LoadRetry {
public:
    static constexpr int kMaxExponent = 6;
    static constexpr double kMaxDelay = 64.0;  // 2^kMaxExponent
    static constexpr double kLoadTimeout = 30.0;

    // Seconds to wait after the n-th failure in a row (n ≥ 1).
    static double Delay(int failures) { return std::ldexp(1.0, std::clamp(failures, 1, kMaxExponent)); }

    void Started(double now) {
        loadingSince_ = now;
        retryAt_.reset();
    }
    // A loaded answer: the failure count starts again.
    void Succeeded() {
        loadingSince_.reset();
        retryAt_.reset();
        failures_ = 0;
    }
    // A failed answer, or a time-out: the next try waits. Returns the wait.
    double Failed(double now) {
        loadingSince_.reset();
        const double wait = Delay(++failures_);
        retryAt_ = now + wait;
        return wait;
    }
    void Reset() { *this = LoadRetry{}; }
    // The unit has shown it works (an ad displayed or clicked): the next failure waits the
    // shortest time again. A retry already waiting keeps its time.
    void ForgetFailures() { failures_ = 0; }

    bool loading() const { return loadingSince_.has_value(); }
    bool TimedOut(double now) const { return loadingSince_ && now - *loadingSince_ >= kLoadTimeout; }
    // A retry is pending and not due yet: loads asked for meanwhile wait for it.
    bool Backing(double now) const { return retryAt_ && now < *retryAt_; }
    bool RetryDue(double now) const { return retryAt_ && now >= *retryAt_; }
    // Whether a load may go out now: none in flight and no back-off running.
    bool MayStart(double now) const { return !loading() && !Backing(now); }
    // Whether a failed answer is news: the answer to the load in flight, or one the network sent
    // of itself. A second failure while the first one's back-off runs is the same news again.
    bool CountsAsFailure(double now) const { return loading() || !Backing(now); }
    int failures() const { return failures_; }

private:
    std::optional<double> loadingSince_;
    std::optional<double> retryAt_;
    int failures_ = 0;
};

}  // namespace starlap
