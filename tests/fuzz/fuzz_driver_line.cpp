// One driver command line against a runtime with no scene: whatever the line, exactly one
// answer comes back, on one line, a JSON object with "ok" true or false.
#include "app/Driver.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find('\n') != std::string::npos) return 0;  // the driver reads one line at a time
    static auto rt = std::make_unique<engine::Runtime>();
    // Frames are not run: the fuzzer looks at how lines are read and answered, not at the game.
    app::Driver driver(*rt, 1.0f / 60.0f, [] {});
    const std::string answer = driver.HandleLine(line);
    if (answer.find('\n') != std::string::npos) std::abort();
    auto parsed = engine::json::Parse(answer);
    if (!parsed || !parsed->is_object() || !parsed->contains("ok") || !(*parsed)["ok"].is_boolean()) std::abort();
    return 0;
}
