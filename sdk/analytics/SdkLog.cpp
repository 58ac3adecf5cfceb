/*
 * Filters log lines against one process-wide level and passes the rest to the engine log. The
 * comparisons rely on SdkLogLevel being declared from least to most severe.
 */
#include "sdk/analytics/SdkLog.h"

#include "engine/core/Log.h"

#include <array>
#include <atomic>

namespace sdk {

namespace {
// Atomic because any thread may log while another sets the level; relaxed order is enough, as no
// other data depends on it.
std::atomic<SdkLogLevel> g_level{SdkLogLevel::Info};

// ParseLevel searches this list, so a new level must be added here and in LevelName.
constexpr std::array<SdkLogLevel, 6> kLevels{SdkLogLevel::Verbose, SdkLogLevel::Debug, SdkLogLevel::Info,
                                             SdkLogLevel::Warning, SdkLogLevel::Error, SdkLogLevel::Assert};
}  // namespace

void SdkLog::SetLevel(SdkLogLevel level) { g_level.store(level, std::memory_order_relaxed); }
SdkLogLevel SdkLog::Level() { return g_level.load(std::memory_order_relaxed); }
// At Warning, Info is dropped while Warning, Error and Assert pass.
bool SdkLog::Enabled(SdkLogLevel level) { return level >= Level(); }

void SdkLog::Write(SdkLogLevel level, std::string_view text) {
    if (!Enabled(level)) return;
    std::string line = "analytics: " + std::string(text);
    if (level >= SdkLogLevel::Error) {
        // The text goes in as an argument, so braces in it are not taken for format fields.
        engine::Log::Error("{}", line);
    } else if (level == SdkLogLevel::Warning) {
        engine::Log::Warning("{}", line);
    } else {
        engine::Log::Info("{}", line);
    }
}

std::string_view SdkLog::LevelName(SdkLogLevel level) {
    switch (level) {
        case SdkLogLevel::Verbose: return "Verbose";
        case SdkLogLevel::Debug: return "Debug";
        case SdkLogLevel::Info: return "Info";
        case SdkLogLevel::Warning: return "Warning";
        case SdkLogLevel::Error: return "Error";
        case SdkLogLevel::Assert: return "Assert";
    }
    return "Info";
}

std::optional<SdkLogLevel> SdkLog::ParseLevel(std::string_view name) {
    for (auto level : kLevels) {
        // The case must match too: "info" gives nothing.
        if (LevelName(level) == name) return level;
    }
    return std::nullopt;
}

}  // namespace sdk
