/*
 * Moves the player record between memory and JSON text, and mends what it holds. One field list,
 * VisitFields, drives the writing, the reading and the check for damaged names, so a field added
 * there takes part in all three. FromJsonText is lenient: it keeps defaults for what it cannot use
 * and notes why, but apart from the volume it applies no game limits. RestoreInvariants does that,
 * so it has to run on a loaded record before its lists are indexed by car, colour or level.
 */
#include "game/core/PlayerData.h"

#include "engine/core/JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace starlap {

using engine::Json;
namespace json = engine::json;

namespace {
// A completed level whose best time was lost gets a slow time, so any real finish improves it.
constexpr float kUnknownBestTime = 999.0f;
constexpr std::size_t kShownValueChars = 40;

using Problems = std::vector<std::string>;

// Gives a value as text for a problem note. A dump longer than 40 characters is cut and ends in
// "...", so one long damaged list cannot fill the report.
std::string Shown(const Json& v) {
    std::string t = json::Dump(v);
    if (t.size() > kShownValueChars) t = t.substr(0, kShownValueChars) + "...";
    return t;
}

// Reads one value into `out`; a value that cannot be used leaves `out` alone and is noted.
// Whole numbers beyond an int's range are clamped to it.
bool ReadOne(const Json& v, int& out, const std::string& where, Problems& p) {
    if (json::ReadValue(v, out)) return true;
    double d = 0.0;
    // The int read has already failed, so a value without a fraction is taken as out of range:
    // 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648. A value such as 2.5 goes
    // on to the note below.
    if (json::ReadValue(v, d) && d == std::floor(d)) {
        out = d < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        p.push_back(where + " " + Shown(v) + " is beyond an int; clamped to " + std::to_string(out));
        return true;
    }
    p.push_back(where + " holds " + Shown(v) + ", not a whole number");
    return false;
}
bool ReadOne(const Json& v, float& out, const std::string& where, Problems& p) {
    if (json::ReadValue(v, out)) return true;
    p.push_back(where + " holds " + Shown(v) + ", not a usable number");
    return false;
}
bool ReadOne(const Json& v, bool& out, const std::string& where, Problems& p) {
    if (json::ReadValue(v, out)) return true;
    p.push_back(where + " holds " + Shown(v) + ", not true/false");
    return false;
}
bool ReadOne(const Json& v, std::string& out, const std::string& where, Problems& p) {
    if (json::ReadValue(v, out)) return true;
    p.push_back(where + " holds " + Shown(v) + ", not a text");
    return false;
}
// A list keeps every readable entry; an unreadable one takes `fill`, so one bad entry never
// costs the player the rest (carStatus [true,"x"] still owns car 0).
template <class T>
bool ReadOne(const Json& v, std::vector<T>& out, const std::string& where, Problems& p, const T& fill) {
    if (!v.is_array()) {
        p.push_back(where + " holds " + Shown(v) + ", not a list");
        return false;
    }
    std::vector<T> list;
    list.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        T x = fill;
        // The result is not needed: on failure `x` still holds `fill`. The list keeps its length,
        // so later entries keep their index: [5,"x",7] with fill 6 gives 5, 6, 7.
        ReadOne(v[i], x, where + "[" + std::to_string(i) + "]", p);
        list.push_back(x);
    }
    out = std::move(list);
    return true;
}
// Flag lists come here rather than to the template, because a non-template function wins when both
// match equally well. `out` is cleared only after the list check, so a value that is not a list
// leaves the default in place.
bool ReadOne(const Json& v, std::vector<bool>& out, const std::string& where, Problems& p, bool fill) {
    if (!v.is_array()) {
        p.push_back(where + " holds " + Shown(v) + ", not a list");
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        bool b = fill;
        ReadOne(v[i], b, where + "[" + std::to_string(i) + "]", p);
        out.push_back(b);
    }
    return true;
}

// Reads a list of objects that each carry a `colors` list. An element without one still adds a
// default ColorStatus, because the position is the car's index and skipping it would shift the
// colours of every later car.
void ReadColorStatus(const Json& obj, const char* key, std::vector<ColorStatus>& out, Problems& p) {
    const Json* v = json::Member(obj, key);
    if (!v) return;
    if (!v->is_array()) {
        p.push_back(std::string(key) + " holds " + Shown(*v) + ", not a list");
        return;
    }
    std::vector<ColorStatus> list;
    list.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        ColorStatus cs;
        const Json* colors = json::Member((*v)[i], "colors");
        if (!colors) {
            p.push_back(where + " has no colors");
        } else {
            // An unreadable flag becomes 0, so damage can cost a colour but never grant one.
            ReadOne(*colors, cs.colors, where + ".colors", p, 0);
        }
        list.push_back(std::move(cs));
    }
    out = std::move(list);
}

// The stored volume is a level from 0 to 1; a value outside is clamped with a note.
struct UnitLevel {};

// Every stored field once, in the order the record is written. Lists also carry the value an
// unreadable entry takes; the writer and the reader below both walk this one list.
template <class Record, class Visit>
void VisitFields(Record& d, Visit&& visit) {
    // The keys are the stored names. Changing one makes the reader miss the value in existing
    // records and keep the default instead. `Record` is deduced as const when writing and
    // non-const when reading, which lets one list serve both.
    visit("isNew", d.isNew);
    visit("isMusic", d.isMusic);
    visit("isSound", d.isSound);
    visit("isVibrate", d.isVibrate);
    visit("isNoAds", d.isNoAds);
    visit("starRate", d.starRate);
    // UnitLevel is an empty tag that selects the clamping overload in FieldReader; the writer and
    // the name collector ignore it.
    visit("volume", d.volume, UnitLevel{});
    visit("gold", d.gold);
    visit("cup", d.cup);
    visit("level", d.level);
    visit("maxLevel", d.maxLevel);
    visit("idSkin", d.idSkin);
    visit("colorCar", d.colorCar, PlayerData::kDefaultCarColor);
    visit("carStatus", d.carStatus, false);
    visit("quality", d.quality);
    visit("steeringControll", d.steeringControll);
    visit("carColorStatus", d.carColorStatus);
    visit("adsWatchedToBuyCar", d.adsWatchedToBuyCar);
    visit("dayEarnDailyReward", d.dayEarnDailyReward);
    visit("x3RewardToday", d.x3RewardToday);
    visit("getRewardToday", d.getRewardToday);
    visit("timeGetReward", d.timeGetReward);
    // An unreadable entry takes the weakest result, 999 for a time and one star for a rating, so
    // the level still counts as completed and can be improved.
    visit("yourTime", d.yourTime, kUnknownBestTime);
    visit("levelStars", d.levelStars, 1);
    visit("timeInstall", d.timeInstall);
    visit("timeLastOpen", d.timeLastOpen);
    visit("timeInstallforFirebase", d.timeInstallforFirebase);
    visit("daysPlayed", d.daysPlayed);
    visit("sessionCount", d.sessionCount);
    visit("playTime", d.playTime);
    visit("playTime_Session", d.playTime_Session);
    visit("dieCount_levelCur", d.dieCount_levelCur);
    visit("firstDayLevelPlayed", d.firstDayLevelPlayed);
}

// Writes each visited field. `Extra` swallows the fill values and the volume tag, which matter
// only to reading. The colour lists take the second overload, which writes each car as an object
// with a `colors` list, the shape ReadColorStatus expects.
struct FieldWriter {
    engine::JsonWriter& w;
    template <class T, class... Extra>
    void operator()(const char* key, const T& value, const Extra&...) {
        w.Field(key, value);
    }
    void operator()(const char* key, const std::vector<ColorStatus>& list) {
        w.Key(key).BeginArray();
        for (const auto& cs : list) w.BeginObject().Field("colors", cs.colors).EndObject();
        w.EndArray();
    }
};

// The arguments of each visit choose the overload: a plain field, a list with its fill, the volume
// with its tag, or the colour lists. A key that is absent touches nothing, so the field keeps the
// value of the new record it is read into.
struct FieldReader {
    const Json& obj;
    Problems& p;
    template <class T>
    void operator()(const char* key, T& out) {
        if (const Json* v = json::Member(obj, key)) ReadOne(*v, out, key, p);
    }
    template <class T, class F>
    void operator()(const char* key, T& out, const F& fill) {
        if (const Json* v = json::Member(obj, key)) ReadOne(*v, out, key, p, fill);
    }
    void operator()(const char* key, float& out, UnitLevel) {
        const Json* v = json::Member(obj, key);
        if (!v) return;
        double level = 0.0;
        if (!json::ReadValue(*v, level)) {
            p.push_back(std::string(key) + " holds " + Shown(*v) + ", not a number");
            return;
        }
        // Clamped before the range test below, so the note can show the value really kept: 1.7 is
        // stored as 1 and reported, while 0.5 passes without a note.
        out = static_cast<float>(std::clamp(level, 0.0, 1.0));
        if (level < 0.0 || level > 1.0) {
            p.push_back(std::string(key) + " " + Shown(*v) + " is outside 0..1; set to " + Shown(json::FromFloat(out)));
        }
    }
    void operator()(const char* key, std::vector<ColorStatus>& out) { ReadColorStatus(obj, key, out, p); }
};

// The names of the record's fields, as the writer and the reader walk them.
struct FieldNames {
    std::vector<std::string>& names;
    template <class T, class... Extra>
    void operator()(const char* key, T&, const Extra&...) {
        names.emplace_back(key);
    }
};

// Names at most three keys, each cut to 40 characters, and counts the rest: five keys give 'a',
// 'b', 'c' and 2 more.
std::string NameList(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 3;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) out += (i ? ", '" : "'") + names[i].substr(0, 40) + "'";
    if (names.size() > kShown) out += " and " + std::to_string(names.size() - kShown) + " more";
    return out;
}

// A key the record does not know, where one it knows is missing, is a damaged name, not a field
// from another version: the value under it would otherwise be dropped without a word.
void NoteRenamedFields(const Json& obj, Problems& p) {
    std::vector<std::string> known, unknown, missing;
    // Only there to give VisitFields a record to walk; its values are not used.
    PlayerData blank;
    VisitFields(blank, FieldNames{known});
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) unknown.push_back(it.key());
    }
    for (const auto& k : known) {
        if (!json::Member(obj, k.c_str())) missing.push_back(k);
    }
    // Only the pair is suspicious. Missing keys alone fit a record written with fewer fields, and
    // unknown keys alone fit one written with more.
    if (unknown.empty() || missing.empty()) return;
    p.push_back("the record holds " + NameList(unknown) + ", which it does not know, and lacks " + NameList(missing) +
                " (a damaged field name?)");
}

// Cuts from the end, because an entry's position is its car, colour or level: the first `n` keep
// their meaning.
template <class T>
bool TrimTo(std::vector<T>& v, std::size_t n, const char* what, Problems& p) {
    if (v.size() <= n) return false;
    p.push_back(std::string(what) + " had " + std::to_string(v.size()) + " entries; kept the first " + std::to_string(n));
    v.resize(n);
    return true;
}

void NotNegative(int& value, const char* what, Problems& p) {
    if (value >= 0) return;
    p.push_back(std::string(what) + " " + std::to_string(value) + " is below 0; set to 0");
    value = 0;
}

// Only grows a list: three entries padded to five gain two copies of `fill`. It writes no note
// itself; the result tells the caller whether one is due.
template <class T>
bool PadTo(std::vector<T>& v, std::size_t n, const T& fill) {
    if (v.size() >= n) return false;
    v.resize(n, fill);
    return true;
}

// Both ends are allowed values, so a caller bounding an index passes the count less one. `lo` must
// not exceed `hi`, as std::clamp requires.
template <class T>
void Bound(T& value, T lo, T hi, const char* what, Problems& p) {
    if (value >= lo && value <= hi) return;
    const T was = value;
    value = std::clamp(value, lo, hi);
    p.push_back(std::string(what) + " " + std::to_string(was) + " is outside " + std::to_string(lo) + ".." +
                std::to_string(hi) + "; set to " + std::to_string(value));
}
}  // namespace

// Built from the text, so the tree holds just what would be stored. The dereference relies on
// ToJsonText producing text that parses.
Json PlayerData::ToJson() const { return *json::Parse(ToJsonText()); }

std::string PlayerData::ToJsonText() const {
    engine::JsonWriter w;
    w.BeginObject();
    VisitFields(*this, FieldWriter{w});
    w.EndObject();
    return w.Take();
}

// Fails only when the text does not parse or is not an object; any other damage still yields a
// record. Notes are appended to `problems`, which is not cleared first.
std::optional<PlayerData> PlayerData::FromJsonText(const std::string& text, std::vector<std::string>* problems,
                                                   std::string* error) {
    const auto parsed = json::Parse(text, error);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        if (error) *error = "the record is not a JSON object";
        return std::nullopt;
    }
    const Json& j = *parsed;
    // Gives the readers a list to write to when the caller passed none.
    Problems local;
    Problems& p = problems ? *problems : local;
    PlayerData d;
    VisitFields(d, FieldReader{j, p});
    NoteRenamedFields(j, p);
    return d;
}

// The order matters: maxLevel is bounded before it sizes the level lists, long lists are cut
// before short ones are padded, and the per-car lists exist for all cars before their contents are
// filled up.
std::vector<std::string> PlayerData::RestoreInvariants(int levelCount) {
    Problems p;
    // Any negative count means there is no table. A count of 0 is a real, empty table: it forces
    // maxLevel to 0 and empties both level lists.
    const int levels = levelCount >= 0 ? levelCount : kLevelBoundWithoutTable;
    Bound(maxLevel, 0, levels, "maxLevel", p);
    // maxLevel is a count and may equal `levels`, while `level` is an index and stops one short:
    // 30 levels allow 0..30 and 0..29. The max keeps the upper bound at 0 when there are no
    // levels.
    Bound(level, 0, std::max(levels - 1, 0), "level", p);
    // A car past the garage's is no car the player can be sure to own: car 0 always is.
    if (idSkin < 0 || idSkin >= kCarCount) {
        p.push_back("idSkin " + std::to_string(idSkin) + " is no car; set to 0, the car every player owns");
        idSkin = 0;
    }
    Bound(quality, 0, kQualityLevels - 1, "quality", p);
    Bound(dayEarnDailyReward, 0, kDailyRewardDays - 1, "dayEarnDailyReward", p);
    // The valid values have a gap from 4 to 19, so a plain clamp would let those through; anything
    // outside the two ranges goes back to layout 0.
    if (!IsControlScheme(steeringControll)) {
        p.push_back("steeringControll " + std::to_string(steeringControll) +
                    " is no control scheme (0 to 3, or 20 and up to steer by tilt); set to 0");
        steeringControll = 0;
    }
    NotNegative(gold, "gold", p);
    NotNegative(adsWatchedToBuyCar, "adsWatchedToBuyCar", p);
    NotNegative(cup, "cup", p);
    NotNegative(daysPlayed, "daysPlayed", p);
    NotNegative(sessionCount, "sessionCount", p);
    NotNegative(playTime, "playTime", p);
    NotNegative(playTime_Session, "playTime_Session", p);
    NotNegative(dieCount_levelCur, "dieCount_levelCur", p);
    // Longer lists are cut before anything is padded: what lies past the cars, the colours or the
    // levels names nothing the game has (the whole stored text is kept as a copy).
    TrimTo(colorCar, kCarCount, "colorCar", p);
    TrimTo(carStatus, kCarCount, "carStatus", p);
    TrimTo(carColorStatus, kCarCount, "carColorStatus", p);
    for (std::size_t i = 0; i < carColorStatus.size(); ++i) {
        TrimTo(carColorStatus[i].colors, ColorStatus::kColorCount, ("carColorStatus[" + std::to_string(i) + "].colors").c_str(), p);
        // Counted per car, so twelve bad flags make one note instead of twelve. Flags of 0 and
        // above stay as they are.
        int negative = 0;
        for (int& flag : carColorStatus[i].colors) {
            if (flag < 0) {
                flag = 0;
                ++negative;
            }
        }
        if (negative > 0) {
            p.push_back("carColorStatus[" + std::to_string(i) + "] had " + std::to_string(negative) +
                        " colour flag(s) below 0; set to 0 (not owned)");
        }
    }
    TrimTo(yourTime, static_cast<std::size_t>(levels), "yourTime", p);
    TrimTo(levelStars, static_cast<std::size_t>(levels), "levelStars", p);
    if (PadTo(colorCar, kCarCount, kDefaultCarColor)) p.push_back("colorCar had fewer than 5 entries");
    for (std::size_t i = 0; i < colorCar.size(); ++i) {
        // A bad index is replaced by the default colour, not clamped: the nearest valid index
        // would say nothing about the colour that was lost.
        if (colorCar[i] < 0 || colorCar[i] >= ColorStatus::kColorCount) {
            p.push_back("colorCar[" + std::to_string(i) + "] " + std::to_string(colorCar[i]) + " is no colour; set to " +
                        std::to_string(kDefaultCarColor));
            colorCar[i] = kDefaultCarColor;
        }
    }
    if (PadTo(carStatus, kCarCount, false)) p.push_back("carStatus had fewer than 5 entries");
    if (PadTo(carColorStatus, kCarCount, ColorStatus{})) p.push_back("carColorStatus had fewer than 5 entries");
    // Runs after the outer list has its five entries, so cars added just above get their twelve
    // flags here as well.
    for (std::size_t i = 0; i < carColorStatus.size(); ++i) {
        if (PadTo(carColorStatus[i].colors, ColorStatus::kColorCount, 0)) {
            p.push_back("carColorStatus[" + std::to_string(i) + "] had fewer than 12 colours");
        }
    }
    // maxLevel is bounded above, so this never grows a list past the level table.
    const auto completed = static_cast<std::size_t>(maxLevel);
    // The four steps leave both lists equally long and covering every completed level. With
    // maxLevel 3, two times and five star counts, the times grow to 3, the stars stay at 5, and
    // the times then grow to 5. One short list can therefore produce two notes.
    if (PadTo(yourTime, completed, kUnknownBestTime)) p.push_back("yourTime had fewer entries than maxLevel");
    if (PadTo(levelStars, completed, 1)) p.push_back("levelStars had fewer entries than maxLevel");
    if (PadTo(yourTime, levelStars.size(), kUnknownBestTime)) p.push_back("yourTime was shorter than levelStars");
    if (PadTo(levelStars, yourTime.size(), 1)) p.push_back("levelStars was shorter than yourTime");
    for (std::size_t i = 0; i < levelStars.size(); ++i) {
        // An entry stands for a completed level, which is worth at least one star: 0 becomes 1,
        // and 7 becomes 3.
        if (levelStars[i] < 1 || levelStars[i] > kMaxStars) {
            const int was = levelStars[i];
            levelStars[i] = std::clamp(levelStars[i], 1, kMaxStars);
            p.push_back("levelStars[" + std::to_string(i) + "] " + std::to_string(was) + " set to " +
                        std::to_string(levelStars[i]));
        }
    }
    return p;
}

}  // namespace starlap
