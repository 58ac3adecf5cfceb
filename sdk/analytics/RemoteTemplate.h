// The simulated server's side of remote configuration, read from a JSON file:
//   { "parameters": { "levelStartShowAds": 2, "AOA_IsShow": "true", ... },
//     "profile": { "dependencyStatus": "Available", "dependencyLatency": 0.2,
//                  "fetch": "success", "fetchLatency": 0.8, "activateLatency": 0,
//                  "dependencyStartError": false, "fetchStartErrors": 0 } }
// Parameter values keep the JSON kind a real template gives them (text or number; true/false are
// accepted as the texts "true"/"false"); the client hands out their text form. The profile says
// how the service behaves: the status its dependency check reports, whether a fetch succeeds,
// fails or is cancelled, how many game seconds each answer takes, and whether starting an
// operation raises an error (the first `fetchStartErrors` fetches of a run do).
#pragma once

#include "sdk/analytics/DependencyStatus.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class FetchOutcome { Success, Fail, Cancel };

struct RemoteProfile {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double dependencyLatency = 0.0;
    bool dependencyStartError = false;
    FetchOutcome fetch = FetchOutcome::Success;
    double fetchLatency = 0.0;
    int fetchStartErrors = 0;
    double activateLatency = 0.0;
};

struct RemoteTemplate {
    std::map<std::string, std::string> values;
    RemoteProfile profile;
    // Fields that were present but unusable and fell back to their defaults, one line each.
    std::vector<std::string> warnings;

    // Nothing, with `error` set, when the text is not JSON or not shaped like a template.
    static std::optional<RemoteTemplate> Parse(std::string_view text, std::string& error);
};

}  // namespace sdk
