// The game's log: debug, information, warning and error lines through spdlog, to standard error
// by default (debug lines only when asked for: `--log-level debug`). Every line from information
// up is also kept, numbered, in a bounded in-memory history that tests and the test driver read
// back; debug lines are formatted and kept only while they are printed, so a trace written at
// every change of an input costs nothing in a normal run.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

struct LogLine {
    std::int64_t number = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    // Traces of normal operation, at every change of an input: not printed by default.
    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        if (!DebugShown()) return;
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
    static void Write(LogLevel level, std::string text);

    // Lines below this level are not printed (they are still kept in the history).
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    // Debug lines are printed now (a check without a lock, for the hot paths that trace).
    static bool DebugShown();
    static bool ParseLevel(std::string_view text, LogLevel& out);
    static std::string_view LevelName(LogLevel level);
    // Sends printed lines to a file instead of standard error (empty path: back to stderr).
    static void SetFile(const std::string& path);

    // History, oldest first; `since` is the number after the last line already seen.
    static std::vector<LogLine> Since(std::int64_t since);
    static std::int64_t LastNumber();
    static bool Contains(std::string_view fragment);
    static void ClearHistory();
};

}  // namespace engine
