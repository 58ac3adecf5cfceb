// Work that falls due at a point of game time: the answers of the simulated service arrive after
// their latency in game seconds, so headless runs, which go much faster than real time, see the
// same order of events on every run. The main loop pumps it once per frame; any thread schedules.
// A delay counts from the last pump, so the clock never reads the runtime from another thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

class LatencyClock {
public:
    void Schedule(double delaySeconds, std::function<void()> work);
    // Runs, outside the lock and in due order (ties in scheduling order), the work due by `now`.
    // Work scheduled meanwhile waits for the next pump. Returns how many ran.
    std::size_t Pump(double now);
    // Runs everything scheduled so far, whatever its due time.
    std::size_t RunAll();
    std::size_t Pending() const;
    double now() const;

private:
    struct Entry {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> work;
    };
    std::size_t RunTaken(std::vector<Entry> taken);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0.0;
};

}  // namespace sdk
