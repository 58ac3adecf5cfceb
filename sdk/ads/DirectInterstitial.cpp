/*
 * Gives the game a handle on one interstitial in DirectCore, passing calls on by number; the load
 * state lives in the core, and an answer reaches the handlers registered when it is delivered.
 */
#include "sdk/ads/DirectInterstitial.h"

#include "sdk/ads/DirectCore.h"

#include "engine/core/Log.h"

namespace sdk {

DirectInterstitial::DirectInterstitial(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit)
    : DirectAdObject(std::move(core), id, std::move(unit), "interstitial ad object") {}

// Replaces the whole set, so handlers left empty are cleared. Set them before Load to be sure of
// hearing its answer.
void DirectInterstitial::SetHandlers(InterstitialHandlers h) {
    auto core = Core("set handlers");
    if (!core) return;
    DirectHandlers handlers;
    handlers.loaded = std::move(h.loaded);
    handlers.failedToLoad = std::move(h.failedToLoad);
    handlers.opened = std::move(h.opening);
    handlers.closed = std::move(h.closed);
    handlers.impressionRecorded = std::move(h.impressionRecorded);
    handlers.failedToShow = std::move(h.failedToShow);
    handlers.paid = std::move(h.paid);
    core->SetHandlers(id(), std::move(handlers));
}

void DirectInterstitial::Load(const AdRequest& request) {
    if (auto core = Core("load")) core->Load(id(), request);
}

bool DirectInterstitial::IsLoaded() const {
    // Uses QuietCore so that frequent polling after shutdown doesn't fill the log.
    auto core = QuietCore();
    return core && core->IsLoaded(id());
}

}  // namespace sdk
