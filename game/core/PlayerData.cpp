#include "game/core/PlayerData.h"

#include <algorithm>

namespace starlap {

using engine::Json;
namespace json = engine::json;

namespace {
// A completed level whose best time was lost gets a slow time, so any real finish improves it.
constexpr float kUnknownBestTime = 999.0f;

Json FloatArray(const std::vector<float>& v) {
    Json a = Json::array();
    for (float f : v) a.push_back(json::FromFloat(f));
    return a;
}

Json ColorStatusArray(const std::vector<ColorStatus>& v) {
    Json a = Json::array();
    for (const auto& cs : v) {
        Json o = Json::object();
        o["colors"] = cs.colors;
        a.push_back(std::move(o));
    }
    return a;
}

void ReadColorStatus(const Json& obj, std::vector<ColorStatus>& out) {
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

template <class T>
bool PadTo(std::vector<T>& v, std::size_t n, const T& fill) {
    if (v.size() >= n) return false;
    v.resize(n, fill);
    return true;
}
}  // namespace

Json PlayerData::ToJson() const {
    Json j = Json::object();
    j["isNew"] = isNew;
    j["isMusic"] = isMusic;
    j["isSound"] = isSound;
    j["isVibrate"] = isVibrate;
    j["isNoAds"] = isNoAds;
    j["starRate"] = starRate;
    j["volume"] = json::FromFloat(volume);
    j["gold"] = gold;
    j["cup"] = cup;
    j["level"] = level;
    j["maxLevel"] = maxLevel;
    j["idSkin"] = idSkin;
    j["colorCar"] = colorCar;
    j["carStatus"] = carStatus;
    j["quality"] = quality;
    j["steeringControll"] = steeringControll;
    j["carColorStatus"] = ColorStatusArray(carColorStatus);
    j["adsWatchedToBuyCar"] = adsWatchedToBuyCar;
    j["dayEarnDailyReward"] = dayEarnDailyReward;
    j["x3RewardToday"] = x3RewardToday;
    j["getRewardToday"] = getRewardToday;
    j["timeGetReward"] = timeGetReward;
    j["yourTime"] = FloatArray(yourTime);
    j["levelStars"] = levelStars;
    j["timeInstall"] = timeInstall;
    j["timeLastOpen"] = timeLastOpen;
    j["timeInstallforFirebase"] = timeInstallforFirebase;
    j["daysPlayed"] = daysPlayed;
    j["sessionCount"] = sessionCount;
    j["playTime"] = playTime;
    j["playTime_Session"] = playTime_Session;
    j["dieCount_levelCur"] = dieCount_levelCur;
    j["firstDayLevelPlayed"] = firstDayLevelPlayed;
    return j;
}

std::string PlayerData::ToJsonText() const { return json::Dump(ToJson()); }

std::optional<PlayerData> PlayerData::FromJsonText(const std::string& text) {
    auto parsed = json::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const Json& j = *parsed;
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
    auto note = [&](bool changed, const char* what) {
        if (changed) mended += (mended.empty() ? "" : ", ") + std::string(what);
    };
    note(PadTo(colorCar, kCarCount, kDefaultCarColor), "colorCar");
    note(PadTo(carStatus, kCarCount, false), "carStatus");
    note(PadTo(carColorStatus, kCarCount, ColorStatus{}), "carColorStatus");
    bool colorsPadded = false;
    for (auto& cs : carColorStatus) colorsPadded |= PadTo(cs.colors, ColorStatus::kColorCount, 0);
    note(colorsPadded, "colors");
    const std::size_t completed = std::max({yourTime.size(), levelStars.size(),
                                            static_cast<std::size_t>(std::max(maxLevel, 0))});
    note(PadTo(yourTime, completed, kUnknownBestTime), "yourTime");
    note(PadTo(levelStars, completed, 1), "levelStars");
    return mended;
}

}  // namespace starlap
