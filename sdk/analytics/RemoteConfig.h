// The remote-configuration client. A fetch asks the simulated server (the remote template) for
// its values and keeps them aside; activation makes the fetched values the ones GetValue hands
// out. Both are tasks whose answers arrive through the LatencyClock after the profile's latency.
// Activation takes effect when it is called; its task then reports whether anything new became
// active. A fetch within `cacheExpirationSeconds` (game time) of the last successful one is
// answered from the cache without asking the server. All operations are thread-safe.
#pragma once

#include "sdk/analytics/LatencyClock.h"
#include "sdk/analytics/RemoteTemplateSource.h"
#include "sdk/analytics/RemoteValue.h"
#include "sdk/analytics/Task.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class RemoteConfig {
public:
    static constexpr double kDefaultCacheExpirationSeconds = 12 * 60 * 60;

    RemoteConfig(RemoteTemplateSource source, LatencyClock& clock, TaskWorker& worker);

    // Throws ServiceError when the fetch cannot start (the profile's fetchStartErrors). A template
    // that cannot be read or parsed is logged and makes the fetch fail.
    Task<void> FetchAsync(double cacheExpirationSeconds = kDefaultCacheExpirationSeconds);
    Task<bool> ActivateAsync();
    RemoteValue GetValue(std::string_view key) const;
    // Keys that have an active value, in order.
    std::vector<std::string> ActiveKeys() const;

    // The template's profile, or the default behaviour (logged) when the template is unreadable.
    RemoteProfile LoadProfile() const;

private:
    using Values = std::map<std::string, std::string>;
    Task<void> Answer(TaskSource<void> source, const RemoteTemplate& tmpl, double cacheExpirationSeconds);
    void StoreFetched(Values values);

    RemoteTemplateSource source_;
    LatencyClock& clock_;
    TaskWorker& worker_;

    mutable std::mutex mutex_;
    std::optional<Values> fetched_;
    Values active_;
    std::uint64_t fetchedGeneration_ = 0;
    std::uint64_t activeGeneration_ = 0;
    std::optional<double> lastFetchAt_;
    int startErrorsRaised_ = 0;
    double activateLatency_ = 0.0;  // from the template of the last fetch
};

}  // namespace sdk
