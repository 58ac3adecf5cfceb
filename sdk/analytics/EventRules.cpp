/*
 * Checks events and user properties against naming and size limits and returns the breaches as
 * text. Both checks share one name test, which stops at the first problem, then add their own
 * reserved-name and size tests. Nothing is thrown or altered, so the caller decides what a breach
 * means.
 */
#include "sdk/analytics/EventRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace sdk {

namespace {

// The underscore is part of each prefix: "ga_score" is refused, "gaming" is not.
constexpr std::array<std::string_view, 3> kReservedPrefixes{"firebase_", "google_", "ga_"};
constexpr std::array<std::string_view, 19> kReservedEvents{
    "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure", "app_clear_data",
    "app_exception", "app_remove", "app_update", "app_upgrade", "error", "first_open", "first_visit",
    "in_app_purchase", "os_update", "session_start", "session_start_with_rollout", "user_engagement"};
// These are matched whole, so "user_id" is reserved but "user_id_2" is not.
constexpr std::array<std::string_view, 5> kReservedProperties{
    "first_open_time", "first_visit_time", "last_deep_link_referrer", "user_id", "first_open_after_install"};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Returns what is wrong with a name, or nothing: 1..max characters, letters, digits and '_',
// beginning with a letter, and no reserved prefix.
std::string NameProblem(std::string_view name, std::size_t maxLength) {
    // The empty test must come first, because front() on an empty view is undefined.
    if (name.empty()) return "is empty";
    if (name.size() > maxLength) return fmt::format("is longer than {} characters", maxLength);
    // A leading digit or underscore fails here although IsNameChar accepts both further on:
    // "1st_lap" is refused, "lap_1" passes.
    if (!IsAsciiLetter(name.front())) return "does not begin with a letter";
    if (!std::all_of(name.begin(), name.end(), IsNameChar)) return "holds characters other than letters, digits and '_'";
    for (auto prefix : kReservedPrefixes) {
        if (name.starts_with(prefix)) return fmt::format("uses the reserved prefix '{}'", prefix);
    }
    // The empty string stands for "no problem"; callers test for it before they build a message.
    return {};
}

}  // namespace

std::vector<std::string> EventRules::CheckEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) {
    std::vector<std::string> out;
    if (auto p = NameProblem(name, kMaxNameLength); !p.empty()) out.push_back(fmt::format("event name '{}' {}", name, p));
    // Reserved names are well formed and pass NameProblem, so they need a test of their own.
    if (Contains(kReservedEvents, name)) out.push_back(fmt::format("event name '{}' is reserved", name));
    // 25 parameters pass and 26 are reported once; the loop below still checks each of them,
    // including those over the limit.
    if (params.size() > kMaxParameters) {
        out.push_back(fmt::format("event '{}' has {} parameters (at most {})", name, params.size(), kMaxParameters));
    }
    for (const auto& param : params) {
        if (auto p = NameProblem(param.name, kMaxNameLength); !p.empty()) {
            out.push_back(fmt::format("event '{}': parameter name '{}' {}", name, param.name, p));
        }
        const auto* text = std::get_if<std::string>(&param.value);
        // Only text has a size limit; get_if gives null for numbers, which skips the test.
        if (text && text->size() > kMaxTextLength) {
            out.push_back(fmt::format("event '{}': text of '{}' is longer than {} characters", name, param.name, kMaxTextLength));
        }
    }
    return out;
}

std::vector<std::string> EventRules::CheckUserProperty(std::string_view name, std::string_view value) {
    std::vector<std::string> out;
    if (auto p = NameProblem(name, kMaxPropertyNameLength); !p.empty()) out.push_back(fmt::format("user property name '{}' {}", name, p));
    if (Contains(kReservedProperties, name)) out.push_back(fmt::format("user property name '{}' is reserved", name));
    if (value.size() > kMaxPropertyValueLength) {
        out.push_back(fmt::format("user property '{}': value is longer than {} characters", name, kMaxPropertyValueLength));
    }
    return out;
}

}  // namespace sdk
