// When to try a load of the second network again. That network's app-open and backup loads fail
// at once while the device is offline, and may never be answered at all; retried at once they
// would spin a new request every frame, and a lost answer would leave the format loading for the
// rest of the run. So each failure waits 2, 4, 8 … seconds (at most kMaxDelay) before the next
// try, as the mediated formats do, and a load unanswered after kLoadTimeout counts as failed.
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

    bool loading() const { return loadingSince_.has_value(); }
    bool TimedOut(double now) const { return loadingSince_ && now - *loadingSince_ >= kLoadTimeout; }
    // A retry is pending and not due yet: loads asked for meanwhile wait for it.
    bool Backing(double now) const { return retryAt_ && now < *retryAt_; }
    bool RetryDue(double now) const { return retryAt_ && now >= *retryAt_; }
    int failures() const { return failures_; }

private:
    std::optional<double> loadingSince_;
    std::optional<double> retryAt_;
    int failures_ = 0;
};

}  // namespace starlap
