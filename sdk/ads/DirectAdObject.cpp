/*
 * Ties an ad object's lifetime to its entry in DirectCore through a weak reference, so the object
 * can outlive the network.
 */
#include "sdk/ads/DirectAdObject.h"

#include "sdk/ads/DirectCore.h"

#include "engine/core/Log.h"

namespace sdk {

DirectAdObject::DirectAdObject(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit, const char* kind)
    : core_(std::move(core)), id_(id), unit_(std::move(unit)), kind_(kind) {}

// After an explicit Destroy the core finds no entry and returns, so the ad is not destroyed twice.
// A vanished network passes without a log.
DirectAdObject::~DirectAdObject() {
    if (auto core = core_.lock()) core->Destroy(id_);
}

std::shared_ptr<DirectCore> DirectAdObject::Core(const char* operation) const {
    auto core = core_.lock();
    if (!core) engine::Log::Warning("{}: {} after the second ad network shut down; ignored", kind_, operation);
    return core;
}

void DirectAdObject::Show() {
    if (auto core = Core("show")) core->Show(id_);
}

void DirectAdObject::Destroy() {
    if (auto core = core_.lock()) core->Destroy(id_);
}

}  // namespace sdk
