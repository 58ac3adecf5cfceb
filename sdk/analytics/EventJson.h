// The one-line JSON form of a stored event, used by the `starlap events` command and the test
// driver: {"seq":1,"time":"2026-03-01 12:00:00.000","name":"open_app"} for a name-only event,
// with a "params" array (possibly empty) for an event logged with a parameter list. Each entry is
// {"name":..,"type":"text"|"int"|"double","value":..}; "time" is local time, as the clock reads.
#pragma once

#include "engine/core/Json.h"
#include "sdk/analytics/StoredEvent.h"

#include <string>

namespace sdk {

engine::Json EventToJson(const StoredEvent& event);
// Compact, no line break; invalid UTF-8 in names or texts is replaced, never thrown on.
std::string EventJsonLine(const StoredEvent& event);
// "YYYY-MM-DD HH:MM:SS.mmm" in local time.
std::string FormatEventTime(std::int64_t utcMs);

}  // namespace sdk
