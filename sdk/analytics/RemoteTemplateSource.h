// Where the simulated server's template comes from: the shipped default asset
// (config/remote_config.json), a file named on the command line, or text given by a test. It is
// read afresh by every dependency check and fetch, as a server would be asked afresh.
#pragma once

#include "sdk/analytics/RemoteTemplate.h"

#include <filesystem>
#include <optional>
#include <string>

namespace sdk {

class RemoteTemplateSource {
public:
    static constexpr const char* kDefaultAsset = "config/remote_config.json";

    static RemoteTemplateSource DefaultAsset();
    static RemoteTemplateSource File(std::filesystem::path path);
    static RemoteTemplateSource Text(std::string json);

    // The template, or nothing with `error` saying what is wrong (missing file, bad JSON, shape).
    // Warnings about unusable fields are logged here, naming the source.
    std::optional<RemoteTemplate> Load(std::string& error) const;
    // For log lines: "asset config/remote_config.json", "file /path", "inline text".
    std::string Describe() const;

private:
    enum class Kind { Asset, File, Text };
    RemoteTemplateSource(Kind kind, std::string where) : kind_(kind), where_(std::move(where)) {}
    std::optional<std::string> ReadText(std::string& error) const;

    Kind kind_;
    std::string where_;
};

}  // namespace sdk
