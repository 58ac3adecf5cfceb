// A loaded app-open ad of the second network, handed to the game by its load callback. It shows
// once: showing it again fails to present with an "already shown" error. Dropping the last
// reference destroys it. Safe to use from any thread, and after the network is gone (calls then
// do nothing but log).
#pragma once

#include "sdk/ads/DirectTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdk {

class DirectCore;

class AppOpenAd {
public:
    AppOpenAd(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit);
    ~AppOpenAd();
    AppOpenAd(const AppOpenAd&) = delete;
    AppOpenAd& operator=(const AppOpenAd&) = delete;

    // Replaces the handlers registered before. They run on the network's notice thread.
    void SetHandlers(AppOpenHandlers handlers);
    void Show();
    void Destroy();
    const std::string& unit() const { return unit_; }

private:
    std::shared_ptr<DirectCore> Core(const char* operation) const;

    std::weak_ptr<DirectCore> core_;
    std::uint64_t id_;
    std::string unit_;
};

}  // namespace sdk
