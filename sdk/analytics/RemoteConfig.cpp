/*
 * Moves configuration values through two stages: a fetch puts them in fetched_, and activation
 * copies them to active_, which GetValue reads. FetchAsync loads the template and raises start
 * errors, then Answer picks the cache or the profile's outcome and schedules the reply on the
 * clock. Tasks therefore complete only when the clock is pumped. mutex_ guards the state and may
 * be held while calling the clock; the reverse never happens, because the clock runs its work
 * unlocked.
 */
#include "sdk/analytics/RemoteConfig.h"

#include "sdk/analytics/ServiceError.h"

#include <fmt/format.h>

namespace sdk {

RemoteConfig::RemoteConfig(RemoteTemplateSource source, LatencyClock& clock, TaskWorker& worker)
    : source_(std::move(source)), clock_(clock), worker_(worker) {}

RemoteProfile RemoteConfig::LoadProfile() const {
    std::string error;
    if (auto tmpl = source_.Load(error)) return tmpl->profile;
    SdkLog::Write(SdkLogLevel::Warning,
                  fmt::format("remote config {}: {}; the service behaves as by default", source_.Describe(), error));
    return {};
}

Task<void> RemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    std::string error;
    auto tmpl = source_.Load(error);
    TaskSource<void> source(worker_.handle());
    if (!tmpl) {
        std::string message = fmt::format("remote config {}: {}; the fetch fails", source_.Describe(), error);
        SdkLog::Write(SdkLogLevel::Error, message);
        // A delay of zero still waits for the next pump, so the caller gets the task back before
        // it faults.
        clock_.Schedule(0.0, [source, message] { source.SetFaulted(message); });
        return source.task();
    }
    {
        std::lock_guard lock(mutex_);
        activateLatency_ = tmpl->profile.activateLatency;
        // Tested before the cache, so even a fetch the cache could answer may throw. With
        // fetchStartErrors at 2, the first two calls that read the template throw and the third
        // goes on.
        if (startErrorsRaised_ < tmpl->profile.fetchStartErrors) {
            ++startErrorsRaised_;
            throw ServiceError(fmt::format("remote config: the fetch could not start (start failure {} of {} set by the profile)",
                                           startErrorsRaised_, tmpl->profile.fetchStartErrors));
        }
    }
    return Answer(std::move(source), *tmpl, cacheExpirationSeconds);
}

Task<void> RemoteConfig::Answer(TaskSource<void> source, const RemoteTemplate& tmpl, double cacheExpirationSeconds) {
    const auto& profile = tmpl.profile;
    {
        std::lock_guard lock(mutex_);
        // After a success at 100 s with an expiration of 60, a fetch at 150 uses the cache and one
        // at 160 asks again. An expiration of 0 never uses the cache.
        if (lastFetchAt_ && clock_.now() - *lastFetchAt_ < cacheExpirationSeconds) {
            SdkLog::Write(SdkLogLevel::Debug, "remote config: fetch answered from the cache");
            clock_.Schedule(0.0, [source] { source.SetResult(); });
            return source.task();
        }
    }
    switch (profile.fetch) {
        case FetchOutcome::Success:
            // The values are those read when the fetch was called, stored only once the latency
            // has passed. The work holds `this`, so the client must outlive its pending fetches.
            clock_.Schedule(profile.fetchLatency, [this, source, values = tmpl.values] {
                StoreFetched(values);
                source.SetResult();
            });
            break;
        case FetchOutcome::Fail:
            clock_.Schedule(profile.fetchLatency, [source] {
                SdkLog::Write(SdkLogLevel::Warning, "remote config: the fetch failed (the server could not be reached)");
                source.SetFaulted("remote config: the fetch failed (the server could not be reached)");
            });
            break;
        case FetchOutcome::Cancel:
            clock_.Schedule(profile.fetchLatency, [source] {
                SdkLog::Write(SdkLogLevel::Warning, "remote config: the fetch was cancelled");
                source.SetCanceled();
            });
            break;
    }
    return source.task();
}

void RemoteConfig::StoreFetched(Values values) {
    std::size_t count = values.size();
    {
        std::lock_guard lock(mutex_);
        // Replaces the whole set, so a key the server dropped disappears at the next activation.
        fetched_ = std::move(values);
        ++fetchedGeneration_;
        // Set only here, so failed and cancelled fetches leave the cache time alone.
        lastFetchAt_ = clock_.now();
    }
    SdkLog::Write(SdkLogLevel::Info, fmt::format("remote config: fetched {} values", count));
}

Task<bool> RemoteConfig::ActivateAsync() {
    bool activated = false;
    double latency = 0.0;
    {
        std::lock_guard lock(mutex_);
        latency = activateLatency_;
        // Generations are compared, not values: after one fetch (1 against 0) the first activation
        // reports true and a second (1 against 1) false. Fetching identical values again still
        // counts as new.
        if (fetched_ && fetchedGeneration_ != activeGeneration_) {
            active_ = *fetched_;
            activeGeneration_ = fetchedGeneration_;
            activated = true;
        }
    }
    TaskSource<bool> source(worker_.handle());
    clock_.Schedule(latency, [source, activated] { source.SetResult(activated); });
    return source.task();
}

RemoteValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(std::string(key));
    // The Static source lets a reader tell a missing key from one whose active text is empty.
    if (it == active_.end()) return RemoteValue(std::string(key), "", ValueSource::Static);
    return RemoteValue(it->first, it->second, ValueSource::Remote);
}

std::vector<std::string> RemoteConfig::ActiveKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [k, v] : active_) keys.push_back(k);
    return keys;
}

}  // namespace sdk
