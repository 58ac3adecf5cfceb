// What the second network's ad objects (app-open ads, interstitials) share: a number in the
// network's core, their unit, and calls that do nothing but log once the network is gone.
// Destroying the object destroys the ad in the network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sdk {

class DirectCore;

class DirectAdObject {
public:
    DirectAdObject(std::weak_ptr<DirectCore> core, std::uint64_t id, std::string unit, const char* kind);
    ~DirectAdObject();
    DirectAdObject(const DirectAdObject&) = delete;
    DirectAdObject& operator=(const DirectAdObject&) = delete;

    void Show();
    void Destroy();
    const std::string& unit() const { return unit_; }

protected:
    // The network's core, or nothing (logged, naming `operation`) once it has shut down.
    std::shared_ptr<DirectCore> Core(const char* operation) const;
    // The same without a word: for queries that simply answer "no" once the network is gone.
    std::shared_ptr<DirectCore> QuietCore() const { return core_.lock(); }
    std::uint64_t id() const { return id_; }

private:
    std::weak_ptr<DirectCore> core_;
    std::uint64_t id_;
    std::string unit_;
    const char* kind_;
};

}  // namespace sdk
