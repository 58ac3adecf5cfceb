#include "sdk/ads/DirectNetwork.h"

#include "sdk/ads/DirectCore.h"
#include "sdk/ads/DirectInterstitial.h"
#include "sdk/ads/DirectScript.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace sdk {

DirectNetwork::DirectNetwork(engine::Runtime& runtime, AdsConfig config, AdProfile profile)
    : runtime_(runtime),
      mainThread_(runtime.mainThread().poster()),
      core_(std::make_shared<DirectCore>(std::move(config), std::move(profile))) {
    core_->TakeDue(runtime_.time().unscaledTime);  // sets the clock; nothing can be due yet
}

DirectNetwork::~DirectNetwork() = default;

DirectNetwork& DirectNetwork::Install(engine::Runtime& runtime, AdsConfig config, AdProfile profile) {
    // Logged before the move on the next line, which leaves the profile without its contents.
    engine::Log::Info("second ad network: house ads with profile '{}' (seed {})", profile.name, profile.seed);
    return runtime.AddSystem<DirectNetwork>(runtime, std::move(config), std::move(profile));
}

// HasCurrent is asked first, so a caller with no current runtime gets null.
DirectNetwork* DirectNetwork::Find() {
    return engine::Runtime::HasCurrent() ? engine::Runtime::Current().GetSystem<DirectNetwork>() : nullptr;
}

void DirectNetwork::Initialize(std::function<void(const InitStatus&)> done) { core_->Initialize(std::move(done)); }

// The queue of the runtime this network belongs to, never Runtime::Current(): that is main-loop
// state, and this is called from the notice thread. Through a poster, which drops the action
// once that runtime is gone.
void DirectNetwork::RunOnMainThread(std::function<void()> action) {
    if (action) mainThread_.Post(std::move(action));
}

void DirectNetwork::LoadAppOpen(const std::string& unit, ScreenOrientation /*orientation*/, const AdRequest& request,
                                AppOpenLoadCallback done) {
    core_->LoadAppOpen(unit, request, std::move(done));
}

std::shared_ptr<DirectInterstitial> DirectNetwork::CreateInterstitial(const std::string& unit) {
    return core_->CreateInterstitial(unit);
}

std::optional<FullScreenAdView> DirectNetwork::OnScreen() const { return core_->OnScreen(); }

bool DirectNetwork::Close() { return core_->Close(); }

void DirectNetwork::SetScripted(bool scripted) { core_->SetScripted(scripted); }

DirectScript DirectNetwork::Script() { return DirectScript(*this); }

std::size_t DirectNetwork::PendingAnswers() const { return core_->PendingAnswers(); }

// Reachability is read here, on the main loop, and handed to the answers the notice thread runs.
void DirectNetwork::BeginFrame() {
    const bool online = engine::Platform::internetReachability() != engine::NetworkReachability::NotReachable;
    Deliver(core_->TakeDue(runtime_.time().unscaledTime, online));
}

bool DirectNetwork::Deliver(std::vector<std::function<void()>> work) {
    if (work.empty()) return true;
    answersGiven_ += work.size();
    if (thread_.IsCurrent()) {  // a script raised from a handler: already on the right thread
        for (auto& w : work) w();
        return true;
    }
    std::uint64_t last = 0;
    for (auto& w : work) last = thread_.Hand(std::move(w));
    if (thread_.WaitFor(last, noticeWait_)) return true;
    engine::Log::Warning("second ad network: its notice thread is still busy after {} ms; the frame goes on",
                         noticeWait_.count());
    return false;
}

}  // namespace sdk
