// The calendar's rules over time, and the countdown text.
#include "game/core/PlayerData.h"
#include "game/garage/DailyCalendar.h"

#include <gtest/gtest.h>

#include <climits>

using namespace starlap;

namespace {

// Builds a player record as it stood a given number of seconds after a claim, runs
// DailyCalendar::Step on it at a fixed moment, and compares the day and its two flags with the
// expected row. No scene or running clock takes part, so the ages in the table decide the results.
// The countdown text is checked apart from any record.
constexpr int kNow = 100'000'000;
constexpr int kNever = INT_MIN;

struct Before {
    int day;
    bool claimed, tripled;
    int sinceClaim;  // kNever: never claimed
};
struct After {
    int day;
    bool claimed, tripled;
};

PlayerData Record(const Before& b) {
    PlayerData p;
    p.dayEarnDailyReward = b.day;
    p.getRewardToday = b.claimed;
    p.x3RewardToday = b.tripled;
    // Without a claim the record holds 0, which Step must not take for a claim long ago. Testing
    // for kNever first also avoids kNow - INT_MIN, which would overflow.
    p.timeGetReward = b.sinceClaim == kNever ? 0 : kNow - b.sinceClaim;
    return p;
}

TEST(DailyCalendarTest, TheMenusStepMovesAtMostOneDayPerClaim) {
    struct Row {
        const char* what;
        Before before;
        After after;
    };
    // The limits lie at 86400 s and 172800 s: day 2 stays at 86399, becomes day 3 at 86400, and
    // from 172800 on the calendar restarts at day 0.
    const Row rows[] = {
        {"claimed less than a day ago", {2, true, true, 86399}, {2, true, true}},
        {"claimed a day ago", {2, true, true, 86400}, {3, false, false}},
        {"claimed just under two days ago", {2, true, false, 172799}, {3, false, false}},
        {"day 4 claimed a day ago", {4, true, false, 90000}, {0, false, false}},
        {"claimed two days ago", {3, true, true, 172800}, {0, false, false}},
        // Once moved on, the day waits for its claim: opening the menu again changes nothing.
        {"moved on, not claimed yet", {3, false, false, 90000}, {3, false, false}},
        {"moved on and tripled, not claimed", {3, false, true, 90000}, {3, false, true}},
        {"moved on, unclaimed for two days", {3, false, true, 180000}, {0, false, false}},
        {"before the first claim", {0, false, false, kNever}, {0, false, false}},
        {"tripled before the first claim", {0, false, true, kNever}, {0, false, true}},
        {"a stray day before the first claim", {3, false, false, kNever}, {0, false, false}},
        {"the clock set back before the claim", {1, true, false, -5000}, {1, true, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PlayerData p = Record(r.before);
        DailyCalendar::Step(p, kNow);
        EXPECT_EQ(p.dayEarnDailyReward, r.after.day);
        EXPECT_EQ(p.getRewardToday, r.after.claimed);
        EXPECT_EQ(p.x3RewardToday, r.after.tripled);
        // A second opening in the same moment never moves it further.
        PlayerData again = p;
        // In the second row the age is still 86400 s, but the claimed flag is now false, so day 3
        // stays.
        DailyCalendar::Step(again, kNow);
        EXPECT_EQ(again.dayEarnDailyReward, p.dayEarnDailyReward);
        EXPECT_EQ(again.x3RewardToday, p.x3RewardToday);
    }
}

TEST(DailyCalendarTest, CountdownTextIsHoursMinutesSeconds) {
    struct Row {
        int seconds;
        const char* text;
    };
    // 3724 s is 1 * 3600 + 2 * 60 + 4. Hours do not wrap at 24, and a negative time reads as zero.
    for (Row r : {Row{3724, "01:02:04"}, {0, "00:00:00"}, {86399, "23:59:59"}, {59, "00:00:59"}, {360000, "100:00:00"},
                  {-5, "00:00:00"}}) {
        EXPECT_EQ(FormatCountdown(r.seconds), r.text) << r.seconds;
    }
}

}  // namespace
