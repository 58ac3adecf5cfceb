// The score of a finished run, in one place: the star rule every reader uses (the victory
// screen, the HUD's limit line, the bot's report, the level checker), the gold a run pays, and
// what a finish writes into the player record (stars, best time, progress, gold).
//
// The run clock counts physics steps: a run's time is its step count times the step length,
// compared with the level's limits in whole microseconds (the limits to the millisecond), so a
// run of exactly a limit earns that limit's stars and no float sum can drift across it.
#pragma once

#include "game/core/LevelData.h"
#include "game/core/PlayerData.h"

#include <string>

namespace starlap {

// The gold of a finished run, before any tripling. A first three-star completion pays the
// level's own bonus, its record's `bonus` (later levels pay more); kFirstThreeStars is what it
// pays when the record gives none.
struct RunGold {
    static constexpr int kPerCoin = 50;
    static constexpr int kFirstThreeStars = 500;
    static constexpr int kReplayThreeStars = 200;
    static constexpr int kTwoStars = 100;
    static constexpr int kOneStar = 50;
    static constexpr int kRewardFactor = 3;  // a rewarded ad triples the run's gold, once
};

// One run as its clock counted it.
struct RunClock {
    int steps = 0;               // physics steps between the start line and the end
    float stepSeconds = 0.02f;   // the fixed step length

    long long Micros() const;
    // What the HUD and the result show.
    float Seconds() const;
};

// What a finish earned and did to the record.
struct RunAward {
    int stars = 1;
    bool firstCompletion = false;  // the level was the first not yet completed
    bool recorded = false;         // stars, time and progress went into the record
    int gold = 0;                  // credited at the finish line: star bonus and coins
    float bestTime = 0.0f;         // the level's best time after this run
};

class RunScore {
public:
    // 3 at or under time3Star, 2 at or under time2Star, else 1: both limits count as made.
    static int Stars(const RunClock& clock, const LevelData& limits);
    // How far a run was from the next star, "0.42 s from ★★★", rounded up to the hundredth so a
    // near miss never reads 0.00; empty for a three-star run.
    static std::string ToNextStarText(const RunClock& clock, const LevelData& limits);
    // The gold of a run before any tripling (`limits`: the level's record, for its bonus).
    static int Gold(int stars, bool firstCompletion, int coins, const LevelData* limits);
    // What a first three-star completion of the level pays before its coins: the map's bonus.
    static int FirstThreeStarBonus(const LevelData* limits);

    // Scores a finish of zero-based `level` with `coins` picked up into the record: the stars
    // and the best time of a replay (a worse run replaces the stars, never the time), a first
    // completion's stars, time and one more unlocked level, and the run's gold. A level past the
    // first one not yet completed (started straight from the command line) records no stars,
    // time or progress, since the record keeps them for completed levels in order; it pays the
    // gold of a replay. `limits` null: one star.
    static RunAward Score(PlayerData& p, int level, const RunClock& clock, int coins, const LevelData* limits);
    // The extra a rewarded ad adds to an award's gold (it triples it).
    static int RewardExtra(const RunAward& award) { return award.gold * (RunGold::kRewardFactor - 1); }
    // Adds gold without running past what the record can hold.
    static void Credit(PlayerData& p, long long gold);
};

}  // namespace starlap
