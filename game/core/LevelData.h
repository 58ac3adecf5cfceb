// One level's reference record: shown on the level select and used for the star rating.
#pragma once

#include "engine/core/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace starlap {

struct LevelData {
    float bestTime = 0.0f;
    int coin = 0;
    int bonus = 0;
    int success = 0;
    float time3Star = 0.0f;  // a finish at or under this earns three stars
    float time2Star = 0.0f;  // otherwise at or under this earns two, else one

    // Reads the level table: a JSON array of records; entry 0 is a placeholder nobody reads.
    // Malformed records are reported in `error` and the table is empty.
    static std::vector<LevelData> ParseTable(const std::string& text, std::string& error);
};

}  // namespace starlap
