/*
 * Supplies UTC and local time from either the system clock or a fake one, and converts between UTC
 * seconds and local date text. All current-time queries go through the millisecond reader, which
 * picks the source. The fake clock's state is one process-wide record, read and changed only under
 * its mutex.
 */
#include "engine/core/WallClock.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
struct FakeState {
    std::mutex mutex;
    bool active = false;
    std::int64_t utcAtStart = 0;
    double unscaledAtStart = 0.0;
};
FakeState& FakeClock() {
    static FakeState s;
    return s;
}
double RuntimeSeconds() { return Runtime::PublishedUnscaledTime(); }
}  // namespace

std::int64_t WallClock::NowUtcMillis() {
    auto& f = FakeClock();
    std::lock_guard lock(f.mutex);
    // Faked at 100 s when the runtime stood at 5.0, a reading at 7.5 gives 100000 + 2500 = 102500
    // ms.
    if (f.active) return f.utcAtStart * 1000 + static_cast<std::int64_t>((RuntimeSeconds() - f.unscaledAtStart) * 1000.0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::NowUtcSeconds() {
    const std::int64_t ms = NowUtcMillis();
    // Rounds down for negative times too, where plain division would round towards zero: -1 ms
    // gives -1 and -1001 ms gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t WallClock::LocalOffsetAt(std::int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

std::int64_t WallClock::NowLocalSeconds() {
    // Read once, so the offset belongs to the same instant it is added to.
    std::int64_t utc = NowUtcSeconds();
    return utc + LocalOffsetAt(utc);
}

void WallClock::Fake(std::int64_t utcSeconds) {
    auto& f = FakeClock();
    std::lock_guard lock(f.mutex);
    f.active = true;
    f.utcAtStart = utcSeconds;
    // Stored as the zero point, so only runtime time that passes from here on moves the fake
    // clock.
    f.unscaledAtStart = RuntimeSeconds();
}

void WallClock::UseSystem() {
    auto& f = FakeClock();
    std::lock_guard lock(f.mutex);
    f.active = false;
}

bool WallClock::IsFake() {
    auto& f = FakeClock();
    std::lock_guard lock(f.mutex);
    return f.active;
}

std::optional<std::int64_t> WallClock::ParseLocal(std::string_view text) {
    int y, mo, d, h, mi, s;
    char tail;
    std::string str(text);
    // The final %c catches trailing text: it would make the count 7, so exactly 6 means nothing
    // follows the seconds.
    if (std::sscanf(str.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Negative lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime rolls impossible days over, turning February 30 into March 2, so a changed day or
    // month exposes them.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1) return std::nullopt;  // e.g. 2026-02-30
    return static_cast<std::int64_t>(t);
}

std::optional<std::int64_t> WallClock::ParseFakeTime(std::string_view text, std::string& error) {
    auto utc = ParseLocal(text);
    if (!utc) {
        error = "wants a local time \"YYYY-MM-DD HH:MM:SS\", got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    // Both limits are themselves accepted.
    if (*utc < kEarliestUtc || *utc > kLatestUtc) {
        error = "wants a time from " + FormatLocal(kEarliestUtc) + " to " + FormatLocal(kLatestUtc) +
                " (what the game's clocks can keep), got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return utc;
}

std::string WallClock::FormatLocal(std::int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace engine
