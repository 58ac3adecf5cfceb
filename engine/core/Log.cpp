/*
 * Every line funnels through Write, which under one mutex prints it if the print level allows,
 * then numbers it and stores it in the history. The readers take the same mutex and copy results
 * out, so no caller holds a reference into the deque. The level, the history and the logger are
 * one shared state.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>

namespace engine {

namespace {

constexpr std::size_t kHistoryLimit = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> history;
    // Starting at 1 makes Since(0) return everything kept.
    std::int64_t next = 1;
    LogLevel printLevel = LogLevel::Info;
    std::shared_ptr<spdlog::logger> logger;

    LogState() { UseStderr(); }
    void UseStderr() {
        logger = std::make_shared<spdlog::logger>("starlap", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        // spdlog's own default level is info, which would swallow debug lines; printLevel is meant
        // to be the only filter.
        logger->set_level(spdlog::level::debug);
    }
};

LogState& State() {
    // Built on first use, so static initialisers elsewhere can already log.
    static LogState state;
    return state;
}

// Mirrors printLevel == Debug outside the mutex, so DebugShown needs no lock.
std::atomic<bool> g_debugShown{false};

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Off is the highest level, so the comparison alone would let a line of level Off through.
    // Printing comes before the move below, which empties the text.
    if (level >= s.printLevel && s.printLevel != LogLevel::Off) s.logger->log(ToSpd(level), text);
    s.history.push_back(LogLine{s.next++, level, std::move(text)});
    if (s.history.size() > kHistoryLimit) s.history.pop_front();
}

void Log::SetPrintLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.printLevel = level;
    g_debugShown = level == LogLevel::Debug;
}

bool Log::DebugShown() { return g_debugShown.load(std::memory_order_relaxed); }

LogLevel Log::PrintLevel() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.printLevel;
}

// Matching is case-sensitive, and `out` keeps its value when the text is unknown.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    if (text == "debug") out = LogLevel::Debug;
    else if (text == "info") out = LogLevel::Info;
    else if (text == "warning" || text == "warn") out = LogLevel::Warning;
    else if (text == "error") out = LogLevel::Error;
    else if (text == "off") out = LogLevel::Off;
    else return false;
    return true;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "info";
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (path.empty()) {
        s.UseStderr();
        return;
    }
    // If the file cannot be opened the sink throws before the assignment, so the previous logger
    // stays. The `false` appends rather than truncates.
    s.logger = std::make_shared<spdlog::logger>("starlap",
                                                std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
    s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    s.logger->set_level(spdlog::level::debug);
    // Flushes after each printed line, so the file is current even after a crash.
    s.logger->flush_on(spdlog::level::debug);
}

std::vector<LogLine> Log::Since(std::int64_t since) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    for (const auto& l : s.history) {
        if (l.number > since) out.push_back(l);
    }
    return out;
}

std::int64_t Log::LastNumber() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.next - 1;
}

bool Log::Contains(std::string_view fragment) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.history) {
        if (l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::ClearHistory() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // `next` is left alone, so a number taken from LastNumber before clearing still works with
    // Since.
    s.history.clear();
}

}  // namespace engine
