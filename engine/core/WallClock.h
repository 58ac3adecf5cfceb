// The local wall clock, behind one injectable source. The game reads local time only here.
// A fake clock starts at a given local date and time and advances with the game's unscaled time,
// so daily-reward and install-day logic can be tested; a test can also jump it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
public:
    // Seconds since 1970-01-01 00:00 UTC.
    static std::int64_t NowUtcSeconds();
    static std::int64_t NowUtcMillis();
    // Safe from any thread: the fake clock follows the time the runtime publishes each frame.
    // Local seconds since 1970-01-01 00:00 local time: UTC plus the zone offset in force now.
    static std::int64_t NowLocalSeconds();

    // Fakes the clock: from `utcSeconds` (ParseLocal turns a local "YYYY-MM-DD HH:MM:SS" into
    // them) it advances with the runtime's unscaled time.
    static void Fake(std::int64_t utcSeconds);
    static void UseSystem();
    static bool IsFake();

    // Parses "YYYY-MM-DD HH:MM:SS" as local time; nothing on a malformed or impossible date.
    static std::optional<std::int64_t> ParseLocal(std::string_view text);
    // The times the game can keep: its stored clocks are whole seconds in a 32-bit int from
    // 1970-01-01 00:00 UTC, so 2038-01-19 03:14:07 UTC is the last.
    static constexpr std::int64_t kEarliestUtc = 0;
    static constexpr std::int64_t kLatestUtc = 2147483647;
    // ParseLocal for a time to fake the clock with: also refuses times outside the range above.
    // On failure `error` says what is wanted.
    static std::optional<std::int64_t> ParseFakeTime(std::string_view text, std::string& error);
    static std::string FormatLocal(std::int64_t utcSeconds);
    static std::int64_t LocalOffsetAt(std::int64_t utcSeconds);
};

}  // namespace engine
