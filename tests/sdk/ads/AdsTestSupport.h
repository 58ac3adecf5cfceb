// Shared pieces of the house-ad tests: the shipped configuration, a profile with overrides, and
// a thread-safe log of the notices a test's handlers received.
#pragma once

#include "sdk/ads/AdsConfig.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

inline const sdk::AdsConfig& ShippedConfig() {
    static const sdk::AdsConfig config = sdk::AdsConfig::Load();
    return config;
}

// The "reliable" profile (always fills, short latency) with the given overrides on top.
inline sdk::AdProfile Profile(const std::vector<std::string>& overrides, const char* name = "reliable") {
    sdk::AdProfile p = ShippedConfig().Profile(name);
    p.ApplyAll(overrides);
    return p;
}

// What the handlers saw, in order, and on which threads. Handlers of the second network run on
// its notice thread, so every access locks.
class NoticeLog {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    int Count(const std::string& entry) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& e : entries_) n += e == entry ? 1 : 0;
        return n;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        threads_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<std::thread::id> threads_;
};

}  // namespace adstest
