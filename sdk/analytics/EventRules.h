// The service's naming and size rules for events and user properties. The real service drops
// what breaks them; this stand-in keeps everything (so a run can be checked event by event) and
// reports each breach as a warning, naming the rule, so such events are caught before release.
#pragma once

#include "sdk/analytics/AnalyticsParameter.h"

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct EventRules {
    static constexpr std::size_t kMaxNameLength = 40;
    static constexpr std::size_t kMaxParameters = 25;
    static constexpr std::size_t kMaxTextLength = 100;
    static constexpr std::size_t kMaxPropertyNameLength = 24;
    static constexpr std::size_t kMaxPropertyValueLength = 36;

    // One line per broken rule; empty when the event is acceptable.
    static std::vector<std::string> CheckEvent(std::string_view name, const std::vector<AnalyticsParameter>& params);
    static std::vector<std::string> CheckUserProperty(std::string_view name, std::string_view value);
};

}  // namespace sdk
