/*
 * Turns a level's JSON into a LevelFile and decides whether it may be built. Parse reads the
 * fields one by one through a DataReader, which gathers the problems instead of stopping at the
 * first. List lengths and the budget come before the rules between fields, since those need the
 * track's centre line worked out. Check runs once all else has passed; it also fills in a finish
 * line that was left out, so later users of finishAt depend on it. Load wraps this for the game:
 * it logs the problems and returns nothing if there are any.
 */
#include "game/gameplay/LevelFile.h"

#include "engine/core/Log.h"
#include "game/core/DataReader.h"
#include "game/gameplay/LevelBudget.h"
#include "game/gameplay/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace starlap {

namespace {

// Ties a word of the file to an enum value, held as an int so that one set of helpers serves
// pieces, rails, hazards and props.
struct Named {
    const char* name;
    int value;
};

// Bounds that keep a level within what the track builder and the scene can hold: a piece is cut
// into samples every few metres and a row makes one object per entry.
constexpr float kLongestPiece = 5000.0f;   // metres
constexpr float kLargestRadius = 5000.0f;  // metres
constexpr int kMostInARow = 1000;
constexpr float kSplitSpacing = 5.0f;      // metres: a split point's distance from the lines and the next one
constexpr int kSplitParts = 4;             // without split points of its own, a level splits at its quarters

// The rows must stay in the order of PieceKind: ReadPiece uses the kind as an index here to find
// the key it came from. The other tables are searched by name or walked, so their order shapes
// nothing but the error texts.
constexpr Named kPieces[] = {
    {"straight", static_cast<int>(PieceKind::Straight)}, {"curve", static_cast<int>(PieceKind::Curve)},
    {"ramp", static_cast<int>(PieceKind::Ramp)},         {"gap", static_cast<int>(PieceKind::Gap)},
    {"bridge", static_cast<int>(PieceKind::Bridge)},     {"plank", static_cast<int>(PieceKind::Plank)},
};
constexpr Named kRails[] = {
    {"both", static_cast<int>(Rails::Both)}, {"left", static_cast<int>(Rails::Left)},
    {"right", static_cast<int>(Rails::Right)}, {"none", static_cast<int>(Rails::None)},
};
constexpr Named kHazards[] = {{"spikes", static_cast<int>(HazardKind::Spikes)}, {"water", static_cast<int>(HazardKind::Water)}};
constexpr Named kProps[] = {
    {"tree", static_cast<int>(PropKind::Tree)},     {"rock", static_cast<int>(PropKind::Rock)},
    {"cone", static_cast<int>(PropKind::Cone)},     {"flag", static_cast<int>(PropKind::Flag)},
    {"island", static_cast<int>(PropKind::Island)}, {"arch", static_cast<int>(PropKind::Arch)},
    {"buoy", static_cast<int>(PropKind::Buoy)},     {"barrier", static_cast<int>(PropKind::Barrier)},
};

// Joins the names for an error text: the rails give "both, left, right or none", the hazards
// "spikes or water".
template <std::size_t N>
std::string Choices(const Named (&names)[N]) {
    std::string s;
    for (std::size_t i = 0; i < N; ++i) s += (i ? (i + 1 == N ? " or " : ", ") : "") + std::string(names[i].name);
    return s;
}

// The one kind key an entry carries ({"curve": 90, ...}); its number is the entry's main value.
template <std::size_t N>
bool KindKey(DataReader& r, const Named (&names)[N], const char* what, int& kind, float& value) {
    // Counts the kind keys present, so both none and two at once are refused. It goes by presence:
    // an entry whose one key has an unusable value still returns true, with that problem left in
    // the reader.
    int found = 0;
    for (const Named& n : names) {
        if (!r.Has(n.name)) continue;
        ++found;
        kind = n.value;
        r.Require(n.name, value, "a number");
    }
    if (found == 1) return true;
    r.Fail("", std::string(found ? "has more than one kind" : "has no kind") + "; expected one key of " + Choices(names) +
                   " (the " + what + ")");
    return false;
}

// Lets 0 through, which botSpeed needs: there 0 means the speed is worked out from the bends.
void NonNegative(DataReader& r, const char* key, float& out, const char* expected) {
    if (r.Optional(key, out, expected) && out < 0.0f) r.Fail(key, std::string("expected ") + expected);
}
// Refuses 0 as well, for sizes and spacings that would otherwise collapse. The test is skipped
// when Optional returns false, so a default stays as it is.
void Positive(DataReader& r, const char* key, float& out, const char* expected) {
    if (r.Optional(key, out, expected) && out <= 0.0f) r.Fail(key, std::string("expected ") + expected);
}

// The number at the kind key is the angle for a curve and the length for other pieces: {"curve":
// 90, "radius": 20} gives angle 90, radius 20 and leaves length at 0. Without a usable kind a
// default piece comes back, and the recorded problem keeps Check from running on it.
TrackPiece ReadPiece(DataReader& r) {
    TrackPiece p;
    int kind = 0;
    float value = 0.0f;
    if (!KindKey(r, kPieces, "piece", kind, value)) return p;
    p.kind = static_cast<PieceKind>(kind);
    const char* key = kPieces[kind].name;
    if (p.kind == PieceKind::Curve) {
        p.angle = value;
        if (value == 0.0f || std::abs(value) > 270.0f) r.Fail(key, "expected degrees, not 0, at most 270 either way");
        if (r.Require("radius", p.radius, "metres of the centre line") && !(p.radius > 0.0f && p.radius <= kLargestRadius)) {
            r.Fail("radius", "expected metres above 0, at most " + std::to_string(static_cast<int>(kLargestRadius)));
        }
    } else {
        p.length = value;
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        if (!(value > 0.0f && value <= kLongestPiece)) {
            r.Fail(key, "expected metres above 0, at most " + std::to_string(static_cast<int>(kLongestPiece)));
        }
    }
    r.Optional("rise", p.rise, "metres gained over the piece");
    float drop = 0.0f;
    // A gap may state its fall as a positive drop, which is folded into rise: rise 1 with drop 3
    // becomes -2.
    if (p.kind == PieceKind::Gap && r.Optional("drop", drop, "metres lost across the gap")) p.rise -= drop;
    // 0 passes and means the piece has no width of its own.
    if (r.Optional("width", p.width, "metres above 0") && !(p.width >= 0.0f && p.width <= LevelBudget::kWidestRoad)) {
        r.Fail("width", "expected metres above 0, at most " + std::to_string(static_cast<int>(LevelBudget::kWidestRoad)));
    }
    // The default depends on the kind, so it must be set before the rails key is read, which may
    // then replace it.
    p.rails = p.kind == PieceKind::Ramp || p.kind == PieceKind::Plank || p.kind == PieceKind::Gap ? Rails::None : Rails::Both;
    std::string rails;
    if (r.Optional("rails", rails, Choices(kRails))) {
        bool known = false;
        for (const Named& n : kRails) {
            if (rails == n.name) {
                p.rails = static_cast<Rails>(n.value);
                known = true;
            }
        }
        if (!known) r.Fail("rails", "expected " + Choices(kRails) + ", found \"" + rails + "\"");
    }
    DataReader bot = r.Child("bot");
    NonNegative(bot, "speed", p.botSpeed, "m/s above 0");
    bot.Optional("side", p.botSide, "metres right of the centre line");
    return p;
}

// The caller passes `at` because entries store it differently: coin rows have an "at" key, while
// hazards and props give it as the value of their kind key.
Placement ReadPlacement(DataReader& r, float at) {
    Placement w;
    w.at = at;
    r.Optional("side", w.side, "metres right of the centre line");
    // Must come before sideTo is read: a row with side 2 alone then runs straight at 2, while side
    // -3 with sideTo 3 sweeps across the road.
    w.sideTo = w.side;
    r.Optional("sideTo", w.sideTo, "metres right of the centre line");
    r.Optional("up", w.up, "metres above the road");
    if (r.Optional("count", w.count, "a whole number above 0") && (w.count < 1 || w.count > kMostInARow)) {
        r.Fail("count", "expected a whole number above 0, at most " + std::to_string(kMostInARow));
    }
    Positive(r, "every", w.every, "metres above 0");
    return w;
}

Placement ReadCoins(DataReader& r) {
    float at = 0.0f;
    r.Require("at", at, "metres along the track");
    return ReadPlacement(r, at);
}

// {"spikes": 120, "side": 2} is a bed that begins 120 m along the track, 2 m right of the centre.
Hazard ReadHazard(DataReader& r) {
    Hazard h;
    int kind = 0;
    float at = 0.0f;
    if (!KindKey(r, kHazards, "hazard, valued with where it begins along the track", kind, at)) return h;
    h.kind = static_cast<HazardKind>(kind);
    h.where = ReadPlacement(r, at);
    Positive(r, "length", h.length, "metres above 0");
    Positive(r, "width", h.width, "metres above 0");
    return h;
}

Prop ReadProp(DataReader& r) {
    Prop p;
    int kind = 0;
    float at = 0.0f;
    if (!KindKey(r, kProps, "prop, valued with where it stands along the track", kind, at)) return p;
    p.kind = static_cast<PropKind>(kind);
    p.where = ReadPlacement(r, at);
    // An island's size is a radius in metres, so the usual scale of 1 would be far too small. Set
    // before the size key is read so that the file can still override it.
    if (p.kind == PropKind::Island) p.size = 10.0f;
    Positive(r, "size", p.size, "a scale above 0");
    return p;
}

// The level files of old spell the coin count "cointAmount"; the plain "coinAmount" is read as
// well. A file gives one of the two.
void ReadCoinAmount(DataReader& r, LevelFile& level) {
    const bool plain = r.Has("coinAmount");
    if (plain && r.Has("cointAmount")) {
        r.Fail("coinAmount", "is given twice, also as cointAmount: keep one of the two");
        return;
    }
    // With neither key present this falls to cointAmount, so the missing field is reported under
    // that name. The spelling is kept for the message in Check, which then points at the key the
    // author wrote.
    level.coinKey = plain ? "coinAmount" : "cointAmount";
    r.Require(level.coinKey.c_str(), level.cointAmount, "the number of coins in the level");
}

// The sea colour reaches further than the sea: the loader also tints pools and the sky's ground
// colour with it.
void ReadTheme(DataReader r, LevelTheme& t) {
    r.Optional("skyTop", t.skyTop, "[r, g, b] from 0 to 1");
    r.Optional("skyHorizon", t.skyHorizon, "[r, g, b] from 0 to 1");
    r.Optional("sea", t.sea, "[r, g, b] from 0 to 1");
    r.Optional("road", t.road, "[r, g, b] from 0 to 1");
}

std::vector<float> ReadSplits(DataReader& r) {
    std::vector<float> at;
    for (DataReader& item : r.Items("splits", false)) {
        float m = 0.0f;
        // A bad entry is reported and left out, which shifts the later ones. That does no harm to
        // the indexes in CheckSplits, as it does not run after a problem.
        if (!ReadValue(item.value(), m)) {
            item.Fail("", "expected metres along the track, found " + engine::json::Dump(item.value()));
            continue;
        }
        at.push_back(m);
    }
    return at;
}

std::string Metres(float m) {
    char text[32];
    // Six significant digits without trailing zeros: 5 prints as "5 m" and 12.5 as "12.5 m".
    std::snprintf(text, sizeof text, "%.6g m", static_cast<double>(m));
    return text;
}

// A split point lies after the start line and before the finish line, each after the one before,
// and far enough from the lines and from each other that its time says something of its own.
void CheckSplits(DataReader& r, const LevelFile& level) {
    // Starting from the start line lets the first point share the test of the others. With the
    // start at 9, a point at 14 passes, and the next must then be at 19 or later.
    float after = level.startAt;
    for (std::size_t i = 0; i < level.splits.size(); ++i) {
        const float at = level.splits[i];
        const std::string key = "splits[" + std::to_string(i) + "]";
        if (at < after + kSplitSpacing) {
            r.Fail(key, Metres(at) + ": must lie at least " + Metres(kSplitSpacing) + " after " +
                            (i == 0 ? "the start line at " + Metres(level.startAt) : std::string("the split point before it")));
        } else if (at > level.finishAt - kSplitSpacing) {
            r.Fail(key, Metres(at) + ": must lie at least " + Metres(kSplitSpacing) + " before the finish line at " + Metres(level.finishAt));
        }
        // Keeps the furthest point so far, so one out of order does not lower the bar. For 50, 20,
        // 30 both 20 and 30 are refused; measured from 20, the 30 would pass.
        after = std::max(after, at);
    }
}

// Rules between fields, once everything is read.
void Check(DataReader& r, LevelFile& level) {
    // front() and back() below need at least one piece.
    if (level.track.empty()) return;
    if (level.track.front().kind == PieceKind::Gap) r.Fail("track[0]", "the track cannot begin with a gap");
    if (level.track.back().kind == PieceKind::Gap) r.Fail("track", "the track cannot end with a gap");
    for (std::size_t i = 0; i < level.track.size(); ++i) {
        const TrackPiece& p = level.track[i];
        const float width = p.width > 0 ? p.width : level.width;
        // Keeps the inner edge of a bend at least 1 m from the bend's centre, so the road cannot
        // fold over itself: a 9 m road needs a radius of 5.5 m.
        if (p.kind == PieceKind::Curve && p.radius < width * 0.5f + 1.0f) {
            r.Fail("track[" + std::to_string(i) + "].radius", "must be at least half the road's width plus 1 m (" +
                                                                    std::to_string(width * 0.5f + 1.0f) + ")");
        }
    }
    const TrackPath path(level);
    const float length = path.length();
    // Must precede the tests below, which compare against the finish. A 200 m track gets its
    // finish at 188; a 10 m track gets -2, which the start line test then reports.
    if (level.finishAt <= 0.0f) level.finishAt = length - 12.0f;
    if (level.finishAt > length) r.Fail("finishAt", "lies beyond the track's end at " + std::to_string(length) + " m");
    if (level.startAt >= level.finishAt) r.Fail("startAt", "must come before the finish line");
    CheckSplits(r, level);
    auto within = [&](const char* list, std::size_t i, const Placement& w) {
        // Testing both ends covers the whole row, since the spacing is positive: at 100 with count
        // 5 and every 4, the last stands at 116.
        const float last = w.at + static_cast<float>(w.count - 1) * w.every;
        if (w.at < 0.0f || last > length) {
            r.Fail(std::string(list) + "[" + std::to_string(i) + "].at",
                   "places something outside the track (0 to " + std::to_string(static_cast<int>(length)) + " m)");
        }
    };
    for (std::size_t i = 0; i < level.coins.size(); ++i) within("coins", i, level.coins[i]);
    for (std::size_t i = 0; i < level.hazards.size(); ++i) within("hazards", i, level.hazards[i].where);
    for (std::size_t i = 0; i < level.props.size(); ++i) within("props", i, level.props[i].where);
    // The path rows' readers are fetched again so that their problems name the entry they belong
    // to.
    auto rows = r.Items("pathRows", false);
    for (std::size_t i = 0; i < level.pathRows.size() && i < rows.size(); ++i) CheckPathRow(rows[i], level.pathRows[i], length);
    if (level.cointAmount != level.CoinsPlaced()) {
        r.Fail(level.coinKey.c_str(), "says " + std::to_string(level.cointAmount) + " but the coin rows place " +
                                   std::to_string(level.CoinsPlaced()));
    }
}

}  // namespace

// Relies on finishAt being filled in by Check. With the start at 9 and the finish at 189 the
// quarters fall at 54, 99 and 144.
std::vector<float> LevelFile::SplitPoints() const {
    if (!splits.empty()) return splits;
    std::vector<float> at;
    for (int i = 1; i < kSplitParts; ++i) at.push_back(startAt + (finishAt - startAt) * static_cast<float>(i) / kSplitParts);
    return at;
}

// Path rows of cones count for nothing here. Check holds this sum to the number the file states.
int LevelFile::CoinsPlaced() const {
    int n = 0;
    for (const auto& c : coins) n += c.count;
    for (const auto& row : pathRows) n += row.kind == PathRowKind::Coins ? row.Items() : 0;
    return n;
}

std::string LevelAssetFile(const std::string& resourcePath) {
    constexpr std::string_view prefix = "level/";
    // The prefix is cut off only at the front; a bare "level7" is kept and also gives
    // "levels/level7.json".
    std::string name = resourcePath.rfind(prefix, 0) == 0 ? resourcePath.substr(prefix.size()) : resourcePath;
    return "levels/" + name + ".json";
}

LevelFile LevelFile::Parse(DataReader& r) {
    LevelFile level;
    r.Optional("title", level.title, "a title");
    r.Optional("position", level.position, "[x, y, z] where the track begins");
    r.Optional("heading", level.heading, "degrees");
    // 0 is refused here, unlike for a piece, because this is the width that pieces without their
    // own fall back on.
    if (r.Optional("width", level.width, "metres above 0") && !(level.width > 0.0f && level.width <= LevelBudget::kWidestRoad)) {
        r.Fail("width", "expected metres above 0, at most " + std::to_string(static_cast<int>(LevelBudget::kWidestRoad)));
    }
    r.Optional("startAt", level.startAt, "metres along the track");
    r.Optional("finishAt", level.finishAt, "metres along the track");
    ReadCoinAmount(r, level);
    Positive(r, "seaBelow", level.seaBelow, "metres above 0");
    ReadTheme(r.Child("theme"), level.theme);
    // A list longer than the budget allows is refused before its entries are read; the totals
    // of what was read are checked before anything (even the track's centre line) is worked out.
    using B = LevelBudget;
    if (ListWithin(r, "track", B::kPieces, "pieces")) {
        // The entry readers return something even for a bad entry, so positions in the track,
        // coins, hazards and props match the file.
        for (DataReader& p : r.Items("track", true)) level.track.push_back(ReadPiece(p));
        if (r.Has("track") && level.track.empty()) r.Fail("track", "needs at least one piece");
    }
    if (ListWithin(r, "coins", B::kCoins, "coin rows")) {
        for (DataReader& c : r.Items("coins", false)) level.coins.push_back(ReadCoins(c));
    }
    if (ListWithin(r, "hazards", B::kHazardParts, "hazards")) {
        for (DataReader& h : r.Items("hazards", false)) level.hazards.push_back(ReadHazard(h));
    }
    if (ListWithin(r, "props", B::kProps, "decorations")) {
        for (DataReader& p : r.Items("props", false)) level.props.push_back(ReadProp(p));
    }
    if (ListWithin(r, "pathRows", B::kAnchors / 2, "path rows (two anchors each at least)")) {
        for (DataReader& p : r.Items("pathRows", false)) level.pathRows.push_back(ReadPathRow(p));
    }
    if (ListWithin(r, "splits", B::kSplits, "split points")) level.splits = ReadSplits(r);
    CheckBudget(r, level);
    // Any earlier problem skips the rules between fields, so an author may see those messages only
    // after the single fields are right.
    if (r.ok()) Check(r, level);
    return level;
}

std::optional<LevelFile> LevelFile::Load(const std::string& assetPath) {
    DataReader r = DataReader::Open(assetPath);
    LevelFile level = Parse(r);
    // Set after parsing, as Parse knows nothing of the path; Build prints it in its log line.
    level.file = assetPath;
    for (const auto& p : r.problems()) engine::Log::Error("level: {}", p);
    if (!r.ok()) return std::nullopt;
    return level;
}

}  // namespace starlap
