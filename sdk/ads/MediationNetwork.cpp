/*
 * Joins four ad formats to one shared context and drives them from the runtime's frame. Initialize
 * queues its completion on the context's timeline, and BeginFrame later runs it along with
 * whatever the formats promised. Close and Click go the other way, from the ad on screen to the
 * format it belongs to.
 */
#include "sdk/ads/MediationNetwork.h"

#include "sdk/ads/MediationScript.h"
#include "sdk/ads/NoticeCall.h"

#include "engine/core/Log.h"

namespace sdk {

namespace {
constexpr std::size_t kSdkKeyLength = 86;
}

// The context is declared before the formats, so it exists when they take their reference to it.
// Setting the clock here makes a promise given before the first BeginFrame count from the current
// time: at 12 s, a latency of 0.5 falls due at 12.5, not at 0.5.
MediationNetwork::MediationNetwork(engine::Runtime& runtime, AdsConfig config, AdProfile profile)
    : runtime_(runtime),
      ctx_(std::move(config), std::move(profile)),
      interstitial_(ctx_, AdFormat::Interstitial),
      rewarded_(ctx_, AdFormat::Rewarded),
      banner_(ctx_, AdFormat::Banner),
      mrec_(ctx_, AdFormat::Mrec) {
    ctx_.now = runtime_.time().unscaledTime;
}

MediationNetwork& MediationNetwork::Install(engine::Runtime& runtime, AdsConfig config, AdProfile profile) {
    engine::Log::Info("mediation: house ads with profile '{}' (seed {})", profile.name, profile.seed);
    return runtime.AddSystem<MediationNetwork>(runtime, std::move(config), std::move(profile));
}

MediationNetwork* MediationNetwork::Find() {
    return engine::Runtime::HasCurrent() ? engine::Runtime::Current().GetSystem<MediationNetwork>() : nullptr;
}

void MediationNetwork::SetInitializedHandler(std::function<void(const SdkConfiguration&)> handler) {
    initializedHandler_ = std::move(handler);
}

void MediationNetwork::SetSdkKey(std::string key) {
    if (key.size() != kSdkKeyLength) {
        engine::Log::Warning("mediation: the SDK key has {} characters, expected {}", key.size(), kSdkKeyLength);
    }
    sdkKey_ = std::move(key);
}

void MediationNetwork::Initialize() {
    if (sdkKey_.empty()) {
        engine::Log::Error("mediation: initialise without an SDK key; the network stays off");
        return;
    }
    if (initializing_ || ctx_.initialized) {
        engine::Log::Warning("mediation: initialise called again; ignored");
        return;
    }
    initializing_ = true;
    // With answers off, initializing_ stays true until the script completes the start by hand.
    if (!ctx_.Answers()) return;
    ctx_.Promise(ctx_.profile.initLatency, [this] { CompleteInitialization(); });
}

void MediationNetwork::CompleteInitialization() {
    // Both flags change before the notice goes out, so its handler already finds the network
    // initialised.
    ctx_.initialized = true;
    initializing_ = false;
    configuration_.countryCode = ctx_.profile.countryCode;
    CallNotice("mediation initialised", initializedHandler_, configuration_);
}

bool MediationNetwork::Close() {
    auto ad = ctx_.screen.Take();
    if (!ad) return false;
    if (auto* part = FullScreen(ad->format)) part->Closed(*ad);
    return true;
}

bool MediationNetwork::Click() {
    const auto& ad = ctx_.screen.current();
    if (!ad) return false;
    if (auto* part = FullScreen(ad->format)) part->Clicked(*ad);
    return true;
}

MediationScript MediationNetwork::Script() { return MediationScript(*this); }

MediationFullScreen* MediationNetwork::FullScreen(AdFormat format) {
    if (format == AdFormat::Interstitial) return &interstitial_;
    if (format == AdFormat::Rewarded) return &rewarded_;
    return nullptr;
}

MediationAdView* MediationNetwork::AdView(AdFormat format) {
    if (format == AdFormat::Banner) return &banner_;
    if (format == AdFormat::Mrec) return &mrec_;
    return nullptr;
}

void MediationNetwork::BeginFrame() {
    ctx_.now = runtime_.time().unscaledTime;
    ctx_.timeline.TakeDue(ctx_.now, due_);
    answersGiven_ += due_.size();

    // An answer promised by a handler in this loop goes to the timeline, not to due_, so even with
    // no delay it waits for a later frame.
    for (auto& answer : due_) answer();
    due_.clear();
}

}  // namespace sdk
