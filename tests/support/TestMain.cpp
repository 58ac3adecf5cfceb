// Test entry point: quiet logs (they are still captured for assertions), a clean clock, and a
// network that is there whatever the machine has (the ad networks fail loads offline); a test
// that wants another answer overrides it.
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Platform::OverrideReachability(engine::NetworkReachability::ViaLocalAreaNetwork);
    return RUN_ALL_TESTS();
}
