// One full-screen format of the mediation network: interstitial or rewarded. Each unit holds at
// most one ad: idle -> loading -> ready -> shown, and a shown ad must be reloaded before it can
// show again. A shown ad goes on the network's screen; a rewarded one counts down before it pays
// its reward (once per show) and before it may be closed without losing it. Notices reach the
// game's handlers on the main loop, in the frame they fall due.
#pragma once

#include "sdk/ads/MediationContext.h"

#include <cstdint>
#include <map>
#include <string>

namespace sdk {

class MediationFullScreen {
public:
    MediationFullScreen(MediationContext& ctx, AdFormat format) : ctx_(ctx), format_(format) {}

    // Replaces the handlers registered before.
    void SetNotices(FullScreenNotices notices) { notices_ = std::move(notices); }
    // Asks for an ad; a unit that is loading or ready ignores it.
    void Load(const std::string& unit);
    bool IsReady(const std::string& unit) const;
    // Shows the ready ad; a unit with none answers with the display-failed notice.
    void Show(const std::string& unit, const std::string& placement = "");
    AdFormat format() const { return format_; }

    // The ad of this format was taken off screen by the player: hidden follows.
    void Closed(const ScreenAd& ad);
    void Clicked(const ScreenAd& ad);
    // Delivers one notice now, as a test script asks, with the readiness or screen change it
    // implies (loaded makes the unit ready, hidden takes its ad off screen). False when this
    // format has no such notice.
    bool Raise(MediationNotice notice, const std::string& unit, const MediationError& error);

private:
    enum class Stage { Idle, Loading, Ready, Shown };
    struct Slot {
        Stage stage = Stage::Idle;
        std::uint64_t serial = 0;  // a newer load or a scripted answer makes older answers stale
        HouseCreative creative;
        AdInfo info;
    };

    void Answer(const std::string& unit, std::uint64_t serial);
    void MakeReady(Slot& slot, const std::string& unit);
    void FailLoad(const std::string& unit, int code, std::string message);
    void FailDisplay(const std::string& unit, int code, std::string message, AdInfo info);
    void PutUp(const std::string& unit, const Slot& slot, const std::string& placement);
    void EndCountdown(std::uint64_t impression);
    void AutoClose(std::uint64_t impression);
    void TakeDown(const std::string& unit);
    std::string Label(MediationNotice notice) const;
    static AdInfo InfoOf(const ScreenAd& ad);

    MediationContext& ctx_;
    AdFormat format_;
    FullScreenNotices notices_;
    std::map<std::string, Slot> slots_;
};

}  // namespace sdk
