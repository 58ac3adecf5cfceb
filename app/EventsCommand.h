// `starlap events`: prints the analytics events a run stored, one JSON object a line, oldest first.
#pragma once

#include <filesystem>
#include <string>

namespace app {

int RunEventsCommand(const std::filesystem::path& dataDir, const std::string& namePrefix);

}  // namespace app
