// What a level author needs to know about one level: the problems of its file (unreadable, an
// unknown field, a wrong value, coins placed against `cointAmount`), of its layout (no start or
// finish line on the road, a finish the route does not reach, a coin no car can reach), of its
// record in config/levels.json (missing, star limits out of order) and of its reference replay
// (missing, of another car than the record's referenceCar, not a finish, or not going through a
// split point). Running the replay and probing the start (StartProbe.h) are left to the caller:
// they drive cars.
//
// Levels are found as an asset tree lays them out: ROOT/levels/levelN.json, its record at entry
// N-1 of ROOT/config/levels.json, its reference run in ROOT/replays/levelN.replay.
#pragma once

#include "game/gameplay/LevelFile.h"
#include "game/gameplay/RunSplits.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace starlap {

// How far from the road a coin may sit and still be picked up by a car that stays on it (or
// leaves it on a jump).
struct CoinReach {
    static constexpr float kBeyondEdge = 1.0f;  // m past the road's edge (the pickup's radius)
    static constexpr float kBelow = 2.0f;       // m under the road
    static constexpr float kAbove = 6.0f;       // m over it (a jump's height)
};

struct LevelReport {
    std::filesystem::path file;
    int number = 0;                  // 1 for level2.json: the number on the map
    std::string title;
    int coins = 0;
    std::string coinKey;             // the spelling of the coin count the file used
    std::optional<float> time3Star, time2Star;
    int referenceCar = 0;                // the car whose run sets the star limits (the record's referenceCar)
    std::optional<float> referenceTime;  // the reference run's recorded finish time
    std::filesystem::path replayFile;    // where its reference run is (it may not exist)
    std::optional<LevelFile> level;      // the file as read, when it has no problems of its own
    std::vector<SplitGate> splits;       // its split points, once the file reads
    std::vector<std::string> problems;
};

// The shipped levels in number order: ROOT/levels/level2.json, level3.json... up to the first gap.
std::vector<std::filesystem::path> ShippedLevelFiles(const std::filesystem::path& root);

// Checks one level file. Needs a running engine::Runtime (the coin rows are laid out as objects).
LevelReport CheckLevel(const std::filesystem::path& file, const std::string& gameVersion);

}  // namespace starlap
