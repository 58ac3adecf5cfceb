/*
 * Holds one optional ad and numbers it on arrival, so a lookup with an earlier ad's number finds
 * nothing.
 */
#include "sdk/ads/AdScreen.h"

#include <algorithm>

namespace sdk {

std::uint64_t AdScreen::Put(ScreenAd ad) {
    ad.impression = ++lastImpression_;
    current_ = std::move(ad);
    return current_->impression;
}

ScreenAd* AdScreen::Find(std::uint64_t impression) {
    return current_ && current_->impression == impression ? &*current_ : nullptr;
}

std::optional<ScreenAd> AdScreen::Take() {
    std::optional<ScreenAd> out;
    out.swap(current_);
    return out;
}

std::optional<FullScreenAdView> AdScreen::View(double now) const {
    if (!current_) return std::nullopt;
    FullScreenAdView v;
    v.format = current_->format;
    v.unit = current_->unit;
    v.creative = current_->creative;
    // With a countdown ending at 12 and now at 9.5, 2.5 seconds are left and canClose is false;
    // from 12 on it is 0 and true.
    v.secondsLeft = std::max(0.0, current_->countdownEnd - now);
    v.canClose = v.secondsLeft <= 0.0;
    return v;
}

}  // namespace sdk
