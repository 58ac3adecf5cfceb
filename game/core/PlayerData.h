// The player's whole progress and settings: one plain record, stored as compact JSON whose keys
// are the field names in declaration order. Fields are public; the game changes them in place.
#pragma once

#include "engine/core/Json.h"
#include "game/core/ColorStatus.h"

#include <optional>
#include <string>
#include <vector>

namespace starlap {

struct PlayerData {
    static constexpr int kCarCount = 5;
    static constexpr int kDefaultCarColor = 6;
    static constexpr int kQualityLevels = 3;     // quality 0..2
    static constexpr int kDailyRewardDays = 5;   // dayEarnDailyReward 0..4
    static constexpr int kMaxStars = 3;
    // steeringControll: 0..3 pick an on-screen layout, 20 and up steer by tilt; nothing else is a scheme.
    static constexpr int kOnScreenSchemes = 4;
    static constexpr int kTiltSchemeFrom = 20;
    // Without a level table (tools, tests) level indices are still bounded by this.
    static constexpr int kLevelCountUnknown = -1;
    static constexpr int kLevelBoundWithoutTable = 1000;

    bool isNew = true;
    bool isMusic = true;
    bool isSound = true;
    bool isVibrate = true;
    bool isNoAds = false;
    int starRate = -1;
    float volume = 1.0f;
    int gold = 0;
    int cup = 0;
    int level = 0;      // zero-based index of the level the next game loads
    int maxLevel = 0;   // highest unlocked level == levels completed
    int idSkin = 0;     // car being driven, 0..4
    std::vector<int> colorCar = std::vector<int>(kCarCount, kDefaultCarColor);
    std::vector<bool> carStatus = {true, false, false, false, false};
    int quality = 1;  // MEDIUM, the graphics level that holds 60 fps on a two-core machine
    int steeringControll = 0;  // 0..3 on-screen layouts, 20 or more tilt steering
    std::vector<ColorStatus> carColorStatus = std::vector<ColorStatus>(kCarCount);
    int adsWatchedToBuyCar = 0;
    int dayEarnDailyReward = 0;
    bool x3RewardToday = false;
    bool getRewardToday = false;
    int timeGetReward = 0;
    std::vector<float> yourTime;   // best time per completed level
    std::vector<int> levelStars;   // stars per completed level
    std::string timeInstall;
    int timeLastOpen = 0;
    int timeInstallforFirebase = 0;
    int daysPlayed = 0;
    int sessionCount = 0;
    int playTime = 0;
    int playTime_Session = 0;
    int dieCount_levelCur = 0;
    int firstDayLevelPlayed = 0;

    bool operator==(const PlayerData&) const = default;

    engine::Json ToJson() const;
    std::string ToJsonText() const;
    // Fields missing from the text keep their new-record values; unknown keys are ignored;
    // lists take the length found. Integral floats read as ints and 0/1 as false/true; a value
    // that still cannot be used keeps the field's default (a list entry the entry's default) and
    // is described in `problems`. A text that holds a key the record does not know while it
    // lacks one it does (one flipped byte turns "gold" into "2old") is described there too: its
    // value was not lost by an older writer but damaged. Returns nothing when the text is not a
    // JSON object; `error` then says why.
    static std::optional<PlayerData> FromJsonText(const std::string& text, std::vector<std::string>* problems = nullptr,
                                                  std::string* error = nullptr);

    // Mends what other code indexes without checking: one entry per car, twelve colour flags
    // (longer lists are cut to them, as are best times and stars beyond the level table),
    // indices within what the game has (`levelCount` levels in the level table, five cars,
    // twelve colours, three quality levels, five reward days, a control scheme), no negative
    // gold, counts or colour flags, and a time and a star count for every completed level.
    // Counts read from the record never size memory beyond those bounds. Returns one
    // description per mend, empty when the record was sound.
    std::vector<std::string> RestoreInvariants(int levelCount = kLevelCountUnknown);

    static bool IsControlScheme(int scheme) {
        return (scheme >= 0 && scheme < kOnScreenSchemes) || scheme >= kTiltSchemeFrom;
    }
};

}  // namespace starlap
