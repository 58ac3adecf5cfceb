// An analytics event as the store keeps it: its place in the log (seq, starting at 1 and never
// reused), the wall-clock time it was logged, its name, and either no parameter list at all
// (logged by name alone) or an ordered list, possibly empty. The two are different calls of the
// service and stay distinguishable.
#pragma once

#include "sdk/analytics/AnalyticsParameter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sdk {

struct StoredEvent {
    std::int64_t seq = 0;
    std::int64_t timeMs = 0;  // UTC milliseconds since 1970
    std::string name;
    bool nameOnly = false;
    std::vector<AnalyticsParameter> params;
};

// A user property as last set (setting a name again replaces its value).
struct StoredUserProperty {
    std::string name;
    std::string value;
    std::int64_t timeMs = 0;
};

}  // namespace sdk
