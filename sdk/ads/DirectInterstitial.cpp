#include "sdk/ads/DirectInterstitial.h"

#include "sdk/ads/DirectCore.h"

#include "engine/core/Log.h"

namespace sdk {

DirectInterstitial::DirectInterstitial(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit)
    : core_(std::move(core)), id_(id), unit_(std::move(unit)) {}

DirectInterstitial::~DirectInterstitial() {
    if (auto core = core_.lock()) core->Destroy(id_);
}

std::shared_ptr<DirectCore> DirectInterstitial::Core(const char* operation) const {
    auto core = core_.lock();
    if (!core) engine::Log::Warning("interstitial ad object: {} after the second ad network shut down; ignored", operation);
    return core;
}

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
    core->SetHandlers(id_, std::move(handlers));
}

void DirectInterstitial::Load(const AdRequest& request) {
    if (auto core = Core("load")) core->Load(id_, request);
}

bool DirectInterstitial::IsLoaded() const {
    auto core = core_.lock();
    return core && core->IsLoaded(id_);
}

void DirectInterstitial::Show() {
    if (auto core = Core("show")) core->Show(id_);
}

void DirectInterstitial::Destroy() {
    if (auto core = core_.lock()) core->Destroy(id_);
}

}  // namespace sdk
