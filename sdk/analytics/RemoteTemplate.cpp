/*
 * Turns the JSON text of a remote template into values and a behaviour profile. Parse fails only
 * for text that does not parse, a root that is not an object or a "parameters" entry that is not
 * one. Smaller mistakes are collected as warnings while the rest is still used, and the profile
 * readers leave defaults in place for absent keys.
 */
#include "sdk/analytics/RemoteTemplate.h"

#include "engine/core/Json.h"

#include <fmt/format.h>

#include <cmath>

namespace sdk {

namespace {

using engine::Json;

// The text form the server would send for a template value; nothing for values it cannot hold.
std::optional<std::string> ValueText(const Json& v) {
    // Text is passed on without JSON quotes, true becomes "true" and 12 becomes "12". Null, arrays
    // and objects give nothing, and Parse turns that into a warning.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return engine::json::Dump(v);
    return std::nullopt;
}

void ReadLatency(const Json& profile, const char* key, double& out, std::vector<std::string>& warnings) {
    if (!profile.contains(key)) return;
    double seconds = 0.0;
    // Read into a local first, so a rejected value such as -1 leaves the default in out untouched.
    if (!engine::json::Read(profile, key, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
        warnings.push_back(fmt::format("profile '{}' must be a number of seconds, zero or more", key));
        return;
    }
    out = seconds;
}

void ReadStatus(const Json& profile, RemoteProfile& out, std::vector<std::string>& warnings) {
    // An absent key keeps the default status, whereas a present but unknown one changes it.
    if (!profile.contains("dependencyStatus")) return;
    std::string name;
    engine::json::Read(profile, "dependencyStatus", name);
    if (auto status = ParseDependencyStatus(name)) {
        out.dependencyStatus = *status;
        return;
    }
    // An unknown name most likely meant some unavailable state; report it as the catch-all one.
    out.dependencyStatus = DependencyStatus::UnavailableOther;
    warnings.push_back(fmt::format("profile 'dependencyStatus' names no known status; using {}",
                                   DependencyStatusName(out.dependencyStatus)));
}

void ReadFetch(const Json& profile, RemoteProfile& out, std::vector<std::string>& warnings) {
    if (!profile.contains("fetch")) return;
    std::string outcome;
    engine::json::Read(profile, "fetch", outcome);
    if (outcome == "success") {
        out.fetch = FetchOutcome::Success;
    } else if (outcome == "fail") {
        out.fetch = FetchOutcome::Fail;
    } else if (outcome == "cancel") {
        out.fetch = FetchOutcome::Cancel;
    } else {
        // No assignment happens here, so the outcome stays at its default.
        warnings.push_back("profile 'fetch' must be \"success\", \"fail\" or \"cancel\"");
    }
}

void ReadFlags(const Json& profile, RemoteProfile& out, std::vector<std::string>& warnings) {
    if (profile.contains("dependencyStartError") && !engine::json::Read(profile, "dependencyStartError", out.dependencyStartError)) {
        warnings.push_back("profile 'dependencyStartError' must be true or false");
    }
    // The number is read straight into out, so a negative one is already stored when the check
    // rejects it. That is why the branch sets it back to 0.
    if (profile.contains("fetchStartErrors") &&
        (!engine::json::Read(profile, "fetchStartErrors", out.fetchStartErrors) || out.fetchStartErrors < 0)) {
        out.fetchStartErrors = 0;
        warnings.push_back("profile 'fetchStartErrors' must be a whole number, zero or more");
    }
}

RemoteProfile ReadProfile(const Json& profile, std::vector<std::string>& warnings) {
    RemoteProfile out;
    ReadStatus(profile, out, warnings);
    ReadLatency(profile, "dependencyLatency", out.dependencyLatency, warnings);
    ReadFetch(profile, out, warnings);
    ReadLatency(profile, "fetchLatency", out.fetchLatency, warnings);
    ReadLatency(profile, "activateLatency", out.activateLatency, warnings);
    ReadFlags(profile, out, warnings);
    return out;
}

}  // namespace

std::optional<RemoteTemplate> RemoteTemplate::Parse(std::string_view text, std::string& error) {
    std::string why;
    auto root = engine::json::Parse(text, &why);
    // A reason that starts with "parse error", or is empty, is wrapped as invalid JSON; other
    // reasons are passed on as they are.
    if (!root) {
        // Too deep or too large is said as such: the text may be valid JSON the game will not take.
        error = why.rfind("parse error", 0) == 0 || why.empty() ? "the text is not valid JSON (" + why + ")" : why;
        return std::nullopt;
    }
    if (!root->is_object()) {
        error = "the template must be a JSON object";
        return std::nullopt;
    }
    RemoteTemplate out;
    if (auto it = root->find("parameters"); it != root->end()) {
        // A template without "parameters" is accepted and has no values, but one of the wrong type
        // fails as a whole.
        if (!it->is_object()) {
            error = "\"parameters\" must be an object of key: value";
            return std::nullopt;
        }
        for (const auto& [key, value] : it->items()) {
            // One unusable value costs only its own key: {"a": 1, "b": null} yields a = "1" and a
            // warning for b.
            if (auto t = ValueText(value)) {
                out.values[key] = *t;
            } else {
                out.warnings.push_back(fmt::format("parameter '{}' must be a text, a number or true/false; left out", key));
            }
        }
    }
    if (auto it = root->find("profile"); it != root->end()) {
        // Unlike "parameters", a profile of the wrong type does not fail the template, so its
        // values still reach the caller.
        if (it->is_object()) {
            out.profile = ReadProfile(*it, out.warnings);
        } else {
            out.warnings.push_back("\"profile\" must be an object; the default behaviour is used");
        }
    }
    return out;
}

}  // namespace sdk
