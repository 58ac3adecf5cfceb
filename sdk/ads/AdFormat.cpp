/*
 * Maps ad formats to names and back through one table of pairs, so a format added to the enum
 * needs a row here to be named and parsed.
 */
#include "sdk/ads/AdFormat.h"

#include <array>
#include <utility>

namespace sdk {

namespace {
constexpr std::array<std::pair<AdFormat, std::string_view>, 5> kNames{{
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::Banner, "banner"},
    {AdFormat::Mrec, "mrec"},
    {AdFormat::AppOpen, "appOpen"},
}};
}  // namespace

std::string_view AdFormatName(AdFormat format) {
    for (const auto& [f, name] : kNames) {
        if (f == format) return name;
    }
    return "unknown";
}

// The match is exact, including case, and out is left untouched when nothing matches.
bool ParseAdFormat(std::string_view text, AdFormat& out) {
    for (const auto& [f, name] : kNames) {
        if (name == text) {
            out = f;
            return true;
        }
    }
    return false;
}

// Defined by exclusion, so a newly added format counts as full-screen until it is listed here.
bool IsFullScreen(AdFormat format) { return format != AdFormat::Banner && format != AdFormat::Mrec; }

}  // namespace sdk
