/*
 * Loads a remote template in two steps, text first and parsing second, and passes failure of
 * either step back as nothing plus a message in `error`. The kind chosen by the factory functions
 * decides how the stored string is used: as an asset path, a file path or the JSON itself. Nothing
 * is cached between loads.
 */
#include "sdk/analytics/RemoteTemplateSource.h"

#include "engine/platform/OutsideFile.h"
#include "engine/platform/Paths.h"
#include "sdk/analytics/SdkLog.h"

#include <exception>

namespace sdk {

RemoteTemplateSource RemoteTemplateSource::DefaultAsset() { return {Kind::Asset, kDefaultAsset}; }
RemoteTemplateSource RemoteTemplateSource::File(std::filesystem::path path) { return {Kind::File, path.string()}; }
RemoteTemplateSource RemoteTemplateSource::Text(std::string json) { return {Kind::Text, std::move(json)}; }

std::string RemoteTemplateSource::Describe() const {
    switch (kind_) {
        case Kind::Asset: return "asset " + where_;
        case Kind::File: return "file " + where_;
        // The stored string is the whole JSON here, so it is kept out of log lines.
        case Kind::Text: return "inline text";
    }
    return "inline text";
}

std::optional<std::string> RemoteTemplateSource::ReadText(std::string& error) const {
    if (kind_ == Kind::Text) return where_;
    if (kind_ == Kind::File) {
        return engine::OutsideFile::Read(where_, &error);
    }
    // ReadAsset reports failure by throwing, so the exception's message becomes `error`, matching
    // the file branch.
    try {
        return engine::Paths::ReadAsset(where_);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<RemoteTemplate> RemoteTemplateSource::Load(std::string& error) const {
    auto text = ReadText(error);
    if (!text) return std::nullopt;
    auto parsed = RemoteTemplate::Parse(*text, error);
    if (parsed) {
        for (const auto& w : parsed->warnings) SdkLog::Write(SdkLogLevel::Warning, "remote config " + Describe() + ": " + w);
    }
    return parsed;
}

}  // namespace sdk
