// A loaded app-open ad of the second network, handed to the game by its load callback. It shows
// once: showing it again fails to present with an "already shown" error. Dropping the last
// reference destroys it. Safe to use from any thread, and after the network is gone (calls then
// do nothing but log).
#pragma once

#include "sdk/ads/DirectAdObject.h"
#include "sdk/ads/DirectTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdk {

class DirectCore;

class AppOpenAd : public DirectAdObject {
public:
    AppOpenAd(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit);

    // Replaces the handlers registered before. They run on the network's notice thread.
    void SetHandlers(AppOpenHandlers handlers);
};

}  // namespace sdk
