/*
 * Turns a finished run's clock and coins into stars, gold and saved progress. Times are compared
 * as whole microseconds, so float noise cannot decide a star. Score ties it together: it rates the
 * run, updates the player's per-level lists, then works out the gold and credits it.
 */
#include "game/gameplay/RunScore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <string_view>

namespace starlap {

namespace {

constexpr std::string_view kStarRows[] = {"", "★", "★★", "★★★"};

// A limit read to the millisecond, in microseconds: 25.5f is 25 500 000, and 23.3f (which a
// float holds as 23.2999992) is 23 300 000.
long long LimitMicros(float seconds) { return std::llround(static_cast<double>(seconds) * 1000.0) * 1000; }

}  // namespace

// The step is rounded to whole microseconds before multiplying, so its float error does not grow
// with the run: 0.02f gives 20 000, and 1275 steps give exactly 25 500 000.
long long RunClock::Micros() const {
    return static_cast<long long>(steps) * std::llround(static_cast<double>(stepSeconds) * 1e6);
}

float RunClock::Seconds() const { return static_cast<float>(static_cast<double>(Micros()) / 1e6); }

// Limits are inclusive: a run of exactly 25.5 s against a 25.5 s limit earns the star.
int RunScore::Stars(const RunClock& clock, const LevelData& limits) {
    const long long t = clock.Micros();
    if (t <= LimitMicros(limits.time3Star)) return 3;
    if (t <= LimitMicros(limits.time2Star)) return 2;
    return 1;
}

std::string RunScore::ToNextStarText(const RunClock& clock, const LevelData& limits) {
    const int stars = Stars(clock, limits);
    if (stars == 3) return {};
    const long long limit = LimitMicros(stars == 2 ? limits.time3Star : limits.time2Star);
    // Rounded up to the next hundredth, so a miss never shows as 0.00: 12 345 microseconds over
    // the limit reads 0.02 s.
    const long long hundredths = std::max((clock.Micros() - limit + 9'999) / 10'000, 1LL);
    return fmt::format("{}.{:02} s from {}", hundredths / 100, hundredths % 100, kStarRows[stars + 1]);
}

int RunScore::FirstThreeStarBonus(const LevelData* limits) {
    return limits && limits->bonus > 0 ? limits->bonus : RunGold::kFirstThreeStars;
}

// The first-completion bonus needs three stars on that very run; a level first finished with fewer
// pays the replay amount for three stars later.
int RunScore::Gold(int stars, bool firstCompletion, int coins, const LevelData* limits) {
    int bonus = RunGold::kOneStar;
    if (stars == 3) bonus = firstCompletion ? FirstThreeStarBonus(limits) : RunGold::kReplayThreeStars;
    if (stars == 2) bonus = RunGold::kTwoStars;
    return bonus + std::max(coins, 0) * RunGold::kPerCoin;
}

// Summed in 64 bits and clamped, so the balance stops at the int maximum instead of wrapping and
// never drops below zero.
void RunScore::Credit(PlayerData& p, long long gold) {
    const long long sum = static_cast<long long>(p.gold) + gold;
    p.gold = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

RunAward RunScore::Score(PlayerData& p, int level, const RunClock& clock, int coins, const LevelData* limits) {
    RunAward a;
    if (!limits) engine::Log::Error("No level record for level {}; the run counts as one star", static_cast<long long>(level) + 1);
    a.stars = limits ? Stars(clock, *limits) : 1;
    const float t = clock.Seconds();
    const auto slot = static_cast<std::size_t>(std::max(level, 0));
    // Both lists must hold exactly `level` entries, so that the push_back below lands at this
    // level's own index.
    a.firstCompletion = level == p.maxLevel && slot == p.yourTime.size() && slot == p.levelStars.size();
    const bool replay = level >= 0 && level < p.maxLevel && slot < p.yourTime.size() && slot < p.levelStars.size();
    if (a.firstCompletion) {
        p.levelStars.push_back(a.stars);
        p.yourTime.push_back(t);
        p.maxLevel += 1;
        a.recorded = true;
    } else if (replay) {
        p.levelStars[slot] = a.stars;
        if (t < p.yourTime[slot]) p.yourTime[slot] = t;  // a tie keeps the old time
        a.recorded = true;
    } else {
        engine::Log::Info("level {} is past the first level not yet completed ({}): the run records no stars, time or progress",
                          static_cast<long long>(level) + 1, static_cast<long long>(p.maxLevel) + 1);
    }
    // Read after the update above, so on a replay it is the better of the old time and this one.
    a.bestTime = replay ? p.yourTime[slot] : t;
    // Gold is paid even when the run recorded nothing.
    a.gold = Gold(a.stars, a.firstCompletion, coins, limits);
    Credit(p, a.gold);
    return a;
}

}  // namespace starlap
