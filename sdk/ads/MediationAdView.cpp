/*
 * Keeps one banner or MREC view per ad unit and answers its loads from the shared context's
 * profile and draws. A view must be created first; calls for an unknown unit change nothing. Load
 * promises an Answer after a drawn latency, and Answer fills the view, sends the notice and
 * schedules the refresh that calls Load again. The view's serial ties these delayed steps to the
 * load that started them, so stale ones drop out. Raise sends the same notices by hand, without
 * latency or a fill draw.
 */
#include "sdk/ads/MediationAdView.h"

#include "sdk/ads/NoticeCall.h"

#include "engine/core/Log.h"

namespace sdk {

namespace {
// Standard ad sizes in density-independent pixels.
constexpr float kPhoneBannerWidth = 320.0f;
constexpr float kPhoneBannerHeight = 50.0f;
constexpr float kLeaderboardWidth = 728.0f;
constexpr float kLeaderboardHeight = 90.0f;
constexpr float kMrecWidth = 300.0f;
constexpr float kMrecHeight = 250.0f;
}  // namespace

std::string MediationAdView::Label(MediationNotice notice) const {
    return std::string(AdFormatName(format_)) + " " + std::string(MediationNoticeName(notice));
}

MediationAdView::View* MediationAdView::Find(const std::string& unit, const char* operation) {
    auto it = views_.find(unit);
    if (it != views_.end()) return &it->second;
    engine::Log::Info("mediation: {} '{}' was never created; {} ignored", AdFormatName(format_), unit, operation);
    return nullptr;
}

void MediationAdView::Create(const std::string& unit, AdPosition position) {
    if (unit.empty()) {
        engine::Log::Warning("mediation: {} create without an ad unit; ignored", AdFormatName(format_));
        return;
    }
    auto [it, added] = views_.try_emplace(unit);
    AdViewState& s = it->second.state;
    // Set before the check for an existing view, so a second Create still moves it while its size,
    // creative and serial stay.
    s.position = position;
    if (!added) return;  // creating twice keeps the view and only moves it
    s.format = format_;
    s.unit = unit;
    it->second.info.adUnitIdentifier = unit;
    bool banner = format_ == AdFormat::Banner;
    // A banner is 728x90 on a tablet and 320x50 otherwise; an MREC is 300x250 on both.
    s.width = banner ? (ctx_.profile.tablet ? kLeaderboardWidth : kPhoneBannerWidth) : kMrecWidth;
    s.height = banner ? (ctx_.profile.tablet ? kLeaderboardHeight : kPhoneBannerHeight) : kMrecHeight;
}

void MediationAdView::SetExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    if (View* v = Find(unit, "extra parameter")) v->state.extraParameters[key] = value;
}

void MediationAdView::SetWidth(const std::string& unit, float width) {
    View* v = Find(unit, "set width");
    if (!v) return;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // widths.
    if (format_ != AdFormat::Banner || !(width > 0.0f)) {
        engine::Log::Warning("mediation: width {} for {} '{}' ignored", width, AdFormatName(format_), unit);
        return;
    }
    v->state.width = width;
    // Height follows width in one step: 727 gives 50, 728 gives 90.
    v->state.height = width >= kLeaderboardWidth ? kLeaderboardHeight : kPhoneBannerHeight;
}

void MediationAdView::Load(const std::string& unit) {
    View* v = Find(unit, "load");
    if (!v) return;
    // Raised before the early return, so even a load that gets no answer cancels the pending
    // answer and refresh of the one before. Two quick loads take serials 1 and 2; the answer
    // carrying 1 then finds 2 and gives up.
    std::uint64_t serial = ++v->serial;
    if (!ctx_.initialized || !ctx_.Answers()) return;
    // The work captures the unit by value and looks the view up again when it runs; this object
    // has to outlive it.
    ctx_.Promise(ctx_.DrawLatency(), [this, unit, serial] { Answer(unit, serial); });
}

void MediationAdView::Answer(const std::string& unit, std::uint64_t serial) {
    auto it = views_.find(unit);
    if (it == views_.end() || it->second.serial != serial) return;
    View& v = it->second;
    // Refresh on a timer like a phone SDK; a failed refresh keeps the creative it had.
    if (v.autoRefresh) ScheduleRefresh(unit, serial);
    if (!ctx_.DrawFill()) {
        CallNotice(Label(MediationNotice::LoadFailed), notices_.loadFailed, unit,
                   MediationError{mediation_error::kNoFill, "No fill"});
        return;
    }
    // When no creative can be drawn the previous one stays, and the load still counts as filled.
    if (auto creative = ctx_.DrawCreative()) v.state.creative = *creative;
    v.info = ctx_.DrawInfo(format_, unit);
    v.state.loaded = true;
    // A new fill may earn again, and an MREC already visible is paid right after its loaded notice
    // instead of waiting for Show.
    v.impressionPaid = false;
    AdInfo info = v.info;
    CallNotice(Label(MediationNotice::Loaded), notices_.loaded, unit, info);
    if (v.state.visible) PayImpression(v);
}

// A refresh belongs to the load it follows: a newer load, or stopping the auto-refresh, drops it.
void MediationAdView::ScheduleRefresh(const std::string& unit, std::uint64_t serial) {
    // An interval of zero or less turns refreshing off. The interval counts from the answer, not
    // the request: with 30 s and a latency of 2 s, a load at 0 is answered at 2, reloads at 32 and
    // is answered at 34.
    if (!(ctx_.profile.refreshInterval > 0.0)) return;
    ctx_.Promise(ctx_.profile.refreshInterval, [this, unit, serial] {
        auto again = views_.find(unit);
        if (again != views_.end() && again->second.serial == serial && again->second.autoRefresh) Load(unit);
    });
}

void MediationAdView::StopAutoRefresh(const std::string& unit) {
    if (View* v = Find(unit, "stop auto-refresh")) v->autoRefresh = false;
}

void MediationAdView::StartAutoRefresh(const std::string& unit) {
    View* v = Find(unit, "start auto-refresh");
    if (!v || v->autoRefresh) return;
    v->autoRefresh = true;
    // A timer from before a stop may still be pending with the same serial. Whichever fires first
    // calls Load, which raises the serial and so drops the other.
    if (ctx_.initialized && ctx_.Answers()) ScheduleRefresh(unit, v->serial);
}

// An MREC earns once per creative it shows; banners report no revenue.
void MediationAdView::PayImpression(View& view) {
    if (format_ != AdFormat::Mrec || view.impressionPaid || !view.state.drawn()) return;
    // Marked before the notice goes out, so a handler that leads back here cannot earn twice for
    // one creative.
    view.impressionPaid = true;
    AdInfo info = view.info;
    CallNotice(Label(MediationNotice::RevenuePaid), notices_.revenuePaid, info.adUnitIdentifier, info);
}

void MediationAdView::UpdatePosition(const std::string& unit, AdPosition position) {
    if (View* v = Find(unit, "position update")) v->state.position = position;
}

void MediationAdView::Show(const std::string& unit) {
    View* v = Find(unit, "show");
    if (!v) return;
    v->state.visible = true;
    if (format_ == AdFormat::Mrec && v->state.loaded && !v->impressionPaid) {
        // PayImpression checks everything again when this runs, so several Show calls in a row
        // still pay once.
        ctx_.Promise(0.0, [this, unit] {
            auto it = views_.find(unit);
            if (it != views_.end()) PayImpression(it->second);
        });
    }
}

void MediationAdView::Hide(const std::string& unit) {
    if (View* v = Find(unit, "hide")) v->state.visible = false;
}

std::optional<AdViewState> MediationAdView::State(const std::string& unit) const {
    auto it = views_.find(unit);
    if (it == views_.end()) return std::nullopt;
    return it->second.state;
}

std::vector<AdViewState> MediationAdView::Drawn() const {
    std::vector<AdViewState> out;
    for (const auto& [unit, v] : views_) {
        if (v.state.drawn()) out.push_back(v.state);
    }
    return out;
}

// Last in the container's iteration order, not the most recently shown; null when no view is
// drawn. The pointer refers to the live view, so later changes show through it, unlike the copies
// from State and Drawn.
const AdViewState* MediationAdView::LastDrawn() const {
    const AdViewState* last = nullptr;
    for (const auto& [unit, v] : views_) {
        if (v.state.drawn()) last = &v.state;
    }
    return last;
}

bool MediationAdView::Raise(MediationNotice notice, const std::string& unit, const MediationError& error) {
    auto it = views_.find(unit);
    if (it == views_.end()) {
        engine::Log::Warning("mediation script: {} '{}' was never created", AdFormatName(format_), unit);
        return false;
    }
    View& v = it->second;
    std::string label = Label(notice);
    switch (notice) {
        case MediationNotice::Loaded:
            if (auto creative = ctx_.DrawCreative()) v.state.creative = *creative;
            v.info = ctx_.DrawInfo(format_, unit);
            v.state.loaded = true;
            v.impressionPaid = false;
            // Drops the answer or refresh still pending for an earlier load, so it cannot
            // overwrite the scripted one.
            ++v.serial;
            CallNotice(label, notices_.loaded, unit, AdInfo(v.info));
            return true;
        case MediationNotice::LoadFailed: CallNotice(label, notices_.loadFailed, unit, error); return true;
        case MediationNotice::Clicked: CallNotice(label, notices_.clicked, unit, AdInfo(v.info)); return true;
        // Sent whatever the format or visibility, and impressionPaid is left alone, so the regular
        // payment can still follow.
        case MediationNotice::RevenuePaid: CallNotice(label, notices_.revenuePaid, unit, AdInfo(v.info)); return true;
        case MediationNotice::Expanded: CallNotice(label, notices_.expanded, unit, AdInfo(v.info)); return true;
        case MediationNotice::Collapsed: CallNotice(label, notices_.collapsed, unit, AdInfo(v.info)); return true;
        // Notices that do not belong to an ad view send nothing and report false.
        default: return false;
    }
}

}  // namespace sdk
