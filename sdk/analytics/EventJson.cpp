/*
 * Builds the JSON form of a stored event from its parts: the time becomes local text, each
 * parameter an object with its kind, and the result is dumped as a single string.
 */
#include "sdk/analytics/EventJson.h"

#include "engine/core/WallClock.h"

#include <fmt/format.h>

namespace sdk {

namespace {
engine::Json ParamToJson(const AnalyticsParameter& p) {
    engine::Json j = engine::Json::object();
    j["name"] = p.name;
    j["type"] = std::string(ParameterKindName(p.kind()));
    std::visit([&j](const auto& v) { j["value"] = v; }, p.value);
    return j;
}

// Floor division, so times before 1970 still print a valid millisecond part.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::string FormatEventTime(std::int64_t utcMs) {
    // For -1 ms the floor gives second -1 and a remainder of 999; plain division would give second
    // 0 and a remainder of -1.
    std::int64_t seconds = FloorDiv(utcMs, 1000);
    return fmt::format("{}.{:03}", engine::WallClock::FormatLocal(seconds), utcMs - seconds * 1000);
}

engine::Json EventToJson(const StoredEvent& event) {
    engine::Json j = engine::Json::object();
    j["seq"] = event.seq;
    j["time"] = FormatEventTime(event.timeMs);
    j["name"] = event.name;
    // A missing "params" key marks a name-only call, while an empty list still writes an empty
    // array.
    if (!event.nameOnly) {
        engine::Json params = engine::Json::array();
        for (const auto& p : event.params) params.push_back(ParamToJson(p));
        j["params"] = std::move(params);
    }
    return j;
}

std::string EventJsonLine(const StoredEvent& event) { return engine::json::Dump(EventToJson(event)); }

}  // namespace sdk
