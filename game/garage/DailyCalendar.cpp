/*
 * Moves the reward record to its next day according to the time since the last claim, and counts
 * the seconds left down as text on a label.
 */
#include "game/garage/DailyCalendar.h"

#include "game/core/PlayerData.h"
#include "game/core/Yielders.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace starlap {

bool DailyCalendar::Step(PlayerData& p, int now) {
    const long long gap = static_cast<long long>(now) - p.timeGetReward;
    if (gap < kWait) return false;
    // With the claim at 0, a call at 90000 takes a claimed day 4 to (4 + 1) % 5 = 0, while a call
    // at 200000 goes to day 0 from whatever day was claimed.
    if (gap < kStartOver) {
        if (!p.getRewardToday) return false;  // today's day is still waiting for its claim
        p.dayEarnDailyReward = (p.dayEarnDailyReward + 1) % kDays;
    } else {
        // Missed a day (or never claimed): back to the first day, once.
        if (!p.getRewardToday && p.dayEarnDailyReward == 0) return false;
        p.dayEarnDailyReward = 0;
    }
    // With the flag cleared, a repeat call at the same `now` returns false.
    p.getRewardToday = false;
    p.x3RewardToday = false;
    return true;
}

int DailyCalendar::Remaining(const PlayerData& p, int now) {
    const long long left = static_cast<long long>(p.timeGetReward) + kWait - now;
    return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

std::string FormatCountdown(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

engine::Routine CountdownRoutine(engine::Ref<engine::Text> label, int seconds) {
    for (int v = seconds - 1; v >= 0; --v) {
        // Tested on each pass, because the label can go away during a wait.
        if (label) label->SetText(FormatCountdown(v));
        co_await Cache::GetWFS(1.0f);
    }
}

}  // namespace starlap
