/*
 * Passes the engine's unscaled time to the app's Pump each frame.
 */
#include "sdk/analytics/AnalyticsPump.h"

#include "engine/core/Time.h"
#include "sdk/analytics/AnalyticsApp.h"

namespace sdk {

void AnalyticsPump::BeginFrame() { app_.Pump(engine::Time::unscaledTimeAsDouble()); }

}  // namespace sdk
