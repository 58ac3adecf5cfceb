// Lets the analytics service's answers arrive: at the start of every frame, before the main
// thread queue is drained, it pumps the service with the runtime's unscaled time (latencies are
// network time, so a paused game still gets its answers).
#pragma once

#include "engine/core/RuntimeSystem.h"

namespace sdk {

class AnalyticsApp;

class AnalyticsPump : public engine::RuntimeSystem {
public:
    // The app must outlive the runtime that holds this system.
    explicit AnalyticsPump(AnalyticsApp& app) : app_(app) {}
    void BeginFrame() override;

private:
    AnalyticsApp& app_;
};

}  // namespace sdk
