// How a level is named in each place that knows it. The player record counts levels from 0; the
// level table holds a placeholder in entry 0, so level n's record is entry n + 1; the files begin
// at level2.json, so level n is the file and asset number n + 2; the map and the HUD show n + 1.
// Every place that turns one into another goes through here.
#pragma once

#include "game/core/LevelData.h"

#include <optional>
#include <string>
#include <vector>

namespace starlap {

struct LevelIndex {
    static constexpr int kRecordOffset = 1;  // entry 0 of the level table is a placeholder
    static constexpr int kFileOffset = 2;    // the first level is level2.json

    // "level/level2" for level 0: the resource path the level manager builds.
    static std::string AssetPath(int level);
    // "level2" for level 0: the name of the level's file, and of its replays.
    static std::string FileStem(int level);
    // The zero-based level of the file number N (level2.json -> 0); nothing below the first.
    static std::optional<int> FromFileNumber(long long number);
    // 1 for level 0: the number the player reads.
    static long long Shown(int level) { return static_cast<long long>(level) + 1; }

    // The record of `level` in the level table; null when the table has no such entry.
    static const LevelData* Record(const std::vector<LevelData>& table, int level);
    // Levels that can be played: the table's entries after its placeholder.
    static int Count(const std::vector<LevelData>& table);
};

}  // namespace starlap
