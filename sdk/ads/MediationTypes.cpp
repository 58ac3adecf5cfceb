/*
 * Maps notices and screen positions to their text and formats errors for logs; one table serves
 * both directions of the notice names, so they cannot drift apart.
 */
#include "sdk/ads/MediationTypes.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace sdk {

namespace {
// The size must match the rows. A spare slot would hold Loaded with an empty name, and
// ParseMediationNotice() would then accept empty text as Loaded.
constexpr std::array<std::pair<MediationNotice, std::string_view>, 10> kNotices{{
    {MediationNotice::Loaded, "loaded"},
    {MediationNotice::LoadFailed, "loadFailed"},
    {MediationNotice::DisplayFailed, "displayFailed"},
    {MediationNotice::Displayed, "displayed"},
    {MediationNotice::Clicked, "clicked"},
    {MediationNotice::Hidden, "hidden"},
    {MediationNotice::ReceivedReward, "receivedReward"},
    {MediationNotice::RevenuePaid, "revenuePaid"},
    {MediationNotice::Expanded, "expanded"},
    {MediationNotice::Collapsed, "collapsed"},
}};
}  // namespace

std::string_view AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::TopCenter: return "topCenter";
        case AdPosition::BottomCenter: return "bottomCenter";
        case AdPosition::CenterLeft: return "centerLeft";
    }
    return "topCenter";
}

std::string MediationError::ToString() const { return fmt::format("MediationError(code: {}, message: {})", code, message); }

std::string_view MediationNoticeName(MediationNotice notice) {
    for (const auto& [n, name] : kNotices) {
        if (n == notice) return name;
    }
    return "unknown";
}

// The match is exact and case-sensitive: "loaded" parses, "Loaded" does not. On false, out keeps
// its previous value.
bool ParseMediationNotice(std::string_view text, MediationNotice& out) {
    for (const auto& [n, name] : kNotices) {
        if (name == text) {
            out = n;
            return true;
        }
    }
    return false;
}

}  // namespace sdk
