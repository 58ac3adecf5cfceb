// The service's own log lines, filtered by the level the game sets (the real client's log level
// works the same way: most verbose shows every logged event). Lines go to engine::Log with an
// "analytics: " prefix. The level is process-wide, like the real client's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

enum class SdkLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

class SdkLog {
public:
    static void SetLevel(SdkLogLevel level);
    static SdkLogLevel Level();
    static bool Enabled(SdkLogLevel level);
    // Verbose, Debug and Info print as information, Warning as a warning, Error and Assert as errors.
    static void Write(SdkLogLevel level, std::string_view text);

    static std::string_view LevelName(SdkLogLevel level);
    static std::optional<SdkLogLevel> ParseLevel(std::string_view name);
};

}  // namespace sdk
