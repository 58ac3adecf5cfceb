/*
 * Decides whether a run can go ahead with the options it was given, and says what is wrong if not.
 * The helpers share one convention: an empty string means the value can be used, anything else is
 * the sentence to print. CheckOptions feeds their answers into one list in a fixed order and
 * returns the first entry. Checks that load the level table, a replay, the remote configuration or
 * the ad profiles come last, and each runs only while the list is still empty. The parsed window
 * size is the one result written back into the options.
 */
#include "app/OptionsCheck.h"

#include "app/GameStart.h"
#include "engine/core/WallClock.h"
#include "engine/platform/OutsideFile.h"
#include "engine/platform/Paths.h"
#include "game/core/LevelData.h"
#include "game/gameplay/Replay.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/analytics/RemoteTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>

namespace app {

namespace {

namespace fs = std::filesystem;

// Stream formatting keeps six significant digits, which hides float rounding: the lowest frame
// length, 0.0001 held as a float, is about 0.0000999999975 but still prints as 0.0001. The longest
// run prints in full as 604800.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// nan fails every comparison, so the range is tested as "inside", never as "not outside".
std::string InRange(const char* option, double v, double lo, double hi) {
    if (std::isfinite(v) && v >= lo && v <= hi) return {};
    return std::string(option) + " wants a number from " + Number(lo) + " to " + Number(hi) + ", got " + Number(v);
}

// Width, height and sizeGiven are written together after every test has passed, so a refused text
// changes none of them. An empty text means no size was asked for and leaves them as they are.
std::string ParseSize(Options& o, const std::string& text) {
    if (text.empty()) return {};
    int w = 0, h = 0;
    char x = 0, tail = 0;
    const int lo = OptionLimits::kSmallestSide, hi = OptionLimits::kLargestSide;
    // The fourth conversion exists to catch leftovers: "800x600" fills three fields and passes,
    // "800x600p" fills four and "800x" only two, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || (x != 'x' && x != 'X') || w < lo || h < lo ||
        w > hi || h > hi) {
        return "--size wants WxH with both sides from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got '" +
               text + "'";
    }
    o.width = w;
    o.height = h;
    o.sizeGiven = true;
    return {};
}

std::string CheckReadableFile(const char* option, const std::string& path) {
    if (auto why = engine::OutsideFile::Check(path); !why.empty()) return std::string(option) + " wants a file to read: " + why;
    return {};
}

// A replay goes to a regular file or a new path; a folder, a device, a pipe or a link standing
// there is never replaced.
std::string CheckRecordTarget(const std::string& path) {
    if (auto why = starlap::ReplayTargetProblem(path); !why.empty()) return "--record: " + why;
    // A bare file name has an empty parent path, so the current folder is looked up in its place.
    // A parent that does not exist passes this check; one that exists as something other than a
    // folder does not.
    const fs::path parent = fs::path(path).parent_path();
    const auto kind = engine::OutsideFile::KindOf(parent.empty() ? fs::path(".") : parent);
    if (kind != engine::FileKind::Missing && kind != engine::FileKind::Folder) {
        return "--record: '" + parent.string() + "' is " + engine::OutsideFile::Describe(kind) + ", not a folder to write '" +
               fs::path(path).filename().string() + "' in";
    }
    return {};
}

std::string CheckScene(const std::string& scene) {
    const auto names = GameStart::SceneNames();
    if (std::find(names.begin(), names.end(), scene) != names.end()) return {};
    std::string known;
    // The list is still empty at the first name, so the separator goes between names and not in
    // front.
    for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
    return "--scene: no scene named '" + scene + "' (there are: " + known + ")";
}

// The ad configuration is loaded only when a profile or an override was given, so other runs do
// not depend on it here.
std::string CheckAds(const Options& o) {
    if (o.adsProfile.empty() && o.adsOverrides.empty()) return {};
    auto config = sdk::AdsConfig::Load();
    const auto names = config.ProfileNames();
    if (!o.adsProfile.empty() && std::find(names.begin(), names.end(), o.adsProfile) == names.end()) {
        std::string known;
        for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
        return "--ads-profile: no profile named '" + o.adsProfile + "' in config/ads.json (there are: " + known + ")";
    }
    auto profile = config.Profile(o.adsProfile);
    // The overrides are tried in list order on a local profile that is dropped on return. What
    // counts is whether each one is accepted; the first refused one is named.
    for (const auto& assignment : o.adsOverrides) {
        if (!profile.Apply(assignment)) return "--ads: cannot apply '" + assignment + "' (see the warning above)";
    }
    return {};
}

// The number of playable levels (entry 0 of the table is a placeholder), or a problem for `option`.
std::string PlayableLevels(const char* option, int& count) {
    // The count may be used only when the returned string is empty: it is untouched if reading or
    // parsing fails, and zero or less if the table holds no level.
    std::string error, text;
    try {
        text = engine::Paths::ReadAsset("config/levels.json");
    } catch (const std::exception& e) {
        return std::string(option) + ": " + e.what();
    }
    const auto table = starlap::LevelData::ParseTable(text, error);
    if (!error.empty()) return std::string(option) + ": the level table config/levels.json cannot be read: " + error;
    // The size is made signed before the subtraction, so an empty table gives -1 and is caught by
    // the next test instead of wrapping to a huge number. A table of 31 entries gives 30 levels,
    // numbered 0 to 29.
    count = static_cast<int>(table.size()) - 1;
    if (count <= 0) return std::string(option) + ": the level table config/levels.json holds no level";
    return {};
}

// A level past the table would start, fail to load and fall back to Home: refuse it up front.
std::string CheckLevel(const Options& o) {
    // This asks whether a level was given, not what it is, so level 0 is still checked.
    if (!o.level) return {};
    int count = 0;
    if (auto problem = PlayableLevels("--level", count); !problem.empty()) return problem;
    if (*o.level < 0 || *o.level >= count) {
        return "--level wants a level from 0 to " + std::to_string(count - 1) + ", got " + std::to_string(*o.level);
    }
    return {};
}

// A replay of a level or car the game does not have would write them into the player record.
// (A replay that does not read is refused when it is played, saying why.)
std::string CheckReplayLevel(const Options& o) {
    if (o.replayFile.empty()) return {};
    starlap::Replay tape;
    try {
        tape = starlap::Replay::Load(o.replayFile, "");
    } catch (const starlap::ReplayError&) {
        return {};
    }
    int count = 0;
    if (auto problem = PlayableLevels("--replay", count); !problem.empty()) return problem;
    // Levels count from 0, so with 30 of them a tape of level 29 passes and one of level 30 is
    // already past the end.
    if (tape.level >= count) {
        return "--replay '" + o.replayFile + "' is of level " + std::to_string(tape.level) + ", past the level table (levels 0 to " +
               std::to_string(count - 1) + ")";
    }
    if (tape.car > OptionLimits::kLastCar) {
        return "--replay '" + o.replayFile + "' drives car " + std::to_string(tape.car) + "; the cars are 0 to " +
               std::to_string(OptionLimits::kLastCar);
    }
    return {};
}

// The file is read and parsed here just to find out whether that works; the parsed template is not
// kept. Both steps report through the same error text.
std::string CheckRemoteConfig(const Options& o) {
    if (o.remoteConfigFile.empty()) return {};
    std::string error;
    const auto text = engine::OutsideFile::Read(o.remoteConfigFile, &error);
    if (!text) return "--remote-config wants a file to read: " + error;
    if (!sdk::RemoteTemplate::Parse(*text, error)) return "--remote-config '" + o.remoteConfigFile + "': " + error;
    return {};
}

}  // namespace

std::string CheckOptions(Options& o, const std::set<std::string>& given, const std::string& sizeText) {
    using L = OptionLimits;
    std::vector<std::string> problems;
    auto check = [&problems](std::string p) {
        if (!p.empty()) problems.push_back(std::move(p));
    };
    auto has = [&given](const char* name) { return given.count(name) > 0; };
    // The two times are tested only if they were typed, so a default outside the range, standing
    // for "not set", is not refused. The frame length below is tested on every run.
    if (has("--run-for")) check(InRange("--run-for", o.runFor, 0.0, L::kLongestRunSeconds));
    // The frame length is kept as a float: the bounds are compared as the float they become, so
    // the documented lower bound 0.0001 itself is taken.
    check(InRange("--fixed-dt", o.fixedDt, static_cast<float>(L::kShortestFrame), L::kLongestFrame));
    if (has("--at")) check(InRange("--at", o.screenshotAt, 0.0, L::kLongestRunSeconds));
    if (o.headless && !o.screenshotPath.empty()) check("--screenshot needs a drawn frame: use --offscreen, not --headless");
    if (o.headless && o.offscreen) check("--headless and --offscreen exclude each other");
    if (o.screenshotPath.empty() && has("--at")) check("--at sets when --screenshot is taken; give --screenshot too");
    check(ParseSize(o, sizeText));
    if (!o.fakeTime.empty()) {
        std::string error;
        if (!engine::WallClock::ParseFakeTime(o.fakeTime, error)) check("--fake-time " + error);
    }
    if (o.drive && !o.driveFile.empty()) {
        std::string problem = CheckReadableFile("--drive", o.driveFile);
        // The kind is looked up again to add a hint for someone who passed a pipe or a terminal
        // where a plain --drive would do.
        const auto kind = engine::OutsideFile::KindOf(o.driveFile);
        if (!problem.empty() && (kind == engine::FileKind::NamedPipe || kind == engine::FileKind::CharacterDevice)) {
            problem += " (for commands from the standard input, give --drive without a file)";
        }
        check(problem);
    }
    if (!o.replayFile.empty()) {
        if (o.level || o.bot || !o.recordFile.empty()) check("--replay plays its own level and car: leave out --level, --car, --bot and --record");
        check(CheckReadableFile("--replay", o.replayFile));
    }
    if (!o.recordFile.empty() && !o.level) check("--record goes with --level N");
    if (!o.recordFile.empty()) check(CheckRecordTarget(o.recordFile));
    if (!o.scene.empty()) check(CheckScene(o.scene));
    // From here on order matters: a replay is loaded only after the checks above found its path
    // readable, and a single earlier problem skips all four of these loads.
    if (problems.empty()) check(CheckLevel(o));
    if (problems.empty()) check(CheckReplayLevel(o));
    if (problems.empty()) check(CheckRemoteConfig(o));
    if (problems.empty()) check(CheckAds(o));
    return problems.empty() ? std::string() : problems.front();
}

}  // namespace app
