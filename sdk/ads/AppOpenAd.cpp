#include "sdk/ads/AppOpenAd.h"

#include "sdk/ads/DirectCore.h"

#include "engine/core/Log.h"

namespace sdk {

AppOpenAd::AppOpenAd(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit)
    : core_(std::move(core)), id_(id), unit_(std::move(unit)) {}

AppOpenAd::~AppOpenAd() {
    if (auto core = core_.lock()) core->Destroy(id_);
}

std::shared_ptr<DirectCore> AppOpenAd::Core(const char* operation) const {
    auto core = core_.lock();
    if (!core) engine::Log::Warning("app-open ad: {} after the second ad network shut down; ignored", operation);
    return core;
}

void AppOpenAd::SetHandlers(AppOpenHandlers h) {
    auto core = Core("set handlers");
    if (!core) return;
    DirectHandlers handlers;
    handlers.closed = std::move(h.dismissed);
    handlers.failedToShow = std::move(h.failedToPresent);
    handlers.opened = std::move(h.presented);
    handlers.impressionRecorded = std::move(h.impressionRecorded);
    handlers.paid = std::move(h.paid);
    core->SetHandlers(id_, std::move(handlers));
}

void AppOpenAd::Show() {
    if (auto core = Core("show")) core->Show(id_);
}

void AppOpenAd::Destroy() {
    if (auto core = core_.lock()) core->Destroy(id_);
}

}  // namespace sdk
