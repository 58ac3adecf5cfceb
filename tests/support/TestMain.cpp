// Test entry point: quiet logs (they are still captured for assertions) and a clean clock.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    return RUN_ALL_TESTS();
}
