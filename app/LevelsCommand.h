// `starlap levels check [FILE...]` and `starlap levels list`: the level author's tools.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct LevelsRequest {
    std::string action;              // "check" or "list"
    std::vector<std::string> files;  // check: these level files instead of the shipped ones
};

// Prints the report; 0 when every level is sound, 1 with the list of problems otherwise.
int RunLevelsCommand(const LevelsRequest& request, const std::filesystem::path& dataDir);

}  // namespace app
