// What the second ad network (app-open ads and its own interstitials) hands the game: errors,
// paid values, the initialisation status; the ad request the game builds; and the handler sets
// the game registers on an ad object. Handlers run on the network's own notice thread.
#pragma once

#include "sdk/ads/AdFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class AppOpenAd;

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

namespace direct_error {
inline constexpr int kInternal = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNetworkError = 2;  // load: the device has no network
inline constexpr int kNoFill = 3;
inline constexpr int kAdReused = 1;  // show: the ad object was already shown
inline constexpr int kNotReady = 4;  // show: the ad object has no loaded ad
inline constexpr int kAlreadyShowing = 5;
}  // namespace direct_error

struct AdError {
    int code = direct_error::kInternal;
    std::string domain;  // "load" or "show"
    std::string message;
    const std::string& GetMessage() const { return message; }
    std::string ToString() const;
};

// A paid notice: the impression's value in micros of the currency.
struct AdValue {
    std::string currencyCode;
    std::int64_t value = 0;
};

struct InitStatus {
    bool ready = true;
};

// What the game asks the network for with each load.
class AdRequest {
public:
    AdRequest& AddKeyword(std::string keyword) {
        keywords_.push_back(std::move(keyword));
        return *this;
    }
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    std::vector<std::string> keywords_;
};

struct AppOpenHandlers {
    std::function<void()> dismissed;
    std::function<void(const AdError&)> failedToPresent;
    std::function<void()> presented;
    std::function<void()> impressionRecorded;
    std::function<void(const AdValue&)> paid;
};

struct InterstitialHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> impressionRecorded;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdValue&)> paid;
};

// Receives the loaded app-open ad, or (ad absent) the error.
using AppOpenLoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error)>;

// The notices a test or the driver can raise by hand. App-open ads name three of them their own
// way: presented (opened), dismissed (closed), failed to present (failed to show).
enum class DirectNotice { InitComplete, Loaded, FailedToLoad, Opened, Closed, ImpressionRecorded, FailedToShow, Paid };
std::string_view DirectNoticeName(AdFormat format, DirectNotice notice);
// Either family of names: "presented" or "opening", "dismissed" or "closed", ...
bool ParseDirectNotice(std::string_view text, DirectNotice& out);

}  // namespace sdk
