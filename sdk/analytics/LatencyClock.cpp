/*
 * Holds callbacks with a due time and runs them from Pump or RunAll. Both take entries out under
 * the lock and hand them to RunTaken, which runs them unlocked, so a callback may call Schedule
 * itself.
 */
#include "sdk/analytics/LatencyClock.h"

#include <algorithm>
#include <cmath>

namespace sdk {

void LatencyClock::Schedule(double delaySeconds, std::function<void()> work) {
    // The negated comparison also catches NaN; negative and infinite delays become 0 too, due at
    // the next pump.
    if (!(delaySeconds >= 0.0) || !std::isfinite(delaySeconds)) delaySeconds = 0.0;
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{now_ + delaySeconds, nextOrder_++, std::move(work)});
}

std::size_t LatencyClock::Pump(double now) {
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        // The clock never runs backwards, even if a caller passes an earlier time.
        now_ = std::max(now_, now);
        if (std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.due <= now_; })) return 0;
        auto split = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.due > now_; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
        entries_.erase(split, entries_.end());
    }
    return RunTaken(std::move(due));
}

std::size_t LatencyClock::RunAll() {
    std::vector<Entry> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(entries_);
    }
    return RunTaken(std::move(all));
}

std::size_t LatencyClock::RunTaken(std::vector<Entry> taken) {
    std::sort(taken.begin(), taken.end(), [](const Entry& a, const Entry& b) {
        // Entries due at 2.0 with orders 4 and 3 run as 3, then 4.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& e : taken) e.work();
    return taken.size();
}

std::size_t LatencyClock::Pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

double LatencyClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

}  // namespace sdk
