// How much one level may hold in all. Each piece and each row has its own bound, but a file of a
// few hundred bytes can still add them up to gigabytes (one path row of ten million coins, two
// hundred pieces of 5 km each); the budget bounds the sums, counted from the file as it is read
// and checked before anything is built, so what a level can cost the game's start and memory is
// known in advance (bench_level_start builds the largest level it allows).
//
// Each limit lies well above the largest shipped level (shown beside it): room for a modder's
// long level, none for one that would take the machine with it.
#pragma once

namespace starlap {

class DataReader;
struct LevelFile;

struct LevelBudget {
    static constexpr double kRoadMetres = 10'000.0;  // the track's length, every piece summed (507 m shipped)
    static constexpr int kPieces = 500;              // track pieces (21)
    static constexpr int kCoins = 1'000;             // coins of the rows and of the coin path rows (31)
    static constexpr int kProps = 1'000;             // decorations, the cones of path rows included (26)
    static constexpr int kHazardParts = 10'000;      // spikes, plates, pool rims and ripples, triggers (232)
    static constexpr int kRailPosts = 8'000;         // rail boxes and bridge posts (330)
    static constexpr int kAnchors = 1'000;           // anchors of the path rows (11)
    static constexpr int kColliders = 10'000;        // road, rails, coins, hazards, lines, kill volume (367)
    static constexpr float kWidestRoad = 60.0f;      // m, of the level and of each piece (16 m)
    // Split points a level names (none shipped: each splits at its quarters, 3): the HUD shows
    // one at a time, but the victory screen lists them all beside the finish.
    static constexpr int kSplits = 7;

    // How the builder lays rails and hazards, counted here as it builds them.
    static constexpr int kRailSamples = 3;           // a rail box spans this many track samples
    static constexpr float kBridgePostEvery = 4.0f;  // m between a bridge's posts, on each side
    static constexpr float kSpikeEvery = 0.7f;       // m between spikes, along and across
    static constexpr float kPoolStripe = 0.6f;       // m, the stripes of a pool's rim
};

// What a level adds up to. Counted in doubles: the file's own numbers may be anything up to a
// float's range, and no sum may overflow on the way to being refused.
struct LevelTotals {
    double roadMetres = 0.0;
    double pieces = 0.0;
    double coins = 0.0;
    double props = 0.0;
    double hazardParts = 0.0;
    double railPosts = 0.0;
    double anchors = 0.0;
    double colliders = 0.0;

    static LevelTotals Of(const LevelFile& level);
};

// False, with the problem reported at `key`, when the list there has more entries than `limit`
// (each entry builds at least one of `what`): so long a list is not even read.
bool ListWithin(DataReader& r, const char* key, int limit, const char* what);

// Reports every total of `level` over its limit to `r` (at the field it comes from), naming the
// total and the limit. True when the level is within the budget.
bool CheckBudget(DataReader& r, const LevelFile& level);

}  // namespace starlap
