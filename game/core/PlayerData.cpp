/*
 * Converts the player's record to and from JSON text and mends the lists of a loaded one. ToJson
 * parses the output of ToJsonText, so the two share a single list of fields. Reading starts from a
 * new record and overwrites what it finds, which lets a save without the newer fields load. A
 * field added to the record must go into both ToJsonText and FromJsonText under the same key, or
 * it is lost between runs. FromJsonText does not call RestoreInvariants, so the list lengths can
 * be relied on only after the caller has done so.
 */
#include "game/core/PlayerData.h"

#include "engine/core/JsonWriter.h"

#include <algorithm>

namespace starlap {

using engine::Json;
namespace json = engine::json;

namespace {
// A completed level whose best time was lost gets a slow time, so any real finish improves it.
constexpr float kUnknownBestTime = 999.0f;

// Builds the list aside and replaces `out` only at the end, so a missing or non-array key leaves
// the new record's list in place. An entry whose colours cannot be read is kept with none, so the
// cars after it keep their index; RestoreInvariants later fills it with zeros.
void ReadColorStatus(const nlohmann::json& obj, std::vector<ColorStatus>& out) {
    auto it = obj.find("carColorStatus");
    if (it == obj.end() || !it->is_array()) return;
    std::vector<ColorStatus> list;
    for (const auto& entry : *it) {
        ColorStatus cs;
        if (!json::Read(entry, "colors", cs.colors)) cs.colors.clear();
        list.push_back(std::move(cs));
    }
    out = std::move(list);
}

// Only grows the list, so no stored value is lost, and returns true only if it added something. A
// list of three padded to five keeps its three values and gains two copies of `fill`.
template <class T>
bool PadTo(std::vector<T>& v, std::size_t n, const T& fill) {
    if (v.size() >= n) return false;
    v.resize(n, fill);
    return true;
}
}  // namespace

// The parse result is used without a check, which relies on ToJsonText writing valid JSON.
Json PlayerData::ToJson() const { return *json::Parse(ToJsonText()); }

std::string PlayerData::ToJsonText() const {
    engine::JsonWriter w;
    w.BeginObject();
    w.Field("isNew", isNew).Field("isMusic", isMusic).Field("isSound", isSound).Field("isVibrate", isVibrate);
    w.Field("isNoAds", isNoAds).Field("starRate", starRate).Field("volume", volume).Field("gold", gold);
    w.Field("cup", cup).Field("level", level).Field("maxLevel", maxLevel).Field("idSkin", idSkin);
    w.Field("colorCar", colorCar).Field("carStatus", carStatus).Field("quality", quality);
    w.Field("steeringControll", steeringControll);
    w.Key("carColorStatus").BeginArray();
    for (const auto& cs : carColorStatus) w.BeginObject().Field("colors", cs.colors).EndObject();
    w.EndArray();
    w.Field("adsWatchedToBuyCar", adsWatchedToBuyCar).Field("dayEarnDailyReward", dayEarnDailyReward);
    w.Field("x3RewardToday", x3RewardToday).Field("getRewardToday", getRewardToday);
    w.Field("timeGetReward", timeGetReward).Field("yourTime", yourTime).Field("levelStars", levelStars);
    w.Field("timeInstall", timeInstall).Field("timeLastOpen", timeLastOpen);
    w.Field("timeInstallforFirebase", timeInstallforFirebase).Field("daysPlayed", daysPlayed);
    w.Field("sessionCount", sessionCount).Field("playTime", playTime).Field("playTime_Session", playTime_Session);
    w.Field("dieCount_levelCur", dieCount_levelCur).Field("firstDayLevelPlayed", firstDayLevelPlayed);
    w.EndObject();
    return w.Take();
}

std::optional<PlayerData> PlayerData::FromJsonText(const std::string& text) {
    // A plain (unordered) document parses faster; order only matters when writing.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // The parser was told not to throw, so broken text arrives here as a discarded value.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    PlayerData d;
    json::Read(j, "isNew", d.isNew);
    json::Read(j, "isMusic", d.isMusic);
    json::Read(j, "isSound", d.isSound);
    json::Read(j, "isVibrate", d.isVibrate);
    json::Read(j, "isNoAds", d.isNoAds);
    json::Read(j, "starRate", d.starRate);
    json::Read(j, "volume", d.volume);
    json::Read(j, "gold", d.gold);
    json::Read(j, "cup", d.cup);
    json::Read(j, "level", d.level);
    json::Read(j, "maxLevel", d.maxLevel);
    json::Read(j, "idSkin", d.idSkin);
    json::Read(j, "colorCar", d.colorCar);
    json::Read(j, "carStatus", d.carStatus);
    json::Read(j, "quality", d.quality);
    json::Read(j, "steeringControll", d.steeringControll);
    ReadColorStatus(j, d.carColorStatus);
    json::Read(j, "adsWatchedToBuyCar", d.adsWatchedToBuyCar);
    json::Read(j, "dayEarnDailyReward", d.dayEarnDailyReward);
    json::Read(j, "x3RewardToday", d.x3RewardToday);
    json::Read(j, "getRewardToday", d.getRewardToday);
    json::Read(j, "timeGetReward", d.timeGetReward);
    json::Read(j, "yourTime", d.yourTime);
    json::Read(j, "levelStars", d.levelStars);
    json::Read(j, "timeInstall", d.timeInstall);
    json::Read(j, "timeLastOpen", d.timeLastOpen);
    json::Read(j, "timeInstallforFirebase", d.timeInstallforFirebase);
    json::Read(j, "daysPlayed", d.daysPlayed);
    json::Read(j, "sessionCount", d.sessionCount);
    json::Read(j, "playTime", d.playTime);
    json::Read(j, "playTime_Session", d.playTime_Session);
    json::Read(j, "dieCount_levelCur", d.dieCount_levelCur);
    json::Read(j, "firstDayLevelPlayed", d.firstDayLevelPlayed);
    return d;
}

std::string PlayerData::RestoreInvariants() {
    std::string mended;
    // Joins the names of the mended lists with commas, for example "colorCar, yourTime".
    auto note = [&](bool changed, const char* what) {
        if (changed) mended += (mended.empty() ? "" : ", ") + std::string(what);
    };
    note(PadTo(colorCar, kCarCount, kDefaultCarColor), "colorCar");
    note(PadTo(carStatus, kCarCount, false), "carStatus");
    note(PadTo(carColorStatus, kCarCount, ColorStatus{}), "carColorStatus");
    bool colorsPadded = false;
    // Runs after carColorStatus itself was padded, so entries just added are covered too. The |=
    // calls PadTo for every car, where || would stop at the first one mended.
    for (auto& cs : carColorStatus) colorsPadded |= PadTo(cs.colors, ColorStatus::kColorCount, 0);
    note(colorsPadded, "colors");
    // The longest of the three records decides how many levels count as completed. With 3 times, 5
    // star counts and maxLevel 4 the result is 5: two times of 999 are added and the stars stay as
    // they are. maxLevel itself is not changed. A negative maxLevel is raised to 0 first, as it
    // would otherwise turn into a huge unsigned size.
    const std::size_t completed = std::max({yourTime.size(), levelStars.size(),
                                            static_cast<std::size_t>(std::max(maxLevel, 0))});
    note(PadTo(yourTime, completed, kUnknownBestTime), "yourTime");
    // One star is the lowest rating a finish can earn.
    note(PadTo(levelStars, completed, 1), "levelStars");
    return mended;
}

}  // namespace starlap
