// The fake wall clock: local-time parsing in the process's zone and advancing with the game.
#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {
struct ZoneGuard {
    explicit ZoneGuard(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard() {
        unsetenv("TZ");
        tzset();
        WallClock::UseSystem();
    }
};
}  // namespace

TEST(WallClockTest, FakeLocalTimeHonoursTheZoneAndAdvancesWithUnscaledTime) {
    ZoneGuard tz("Asia/Ho_Chi_Minh");  // UTC+7 all year
    Runtime rt;
    auto utc = WallClock::ParseLocal("2026-03-01 23:59:30");
    ASSERT_TRUE(utc);
    EXPECT_EQ(*utc % 86400, (16 * 3600 + 59 * 60 + 30));
    WallClock::Fake(*utc);
    EXPECT_EQ(WallClock::NowLocalSeconds() - WallClock::NowUtcSeconds(), 7 * 3600);
    const auto day = WallClock::NowLocalSeconds() / 86400;
    Time::SetTimeScale(0.0f);  // the wall clock is not game time: pausing does not stop it
    rt.RunFor(31.0, 0.5f);
    EXPECT_EQ(WallClock::NowLocalSeconds() / 86400, day + 1) << "local midnight passed";
    EXPECT_EQ(WallClock::FormatLocal(WallClock::NowUtcSeconds()), "2026-03-02 00:00:01");
}

TEST(WallClockTest, MalformedOrImpossibleDatesAreRejected) {
    for (const char* bad : {"", "2026-13-01 00:00:00", "2026-02-30 10:00:00", "2026-01-01", "2026-01-01 10:00:00x",
                            "yesterday"}) {
        EXPECT_FALSE(WallClock::ParseLocal(bad)) << bad;
    }
}
