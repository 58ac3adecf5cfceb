// The five-day daily-reward calendar over time, and the countdown text both garage screens show.
//
// A claim starts a 24-hour wait on the reward clock. When the main menu or the calendar opens a
// day or more after the claim, the next day becomes claimable; two days or more after it, the
// calendar is back at day 0. It moves at most one day per claim: opening either screen again
// without claiming leaves it where it is (otherwise reopening would walk to any day, and clear a
// tripled reward that was not yet claimed).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

#include <string>

namespace starlap {

struct PlayerData;

struct DailyCalendar {
    static constexpr int kDays = 5;
    static constexpr int kWait = 86400;        // s from a claim to the next claimable day
    static constexpr int kStartOver = 172800;  // s from a claim after which the calendar restarts

    // The step of the main menu and of the calendar when they open, at reward-clock time `now`.
    // True when it changed the record.
    static bool Step(PlayerData& p, int now);
    // Seconds until the next day can be claimed (0 or less: already due).
    static int Remaining(const PlayerData& p, int now);
};

// "HH:MM:SS" of `seconds` (each part at least two digits; hours may run past 99).
std::string FormatCountdown(int seconds);

// The countdown both garage screens run on their label, given T seconds left: T-1, T-2, ... 0,
// one value a second (the first at once), then one more second. Started on the screen, it stops
// when the screen closes and stands still while the game is paused.
engine::Routine CountdownRoutine(engine::Ref<engine::Text> label, int seconds);

}  // namespace starlap
