/*
 * Writes a run's stored analytics events to standard output and messages to standard error, so the
 * output stays pure JSON lines.
 */
#include "app/EventsCommand.h"

#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/EventJson.h"
#include "sdk/analytics/EventStore.h"

#include <iostream>

namespace app {

int RunEventsCommand(const std::filesystem::path& dataDir, const std::string& namePrefix) {
    const auto path = dataDir / sdk::Analytics::kStoreFileName;
    std::error_code ec;
    // With the error_code overload a failed lookup does not throw; it counts as no store.
    if (!std::filesystem::exists(path, ec)) {
        std::cerr << "starlap events: no events stored yet in " << dataDir.string() << '\n';
        return 1;
    }
    try {
        for (const auto& e : sdk::ReadEvents(path, namePrefix)) std::cout << sdk::EventJsonLine(e) << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "starlap events: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
