/*
 * Takes one slot per ad unit through loading, ready and shown, and reports each outcome to the
 * game's notices. Load promises an Answer that fills the slot; Show spends it and puts the ad on
 * the screen, where the later countdown and close steps find it by impression number. The screen
 * belongs to the shared context, so an ad of another format blocks a Show here too. Failures,
 * closes and clicks are notified through zero-delay promises on the timeline, while Raise calls
 * the handlers directly.
 */
#include "sdk/ads/MediationFullScreen.h"

#include "sdk/ads/NoticeCall.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sdk {

namespace me = mediation_error;

std::string MediationFullScreen::Label(MediationNotice notice) const {
    return std::string(AdFormatName(format_)) + " " + std::string(MediationNoticeName(notice));
}

AdInfo MediationFullScreen::InfoOf(const ScreenAd& ad) {
    return AdInfo{ad.unit, ad.networkName, ad.placement, ad.revenueUsd};
}

void MediationFullScreen::Load(const std::string& unit) {
    if (unit.empty()) {
        engine::Log::Warning("mediation: {} load without an ad unit", AdFormatName(format_));
        FailLoad(unit, me::kInvalidUnit, "Invalid ad unit");
        return;
    }
    if (!ctx_.initialized) {
        FailLoad(unit, me::kNotInitialized, "The network is not initialised");
        return;
    }
    Slot& slot = slots_[unit];
    // A repeated load is dropped without a notice while an answer is owed or an ad is waiting. An
    // idle or shown slot starts over.
    if (slot.stage == Stage::Loading || slot.stage == Stage::Ready) return;
    slot.stage = Stage::Loading;
    std::uint64_t serial = ++slot.serial;
    // The slot stays in Loading, and further loads are ignored, until a script raises Loaded or
    // LoadFailed for the unit.
    if (!ctx_.Answers()) return;
    ctx_.Promise(ctx_.DrawLatency(), [this, unit, serial] { Answer(unit, serial); });
}

bool MediationFullScreen::IsReady(const std::string& unit) const {
    auto it = slots_.find(unit);
    return it != slots_.end() && it->second.stage == Stage::Ready;
}

void MediationFullScreen::Answer(const std::string& unit, std::uint64_t serial) {
    auto it = slots_.find(unit);
    // The serial no longer matches when a script has settled this load in the meantime.
    if (it == slots_.end() || it->second.serial != serial || it->second.stage != Stage::Loading) return;
    Slot& slot = it->second;
    if (!ctx_.DrawFill()) {
        // Set before the notice, so the handler can call Load again at once; in Loading that call
        // would be ignored.
        slot.stage = Stage::Idle;
        CallNotice(Label(MediationNotice::LoadFailed), notices_.loadFailed, unit, MediationError{me::kNoFill, "No fill"});
        return;
    }
    MakeReady(slot, unit);
    AdInfo info = slot.info;  // the handler may load or show and so change the slot
    CallNotice(Label(MediationNotice::Loaded), notices_.loaded, unit, info);
}

void MediationFullScreen::MakeReady(Slot& slot, const std::string& unit) {
    // The slot keeps its old creative when none is configured. Answer gets here only after a fill,
    // which needs creatives, so this concerns scripted loads.
    if (auto creative = ctx_.DrawCreative()) slot.creative = *creative;
    slot.info = ctx_.DrawInfo(format_, unit);
    slot.stage = Stage::Ready;
}

// The slot is not touched, so a refused load leaves its stage as it was. The error is captured by
// value because it outlives this call.
void MediationFullScreen::FailLoad(const std::string& unit, int code, std::string message) {
    MediationError error{code, std::move(message)};
    ctx_.Promise(0.0, [this, unit, error] { CallNotice(Label(MediationNotice::LoadFailed), notices_.loadFailed, unit, error); });
}

void MediationFullScreen::FailDisplay(const std::string& unit, int code, std::string message, AdInfo info) {
    MediationError error{code, std::move(message)};
    ctx_.Promise(0.0, [this, unit, error, info] {
        CallNotice(Label(MediationNotice::DisplayFailed), notices_.displayFailed, unit, error, info);
    });
}

void MediationFullScreen::Show(const std::string& unit, const std::string& placement) {
    auto it = slots_.find(unit);
    // Copied up front so that the failure notices below can describe the ad. A unit that was never
    // loaded gets an empty description with just the unit and placement filled in.
    AdInfo info = it != slots_.end() ? it->second.info : AdInfo{};
    info.adUnitIdentifier = unit;
    info.placement = placement;
    // Checked before the slot, which stays Ready, so the same ad can still be shown once the
    // screen is free.
    if (ctx_.screen.Busy()) return FailDisplay(unit, me::kAlreadyShowing, "Another ad is already showing", info);
    if (it == slots_.end() || it->second.stage != Stage::Ready) {
        // A slot stays Shown until it is loaded again, which tells a second show apart from one
        // with nothing loaded, still loading or failed.
        bool spent = it != slots_.end() && it->second.stage == Stage::Shown;
        if (spent) return FailDisplay(unit, me::kAlreadyShown, "The ad was already shown", info);
        return FailDisplay(unit, me::kNotReady, "No ad is ready", info);
    }
    Slot& slot = it->second;
    // The ad is spent, but nothing goes on the screen and no notice is promised; the script raises
    // those itself.
    if (ctx_.scripted) {
        slot.stage = Stage::Shown;
        return;
    }
    if (ctx_.random.Chance(ctx_.profile.displayFailRate)) {
        // A failed display uses the ad up, so the unit needs a new Load before the next Show.
        slot.stage = Stage::Idle;
        return FailDisplay(unit, me::kDisplayFailed, "The ad failed to display", info);
    }
    slot.stage = Stage::Shown;
    PutUp(unit, slot, placement);
}

void MediationFullScreen::PutUp(const std::string& unit, const Slot& slot, const std::string& placement) {
    ScreenAd ad;
    ad.format = format_;
    ad.unit = unit;
    ad.creative = slot.creative;
    ad.networkName = slot.info.networkName;
    ad.placement = placement;
    ad.revenueUsd = slot.info.revenue;
    // Formats other than rewarded have no countdown, so theirs ends at the moment they go up.
    double countdown = format_ == AdFormat::Rewarded ? ctx_.profile.rewardedCountdown : 0.0;
    ad.countdownEnd = ctx_.now + countdown;
    std::uint64_t impression = ctx_.screen.Put(ad);
    // Taken from the screen ad and not from the slot, whose info lacks the placement of this show.
    AdInfo info = InfoOf(ad);
    // One promise for both notices keeps their order fixed: displayed, then revenue.
    ctx_.Promise(0.0, [this, unit, info] {
        CallNotice(Label(MediationNotice::Displayed), notices_.displayed, unit, info);
        CallNotice(Label(MediationNotice::RevenuePaid), notices_.revenuePaid, unit, info);
    });
    if (format_ == AdFormat::Rewarded) ctx_.Promise(countdown, [this, impression] { EndCountdown(impression); });
    if (ctx_.profile.ShouldAutoClose()) {
        // The longer of the two delays, so the ad does not close before its countdown ends: a
        // close after 3 with a countdown of 5 is due at 5, and after 8 it is due at 8.
        ctx_.Promise(std::max(ctx_.profile.autoCloseAfter, countdown), [this, impression] { AutoClose(impression); });
    }
}

void MediationFullScreen::EndCountdown(std::uint64_t impression) {
    ScreenAd* ad = ctx_.screen.Find(impression);
    // An ad closed before the countdown ran out is no longer found and earns no reward. The flag
    // keeps one impression from being rewarded twice.
    if (!ad || ad->rewarded || !ctx_.profile.grantsReward) return;
    ad->rewarded = true;
    // Copied before the notice, because the handler may close the ad that the pointer refers to.
    AdInfo info = InfoOf(*ad);
    Reward reward{ctx_.config.rewardLabel, ctx_.config.rewardAmount};
    CallNotice(Label(MediationNotice::ReceivedReward), notices_.receivedReward, info.adUnitIdentifier, reward, info);
}

void MediationFullScreen::AutoClose(std::uint64_t impression) {
    if (!ctx_.screen.Find(impression)) return;  // the player closed it first
    // The Find above showed that the screen holds this ad, so Take has one to return. Emptying the
    // screen before the notice lets the handler show the next ad without being told that one is
    // already showing.
    ScreenAd ad = *ctx_.screen.Take();
    CallNotice(Label(MediationNotice::Hidden), notices_.hidden, ad.unit, InfoOf(ad));
}

void MediationFullScreen::Closed(const ScreenAd& ad) {
    // The ad is captured by value, since the screen may be empty or hold another one when this
    // runs.
    ctx_.Promise(0.0, [this, ad] { CallNotice(Label(MediationNotice::Hidden), notices_.hidden, ad.unit, InfoOf(ad)); });
}

void MediationFullScreen::Clicked(const ScreenAd& ad) {
    ctx_.Promise(0.0, [this, ad] { CallNotice(Label(MediationNotice::Clicked), notices_.clicked, ad.unit, InfoOf(ad)); });
}

void MediationFullScreen::TakeDown(const std::string& unit) {
    const auto& up = ctx_.screen.current();
    // The screen is shared, so a script's notice for one unit must not remove an ad of another
    // unit or format.
    if (up && up->format == format_ && up->unit == unit) ctx_.screen.Take();
}

// Delivers one scripted notice after bringing slot and screen into line with it, so the handler
// sees the state it would expect. False means this format does not have that notice.
bool MediationFullScreen::Raise(MediationNotice notice, const std::string& unit, const MediationError& error) {
    if (notice == MediationNotice::Expanded || notice == MediationNotice::Collapsed) return false;
    if (notice == MediationNotice::ReceivedReward && format_ != AdFormat::Rewarded) return false;
    // Creates the slot if needed, so a script can raise notices for a unit the game never loaded.
    Slot& slot = slots_[unit];
    if (notice == MediationNotice::Loaded) MakeReady(slot, unit);
    // Makes the network's pending answer stale, or the same load could be answered twice.
    if (notice == MediationNotice::Loaded || notice == MediationNotice::LoadFailed) ++slot.serial;
    if (notice == MediationNotice::LoadFailed) slot.stage = Stage::Idle;
    if (notice == MediationNotice::DisplayFailed || notice == MediationNotice::Hidden) TakeDown(unit);
    AdInfo info = slot.info;
    info.adUnitIdentifier = unit;
    std::string label = Label(notice);
    switch (notice) {
        case MediationNotice::Loaded: CallNotice(label, notices_.loaded, unit, info); break;
        case MediationNotice::LoadFailed: CallNotice(label, notices_.loadFailed, unit, error); break;
        case MediationNotice::DisplayFailed: CallNotice(label, notices_.displayFailed, unit, error, info); break;
        case MediationNotice::Displayed: CallNotice(label, notices_.displayed, unit, info); break;
        case MediationNotice::Clicked: CallNotice(label, notices_.clicked, unit, info); break;
        case MediationNotice::Hidden: CallNotice(label, notices_.hidden, unit, info); break;
        case MediationNotice::RevenuePaid: CallNotice(label, notices_.revenuePaid, unit, info); break;
        case MediationNotice::ReceivedReward:
            CallNotice(label, notices_.receivedReward, unit, Reward{ctx_.config.rewardLabel, ctx_.config.rewardAmount}, info);
            break;
        case MediationNotice::Expanded:
        case MediationNotice::Collapsed: break;
    }
    return true;
}

}  // namespace sdk
