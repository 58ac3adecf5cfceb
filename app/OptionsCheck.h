// The one place that checks a run's options, before anything (data folder, stores, window,
// services) is created. Each check names the option and says what it wants. To add an option:
// give it a field in Options, parse it in main.cpp, and check its value in CheckOptions.
#pragma once

#include "app/Options.h"

#include <set>
#include <string>

namespace app {

struct OptionLimits {
    static constexpr double kLongestRunSeconds = 7.0 * 24 * 3600;  // --run-for, --at
    static constexpr double kShortestFrame = 0.0001;               // --fixed-dt
    static constexpr double kLongestFrame = 1.0;
    static constexpr int kSmallestSide = 64;                       // --size
    static constexpr int kLargestSide = 4096;
    static constexpr int kLastCar = 4;                             // --car, and a replay's car
};

// Empty when every option can be used; otherwise the first problem, as a full sentence.
// `given` holds the names of the options on the command line ("--run-for"); `sizeText` is the
// raw --size value, parsed into options.width and options.height on success.
std::string CheckOptions(Options& options, const std::set<std::string>& given, const std::string& sizeText);

}  // namespace app
