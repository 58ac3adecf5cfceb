// What the mediation network hands the game with its notices: the ad description, the error of
// a failure, the reward, the SDK configuration; the named screen positions; and the handler sets
// the game registers for each format.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sdk {

enum class AdPosition { TopCenter, BottomCenter, CenterLeft };
std::string_view AdPositionName(AdPosition position);

// The ad a notice is about.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // US dollars for this impression
};

// Error codes the mediation network reports.
namespace mediation_error {
inline constexpr int kNoFill = 204;
inline constexpr int kInvalidUnit = -5603;
inline constexpr int kNotInitialized = -5601;
inline constexpr int kAlreadyShowing = -23;
inline constexpr int kNotReady = -24;
inline constexpr int kAlreadyShown = -25;
inline constexpr int kDisplayFailed = -4205;
inline constexpr int kScripted = -1;
}  // namespace mediation_error

struct MediationError {
    int code = 0;
    std::string message;
    // The form the game logs and reports: "MediationError(code: 204, message: No fill)".
    std::string ToString() const;
};

struct Reward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    std::string countryCode;  // empty until the network is initialised
};

using AdNotice = std::function<void(const std::string& unit, const AdInfo& info)>;
using LoadFailedNotice = std::function<void(const std::string& unit, const MediationError& error)>;
using DisplayFailedNotice = std::function<void(const std::string& unit, const MediationError& error, const AdInfo& info)>;
using RewardNotice = std::function<void(const std::string& unit, const Reward& reward, const AdInfo& info)>;

// Interstitials register the first seven; rewarded ads also receivedReward.
struct FullScreenNotices {
    AdNotice loaded;
    LoadFailedNotice loadFailed;
    DisplayFailedNotice displayFailed;
    AdNotice displayed;
    AdNotice clicked;
    AdNotice hidden;
    AdNotice revenuePaid;
    RewardNotice receivedReward;
};

// MRECs register these; banners register none.
struct AdViewNotices {
    AdNotice loaded;
    LoadFailedNotice loadFailed;
    AdNotice clicked;
    AdNotice revenuePaid;
    AdNotice expanded;
    AdNotice collapsed;
};

// The notices a test or the driver can raise by hand.
enum class MediationNotice {
    Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, ReceivedReward, RevenuePaid, Expanded, Collapsed
};
std::string_view MediationNoticeName(MediationNotice notice);
// "loaded", "loadFailed", "displayFailed", "displayed", "clicked", "hidden", "receivedReward",
// "revenuePaid", "expanded", "collapsed".
bool ParseMediationNotice(std::string_view text, MediationNotice& out);

}  // namespace sdk
