// An interstitial ad object of the second network: created for a unit, loaded with a request,
// shown once (showing it again fails with an "already shown" error; load a new object instead),
// destroyed when done. Dropping the last reference destroys it too. Safe to use from any
// thread, and after the network is gone (calls then do nothing but log).
#pragma once

#include "sdk/ads/DirectAdObject.h"
#include "sdk/ads/DirectTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdk {

class DirectCore;

class DirectInterstitial : public DirectAdObject {
public:
    DirectInterstitial(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit);

    // Replaces the handlers registered before. They run on the network's notice thread.
    void SetHandlers(InterstitialHandlers handlers);
    void Load(const AdRequest& request);
    bool IsLoaded() const;
};

}  // namespace sdk
