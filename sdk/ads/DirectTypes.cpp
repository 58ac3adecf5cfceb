/*
 * Translates notices to and from text through one table shared by both directions, and formats an
 * error as text.
 */
#include "sdk/ads/DirectTypes.h"

#include <fmt/format.h>

#include <array>

namespace sdk {

namespace {
struct NoticeNames {
    DirectNotice notice;
    std::string_view interstitial;
    std::string_view appOpen;
};
// A notice without a row here prints as "unknown" and cannot be parsed, so a new enum value needs
// one.
constexpr std::array<NoticeNames, 8> kNames{{
    {DirectNotice::InitComplete, "initComplete", "initComplete"},
    {DirectNotice::Loaded, "loaded", "loaded"},
    {DirectNotice::FailedToLoad, "failedToLoad", "failedToLoad"},
    {DirectNotice::Opened, "opening", "presented"},
    {DirectNotice::Closed, "closed", "dismissed"},
    {DirectNotice::ImpressionRecorded, "impressionRecorded", "impressionRecorded"},
    {DirectNotice::FailedToShow, "failedToShow", "failedToPresent"},
    {DirectNotice::Paid, "paid", "paid"},
}};
}  // namespace

std::string AdError::ToString() const {
    return fmt::format("AdError(code: {}, domain: {}, message: {})", code, domain, message);
}

// Formats other than app-open get the interstitial name: Closed is "dismissed" for app-open and
// "closed" otherwise.
std::string_view DirectNoticeName(AdFormat format, DirectNotice notice) {
    for (const auto& n : kNames) {
        if (n.notice == notice) return format == AdFormat::AppOpen ? n.appOpen : n.interstitial;
    }
    return "unknown";
}

// The match is exact and case-sensitive, and out is left untouched on false.
bool ParseDirectNotice(std::string_view text, DirectNotice& out) {
    for (const auto& n : kNames) {
        if (n.interstitial == text || n.appOpen == text) {
            out = n.notice;
            return true;
        }
    }
    return false;
}

}  // namespace sdk
