// Everything the command line can set for one run of the game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool offscreen = false;
    std::filesystem::path dataDir;     // empty: the XDG default
    double runFor = -1.0;              // game seconds; < 0 runs until quit
    float fixedDt = 1.0f / 60.0f;      // headless frame length
    std::string fakeTime;              // "YYYY-MM-DD HH:MM:SS" local
    std::string logLevel = "info";
    std::string logFile;
    std::string scene;                 // start in this scene instead of the game's boot
    std::string screenshotPath;
    double screenshotAt = -1.0;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;            // --size was given: it wins over the size the last run left
    bool drive = false;
    std::string driveFile;             // empty: standard input
    std::string remoteConfigFile;
    std::string adsProfile;                 // empty: the configured default
    std::vector<std::string> adsOverrides;  // key=value
    std::optional<bool> developmentBuild;
    std::optional<int> level;  // start straight in this zero-based level
    std::optional<int> car;    // with --level: drive this car (0..4) for this run only
    bool bot = false;          // with --level: the bot drives
    std::string replayFile;    // play this replay (its level and car)
    std::string recordFile;    // with --level: write this run's replay here
    bool showFps = false;                   // the frame-rate overlay starts shown (F3 toggles it)
};

}  // namespace app
