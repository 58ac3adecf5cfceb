/*
 * Turns an app-open ad's handlers into the shape DirectCore stores for both formats; showing and
 * destroying come from DirectAdObject.
 */
#include "sdk/ads/AppOpenAd.h"

#include "sdk/ads/DirectCore.h"

#include "engine/core/Log.h"

namespace sdk {

AppOpenAd::AppOpenAd(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit)
    : DirectAdObject(std::move(core), id, std::move(unit), "app-open ad") {}

// Each call fills a fresh DirectHandlers, so a handler left empty here clears the one set earlier.
void AppOpenAd::SetHandlers(AppOpenHandlers h) {
    auto core = Core("set handlers");
    if (!core) return;
    DirectHandlers handlers;
    handlers.closed = std::move(h.dismissed);
    handlers.failedToShow = std::move(h.failedToPresent);
    handlers.opened = std::move(h.presented);
    handlers.impressionRecorded = std::move(h.impressionRecorded);
    handlers.paid = std::move(h.paid);
    core->SetHandlers(id(), std::move(handlers));
}

}  // namespace sdk
