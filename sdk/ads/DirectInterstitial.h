// An interstitial ad object of the second network: created for a unit, loaded with a request,
// shown once (showing it again fails with an "already shown" error; load a new object instead),
// destroyed when done. Dropping the last reference destroys it too. Safe to use from any
// thread, and after the network is gone (calls then do nothing but log).
#pragma once

#include "sdk/ads/DirectTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdk {

class DirectCore;

class DirectInterstitial {
public:
    DirectInterstitial(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit);
    ~DirectInterstitial();
    DirectInterstitial(const DirectInterstitial&) = delete;
    DirectInterstitial& operator=(const DirectInterstitial&) = delete;

    // Replaces the handlers registered before. They run on the network's notice thread.
    void SetHandlers(InterstitialHandlers handlers);
    void Load(const AdRequest& request);
    bool IsLoaded() const;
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
