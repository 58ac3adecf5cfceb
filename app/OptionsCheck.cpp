#include "app/OptionsCheck.h"

#include "engine/core/WallClock.h"
#include "engine/platform/Paths.h"
#include "game/core/LevelData.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/analytics/RemoteTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {

namespace fs = std::filesystem;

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

std::string ParseSize(Options& o, const std::string& text) {
    if (text.empty()) return {};
    int w = 0, h = 0;
    char x = 0, tail = 0;
    const int lo = OptionLimits::kSmallestSide, hi = OptionLimits::kLargestSide;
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
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::string(option) + " wants a file, but '" + path + "' is a folder";
    std::ifstream in(path);
    if (!in) return std::string(option) + ": cannot read '" + path + "'";
    return {};
}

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
    for (const auto& assignment : o.adsOverrides) {
        if (!profile.Apply(assignment)) return "--ads: cannot apply '" + assignment + "' (see the warning above)";
    }
    return {};
}

// A level past the table would start, fail to load and fall back to Home: refuse it up front.
// Entry 0 of the table is a placeholder, so the playable levels are 0 .. size - 2.
std::string CheckLevel(const Options& o) {
    if (!o.level) return {};
    std::string error, text;
    try {
        text = engine::Paths::ReadAsset("config/levels.json");
    } catch (const std::exception& e) {
        return std::string("--level: ") + e.what();
    }
    const auto table = starlap::LevelData::ParseTable(text, error);
    if (!error.empty()) return "--level: the level table config/levels.json cannot be read: " + error;
    const int last = static_cast<int>(table.size()) - 2;
    if (last < 0) return "--level: the level table config/levels.json holds no level";
    if (*o.level > last) {
        return "--level wants a level from 0 to " + std::to_string(last) + ", got " + std::to_string(*o.level);
    }
    return {};
}

std::string CheckRemoteConfig(const Options& o) {
    if (o.remoteConfigFile.empty()) return {};
    if (auto e = CheckReadableFile("--remote-config", o.remoteConfigFile); !e.empty()) return e;
    std::ifstream in(o.remoteConfigFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    if (!sdk::RemoteTemplate::Parse(text, error)) return "--remote-config '" + o.remoteConfigFile + "': " + error;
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
    if (has("--run-for")) check(InRange("--run-for", o.runFor, 0.0, L::kLongestRunSeconds));
    check(InRange("--fixed-dt", o.fixedDt, L::kShortestFrame, L::kLongestFrame));
    if (has("--at")) check(InRange("--at", o.screenshotAt, 0.0, L::kLongestRunSeconds));
    if (o.headless && !o.screenshotPath.empty()) check("--screenshot needs a drawn frame: use --offscreen, not --headless");
    if (o.headless && o.offscreen) check("--headless and --offscreen exclude each other");
    if (o.screenshotPath.empty() && has("--at")) check("--at sets when --screenshot is taken; give --screenshot too");
    check(ParseSize(o, sizeText));
    if (!o.fakeTime.empty()) {
        std::string error;
        if (!engine::WallClock::ParseFakeTime(o.fakeTime, error)) check("--fake-time " + error);
    }
    if (o.drive && !o.driveFile.empty()) check(CheckReadableFile("--drive", o.driveFile));
    if (!o.replayFile.empty()) {
        if (o.level || o.bot || !o.recordFile.empty()) check("--replay plays its own level and car: leave out --level, --car, --bot and --record");
        check(CheckReadableFile("--replay", o.replayFile));
    }
    if (!o.recordFile.empty() && !o.level) check("--record goes with --level N");
    if (problems.empty()) check(CheckLevel(o));
    if (problems.empty()) check(CheckRemoteConfig(o));
    if (problems.empty()) check(CheckAds(o));
    return problems.empty() ? std::string() : problems.front();
}

}  // namespace app
