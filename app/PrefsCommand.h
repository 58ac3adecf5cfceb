// `starlap prefs list|get|set|delete|check`: read and change the prefs store from a shell.
#pragma once

#include <filesystem>
#include <string>

namespace app {

struct PrefsRequest {
    std::string action;  // list, get, set, delete, check
    std::string key;
    std::string value;
    std::string kind;    // int, float, text, or empty: keep the key's kind, else text
};

// Prints results to stdout and problems to stderr; returns the process exit code.
int RunPrefsCommand(const std::filesystem::path& dataDir, const PrefsRequest& request);

}  // namespace app
