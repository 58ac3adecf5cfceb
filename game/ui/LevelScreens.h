// What the screens of a level share: the level label, the level's record of star limits, the
// count of playable levels, and the way to the settings screen. The star rule itself is
// `RunScore`'s.
#pragma once

#include "game/core/LevelData.h"

#include <string>
#include <string_view>

namespace starlap {

// Star rows by count: kStars[3] is "★★★".
inline constexpr std::string_view kStars[] = {"", "★", "★★", "★★★"};

// "关卡" followed by the displayed number, level + 1 (level 0 shows 关卡1).
std::string LevelLabel(int level);
// The record of zero-based `level` (entry level + 1 of the game manager's table); null when the
// table has no such entry.
const LevelData* LevelRecord(int level);
// Levels that can be played: the table's entries after its placeholder.
int LevelCount();

// Opens the settings screen over the current one when the game has it; logs otherwise.
// Returns whether it opened.
bool OpenSettingsScreen();

}  // namespace starlap
