/*
 * Changes a profile one named setting at a time. FromJson takes the settings from an object's
 * members and Apply takes one from a line of text, and both end in Set, which finds the key in a
 * table and runs that row's reader. The readers check the kind and range of a value before they
 * write it, and Set works on a copy, so a refused value changes nothing.
 */
#include "sdk/ads/AdProfile.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <array>
#include <cctype>
#include <cmath>

namespace sdk {

namespace {

using engine::Json;

// Like the other readers here, it writes its output only on success. Strings and booleans are
// refused, as are infinities and NaN, which would slip past the range checks in ReadRate and
// ReadSeconds.
bool ReadFinite(const Json& v, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// Both ends are allowed: 0 and 1 pass, 1.2 is refused.
bool ReadRate(const Json& v, double& out) {
    double d = 0.0;
    if (!ReadFinite(v, d) || d < 0.0 || d > 1.0) return false;
    out = d;
    return true;
}

bool ReadSeconds(const Json& v, double& out) {
    double d = 0.0;
    if (!ReadFinite(v, d) || d < 0.0) return false;
    out = d;
    return true;
}

bool ReadBool(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

// A single number sets both ends; [min, max] sets a range.
bool ReadLatency(const Json& v, AdProfile& p) {
    double lo = 0.0, hi = 0.0;
    if (ReadSeconds(v, lo)) {
        p.loadLatencyMin = p.loadLatencyMax = lo;
        return true;
    }
    // Both ends are read into locals and compared before the profile is touched. [0.2, 0.8] gives
    // a minimum of 0.2 and a maximum of 0.8, while [0.8, 0.2] is refused rather than swapped.
    if (!v.is_array() || v.size() != 2 || !ReadSeconds(v[0], lo) || !ReadSeconds(v[1], hi) || hi < lo) return false;
    p.loadLatencyMin = lo;
    p.loadLatencyMax = hi;
    return true;
}

// Takes whole numbers from 0 up; -3 and 1.5 are refused. Unsigned values are tried first because
// the upper half of the 64-bit range does not fit the signed type used below.
bool ReadSeed(const Json& v, std::uint64_t& out) {
    if (v.is_number_unsigned()) {
        out = v.get<std::uint64_t>();
        return true;
    }
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0) {
        out = static_cast<std::uint64_t>(v.get<std::int64_t>());
        return true;
    }
    return false;
}

bool ReadCountry(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    // The casts to unsigned char matter: the character functions are undefined for negative
    // values, which a plain char can hold for non-ASCII bytes.
    if (s.size() != 2 || !std::isalpha(static_cast<unsigned char>(s[0])) ||
        !std::isalpha(static_cast<unsigned char>(s[1]))) {
        return false;
    }
    // Codes are stored in upper case, so "de" and "DE" give the same profile.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out = s;
    return true;
}

// true means Always, false means Never and the word "auto" means WhenHeadless; anything else is
// refused.
bool ReadAutoClose(const Json& v, AutoClose& out) {
    if (v.is_boolean()) {
        out = v.get<bool>() ? AutoClose::Always : AutoClose::Never;
        return true;
    }
    if (v.is_string() && v.get<std::string>() == "auto") {
        out = AutoClose::WhenHeadless;
        return true;
    }
    return false;
}

using Setter = bool (*)(AdProfile&, const Json&);
// The setter is a plain function pointer, so the lambdas in the table cannot capture anything and
// get the profile as an argument.
struct Key {
    std::string_view name;
    Setter set;
};

// A new setting needs a row here and a larger array size. An extra row without the larger size
// does not compile, and a size that is too large would leave a row with a null setter.
const std::array<Key, 14> kKeys{{
    {"seed", [](AdProfile& p, const Json& v) { return ReadSeed(v, p.seed); }},
    {"fillRate", [](AdProfile& p, const Json& v) { return ReadRate(v, p.fillRate); }},
    {"loadLatency", [](AdProfile& p, const Json& v) { return ReadLatency(v, p); }},
    {"initLatency", [](AdProfile& p, const Json& v) { return ReadSeconds(v, p.initLatency); }},
    {"displayFailRate", [](AdProfile& p, const Json& v) { return ReadRate(v, p.displayFailRate); }},
    {"grantsReward", [](AdProfile& p, const Json& v) { return ReadBool(v, p.grantsReward); }},
    {"rewardedCountdown", [](AdProfile& p, const Json& v) { return ReadSeconds(v, p.rewardedCountdown); }},
    {"countryCode", [](AdProfile& p, const Json& v) { return ReadCountry(v, p.countryCode); }},
    {"tablet", [](AdProfile& p, const Json& v) { return ReadBool(v, p.tablet); }},
    {"autoClose", [](AdProfile& p, const Json& v) { return ReadAutoClose(v, p.autoClose); }},
    {"autoCloseAfter", [](AdProfile& p, const Json& v) { return ReadSeconds(v, p.autoCloseAfter); }},
    {"refreshInterval", [](AdProfile& p, const Json& v) { return ReadSeconds(v, p.refreshInterval); }},
    {"answers", [](AdProfile& p, const Json& v) { return ReadBool(v, p.answers); }},
    // The name is informative only; it says which profile a run used.
    {"name", [](AdProfile& p, const Json& v) {
         if (!v.is_string()) return false;
         p.name = v.get<std::string>();
         return true;
     }},
}};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

bool AdProfile::Set(std::string_view key, const Json& value) {
    for (const auto& k : kKeys) {
        if (k.name != key) continue;
        // The setter works on a copy that replaces the profile only on success, so a reader that
        // failed halfway could not leave a mixed state.
        AdProfile trial = *this;
        if (!k.set(trial, value)) {
            engine::Log::Warning("ads profile: '{}' cannot be {}; keeping the current value", key,
                                 engine::json::Dump(value));
            return false;
        }
        *this = std::move(trial);
        return true;
    }
    engine::Log::Warning("ads profile: unknown setting '{}'", key);
    return false;
}

// Splits at the first '=', so later ones belong to the value, and trims both sides: " fillRate =
// 0.5 " sets fillRate to the number 0.5.
bool AdProfile::Apply(std::string_view assignment) {
    auto eq = assignment.find('=');
    if (eq == std::string_view::npos || Trim(assignment.substr(0, eq)).empty()) {
        engine::Log::Warning("ads profile: '{}' is not key=value", assignment);
        return false;
    }
    std::string_view key = Trim(assignment.substr(0, eq));
    std::string_view text = Trim(assignment.substr(eq + 1));
    // Plain words ("DE", "auto") are not JSON; take them as text.
    auto parsed = engine::json::Parse(text);
    // Text that does parse keeps its JSON type, so "name=7" arrives as a number and is refused,
    // while "countryCode=DE" arrives as a string.
    return Set(key, parsed ? *parsed : Json(std::string(text)));
}

int AdProfile::ApplyAll(const std::vector<std::string>& assignments) {
    int applied = 0;
    // A bad assignment does not stop the rest, and when a key is repeated the last valid value
    // wins.
    for (const auto& a : assignments) applied += Apply(a) ? 1 : 0;
    return applied;
}

// base is taken by value, so the caller's own profile stays as it was. Anything but an object
// yields base unchanged.
AdProfile AdProfile::FromJson(const Json& obj, AdProfile base) {
    if (!obj.is_object()) {
        engine::Log::Warning("ads profile: expected an object, found {}", engine::json::Dump(obj));
        return base;
    }
    for (const auto& [key, value] : obj.items()) base.Set(key, value);
    return base;
}

bool AdProfile::ShouldAutoClose() const {
    switch (autoClose) {
        case AutoClose::Always: return true;
        case AutoClose::Never: return false;
        // The platform is asked on each call; the profile stores only the rule, not its outcome.
        case AutoClose::WhenHeadless: return engine::Platform::isHeadless();
    }
    return false;
}

// The views point at string literals in the table, so they stay valid for the whole run.
std::vector<std::string_view> AdProfile::Keys() {
    std::vector<std::string_view> names;
    for (const auto& k : kKeys) names.push_back(k.name);
    return names;
}

}  // namespace sdk
