/*
 * Checks one level file on disk and gathers what is wrong with it as readable lines in a
 * `LevelReport`. `CheckLevel` reads and parses the file, then has the layout, the level's record
 * and its reference replay checked in turn. A failed check adds to `problems` and the later ones
 * still run where they can, so one pass shows as much as possible. The order matters, because the
 * replay check uses the split points the layout check stored and the reference car the record
 * check stored.
 */
#include "game/gameplay/LevelCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/Paths.h"
#include "game/core/DataReader.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/LevelRoute.h"
#include "game/gameplay/PathRow.h"
#include "game/gameplay/Replay.h"
#include "game/gameplay/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace starlap {

namespace fs = std::filesystem;

namespace {

std::string Metres(float m) {
    char buf[32];
    // snprintf cuts the text to the buffer, so even the largest float, which has 39 digits before
    // the point, cannot overrun it.
    std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(m));
    return buf;
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
    return buf;
}

// The file's number: 7 for "level7.json"; 0 when the name is not of that shape.
int FileNumber(const fs::path& file) {
    const std::string stem = file.stem().string();
    // `rfind` with position 0 tests the prefix alone. A stem of 5 characters is just "level" with
    // no number after it.
    if (stem.rfind("level", 0) != 0 || stem.size() == 5) return 0;
    int n = 0;
    for (char c : stem.substr(5)) {
        // The bound is tested before the multiplication, so n never passes 1,000,009 and cannot
        // overflow however many digits the name has.
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Distance over the ground, leaving height out; `checkCoin` judges height on its own against
// different limits.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The track sample nearest `p` (over the ground, then by height).
const TrackSample& NearestSample(const TrackPath& path, const glm::vec3& p) {
    // The path must have at least one sample. On a tie the earlier sample wins, as the comparison
    // below is strict.
    const TrackSample* best = &path.samples().front();
    float bestD = std::numeric_limits<float>::max();
    for (const TrackSample& s : path.samples()) {
        const glm::vec3 d = s.position - p;
        // Height counts at half its distance (a quarter once squared): a sample 4 m above scores 4
        // and beats one 3 m to the side, which scores 9. It still tells two stretches apart where
        // one passes over the other.
        const float dist = d.x * d.x + d.z * d.z + 0.25f * d.y * d.y;
        if (dist < bestD) {
            bestD = dist;
            best = &s;
        }
    }
    return *best;
}

void CheckLayout(const LevelFile& level, LevelReport& report) {
    auto problem = [&report](std::string p) { report.problems.push_back(std::move(p)); };
    const TrackPath path(level);
    const float length = path.length();
    // Stored before the early return below, so the report has the split points even when the
    // finish is misplaced.
    report.splits = SplitGates(level, path);
    // The start line is where the run clock starts: off the track there is no "Start" trigger.
    if (level.startAt < 0.0f || level.startAt > length) {
        problem("no \"Start\" trigger: startAt " + Metres(level.startAt) + " lies off the track (0 to " + Metres(length) + ")");
    } else if (!path.At(level.startAt).road) {
        problem("no \"Start\" trigger on the road: startAt " + Metres(level.startAt) + " lies over a gap");
    }
    // Unlike the start, a finish at 0 is refused. The return also skips the route and coin checks,
    // so those problems show once `finishAt` lies on the track.
    if (level.finishAt <= 0.0f || level.finishAt > length) {
        problem("no \"Finish\" trigger: finishAt " + Metres(level.finishAt) + " lies off the track");
        return;
    }
    const TrackSample finish = path.At(level.finishAt);
    if (!finish.road) problem("no \"Finish\" trigger on the road: finishAt " + Metres(level.finishAt) + " lies over a gap");
    const std::vector<RoutePoint> route = BuildRoute(level, path);
    float nearest = std::numeric_limits<float>::max();
    // Distances are taken to the route's points, not to the lines between them. On a road 10 m
    // wide at the finish, some point has to come within 5 m of the finish's centre.
    for (const RoutePoint& p : route) nearest = std::min(nearest, glm::length(p.position - finish.position));
    if (route.empty() || nearest > finish.width * 0.5f) {
        problem("the finish is not reachable along the route (it passes " + Metres(nearest) + " from the finish line)");
    }
    auto checkCoin = [&](const glm::vec3& at, const std::string& which) {
        const TrackSample& s = NearestSample(path, at);
        // Negative while the coin is over the road: 6 m from the centre line of a 10 m road gives
        // 1 m beyond the edge, 3 m gives -2. The message shows a negative value as 0.
        const float off = Flat(at, s.position) - s.width * 0.5f;
        const float up = at.y - s.position.y;
        if (off > CoinReach::kBeyondEdge || up < -CoinReach::kBelow || up > CoinReach::kAbove) {
            problem(which + " at " + Metres(s.s) + " along the track is outside the route's corridor (no car can reach it): " + Metres(std::max(off, 0.0f)) +
                    " beyond the road's edge, " + Metres(up) + " above it");
        }
    };
    for (std::size_t i = 0; i < level.coins.size(); ++i) {
        const Placement& w = level.coins[i];
        for (int k = 0; k < w.count; ++k) {
            // Runs from 0 to 1 along the row to slide the coins sideways: three coins from side -2
            // to 2 sit at -2, 0 and 2. A single coin stays at `side`, which also avoids dividing
            // by zero.
            const float f = w.count > 1 ? static_cast<float>(k) / static_cast<float>(w.count - 1) : 0.0f;
            const TrackSample t = path.At(w.at + w.every * static_cast<float>(k));
            checkCoin(t.At(w.side + (w.sideTo - w.side) * f, w.up),
                      "coins[" + std::to_string(i) + "] coin " + std::to_string(k + 1));
        }
    }
    // Path rows are laid out as the game lays them (as objects), then thrown away.
    auto* scratch = engine::GameObject::Create("Level check");
    // Counts on across the path rows together, so the number in the message is not a position
    // within one row.
    int n = 0;
    for (const PathRowPlace& p : LayPathRows(level.pathRows, PathRowKind::Coins, path, &scratch->transform())) {
        checkCoin(p.position, "a coin of pathRows (coin " + std::to_string(++n) + ")");
    }
    engine::GameObject::Destroy(scratch);
}

void CheckRecord(const fs::path& root, LevelReport& report) {
    auto problem = [&report](std::string p) { report.problems.push_back(std::move(p)); };
    std::string why;
    const auto text = engine::OutsideFile::Read(root / "config" / "levels.json", &why);
    if (!text) {
        problem("no level record: config/levels.json cannot be read: " + why);
        return;
    }
    std::string error;
    const auto parsed = engine::json::Parse(*text, &error);
    if (!parsed) {
        problem("no level record: config/levels.json is not readable JSON (" + error + ")");
        return;
    }
    const engine::Json& table = *parsed;
    const std::size_t entry = static_cast<std::size_t>(report.number);  // entry 0 is a placeholder
    // The number is used directly as the index into the table, so level7.json, whose number is 6,
    // reads entry 6. Entry 0 is never accepted as a record.
    if (!table.is_array() || report.number <= 0 || entry >= table.size() || !table[entry].is_object()) {
        problem("no level record: config/levels.json has no entry " + std::to_string(entry));
        return;
    }
    const engine::Json& r = table[entry];
    // Each bad field gets its own line and the check goes on, so the star limits are still
    // compared when, say, only `coin` is missing.
    for (const char* key : {"bestTime", "coin", "bonus", "success", "time3Star", "time2Star"}) {
        const engine::Json* v = engine::json::Member(r, key);
        if (!v || !v->is_number()) problem(std::string("level record: '") + key + "' missing or not a number");
    }
    // This field is optional: without it the report keeps its default car, and `CheckReference`
    // compares the replay with that. A number such as 2.5 is refused because a car type is a whole
    // number.
    if (const engine::Json* car = engine::json::Member(r, "referenceCar")) {
        if (car->is_number_integer()) report.referenceCar = car->get<int>();
        else problem("level record: 'referenceCar' is not a car type");
    }
    const engine::Json* t3 = engine::json::Member(r, "time3Star");
    const engine::Json* t2 = engine::json::Member(r, "time2Star");
    // Nothing is added here, as the loop above has already reported these two fields.
    if (!t3 || !t2 || !t3->is_number() || !t2->is_number()) return;
    report.time3Star = t3->get<float>();
    report.time2Star = t2->get<float>();
    // Equal limits pass, so 30 s for both is accepted, while 40 s for three stars against 30 s for
    // two is not.
    if (!(*report.time3Star > 0.0f) || *report.time3Star > *report.time2Star) {
        problem("star limits out of order: time3Star " + Seconds(*report.time3Star) + " must be above 0 and at most time2Star " +
                Seconds(*report.time2Star));
    }
}

// A split point the reference run does not go through gives no split time to anyone (it may
// stand over a gap the cars jump, or off the way they take): said with where it is.
void CheckSplitsPassed(const Replay& reference, LevelReport& report) {
    // Without recorded poses there is no path to test against the split points, so nothing is
    // reported.
    if (!reference.HasPoses() || report.splits.empty()) return;
    // The number passed doubles as the index of the first point missed: with 1 of 3 passed, the
    // message names point 2 and takes its place from index 1.
    const std::size_t passed = SplitSteps(reference, report.splits).size();
    if (passed < report.splits.size()) {
        report.problems.push_back("the reference run does not go through split point " + std::to_string(passed + 1) + " (at " +
                                  Metres(report.splits[passed].at) + ")");
    }
}

void CheckReference(const fs::path& root, const std::string& gameVersion, LevelReport& report) {
    report.replayFile = root / "replays" / (report.file.stem().string() + ".replay");
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported as a missing replay.
    if (!fs::exists(report.replayFile, ec)) {
        report.problems.push_back("no reference replay (replays/" + report.replayFile.filename().string() + ")");
        return;
    }
    try {
        const Replay r = Replay::Load(report.replayFile, gameVersion);
        // The replay counts levels from 0 and the report from 1: number 6 matches replay level 5.
        // The tests form one chain, so the first mismatch alone is reported, and `referenceTime`
        // is set just for a finishing run of the right level and car.
        if (r.level != report.number - 1) {
            report.problems.push_back("the reference replay is of level " + std::to_string(r.level + 1) + ", not this one");
        } else if (r.car != report.referenceCar) {
            report.problems.push_back("the reference replay drives car " + std::to_string(r.car) + ", the record's referenceCar is " +
                                      std::to_string(report.referenceCar));
        } else if (r.end.result != "finish") {
            report.problems.push_back("the reference replay does not finish (it ends: " + r.end.result + ")");
        } else {
            report.referenceTime = r.end.time;
            CheckSplitsPassed(r, report);
        }
    } catch (const ReplayError& e) {
        report.problems.push_back(std::string("the reference replay cannot be read: ") + e.what());
    }
}

}  // namespace

std::vector<fs::path> ShippedLevelFiles(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Numbering starts at level2.json and ends at the first name not found: with files 2, 3 and 5
    // present, the result holds 2 and 3.
    for (int n = 2; fs::exists(root / "levels" / ("level" + std::to_string(n) + ".json"), ec); ++n) {
        files.push_back(root / "levels" / ("level" + std::to_string(n) + ".json"));
    }
    return files;
}

LevelReport CheckLevel(const fs::path& file, const std::string& gameVersion) {
    LevelReport report;
    report.file = file;
    // The file's number is one ahead of the record's: level7.json has number 6. An unfitting name
    // gives 0 - 1, raised to 0, which below means that no record or replay can be looked up.
    report.number = std::max(FileNumber(file) - 1, 0);
    std::string why;
    const auto text = engine::OutsideFile::Read(file, &why);
    if (!text) {
        report.problems.push_back("unreadable file: " + why);
        return report;
    }
    DataReader reader = DataReader::FromText(file.string(), *text);
    LevelFile level = LevelFile::Parse(reader);
    report.title = level.title;
    report.coins = level.cointAmount;
    report.coinKey = level.coinKey;
    for (const auto& p : reader.problems()) report.problems.push_back(p);
    for (const auto& p : reader.UnknownFields()) report.problems.push_back(p);
    // Only a level the reader accepts is laid out and kept in `report.level`. The record and the
    // replay are checked either way, since they depend on the file's name and place.
    if (reader.ok()) {
        CheckLayout(level, report);
        level.file = file.string();
        report.level = level;
    }
    if (report.number == 0) {
        report.problems.push_back("the file name is not levelN.json: no record or reference replay can be found for it");
        return report;
    }
    // The file is expected at levels/levelN.json under the root, so two steps up lead to the
    // folder that holds config and replays.
    const fs::path root = file.parent_path().parent_path();
    // Has to come before `CheckReference`, which compares the replay's car with the `referenceCar`
    // read here.
    CheckRecord(root, report);
    CheckReference(root, gameVersion, report);
    return report;
}

}  // namespace starlap
