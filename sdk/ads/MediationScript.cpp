/*
 * Turns a script's requests into direct calls on the network's formats and profile. A raised
 * notice skips the timeline, so it neither waits for a frame nor counts in answersGiven. The text
 * form of Raise parses its two names and hands them to the typed form, which picks the format's
 * part.
 */
#include "sdk/ads/MediationScript.h"

#include "sdk/ads/MediationNetwork.h"

#include "engine/core/Log.h"

namespace sdk {

// Needs neither a key nor an earlier Initialize, and each call delivers the notice again.
void MediationScript::RaiseInitialized() { network_.CompleteInitialization(); }

bool MediationScript::Raise(AdFormat format, MediationNotice notice, const std::string& unit, MediationError error) {
    // An empty message replaces the whole error, code included: {204, ""} becomes {-1, "Scripted
    // failure"}.
    if (error.message.empty()) error = MediationError{mediation_error::kScripted, "Scripted failure"};
    bool raised = false;
    if (auto* part = network_.FullScreen(format)) raised = part->Raise(notice, unit, error);
    else if (auto* view = network_.AdView(format)) raised = view->Raise(notice, unit, error);
    if (!raised) {
        engine::Log::Warning("mediation script: {} has no '{}' notice for '{}'", AdFormatName(format),
                             MediationNoticeName(notice), unit);
    }
    return raised;
}

bool MediationScript::Raise(std::string_view formatDotNotice, const std::string& unit) {
    auto dot = formatDotNotice.find('.');
    AdFormat format{};
    MediationNotice notice{};
    // The npos test comes first because npos + 1 wraps to 0, which would read the whole text as
    // the notice.
    if (dot == std::string_view::npos || !ParseAdFormat(formatDotNotice.substr(0, dot), format) ||
        !ParseMediationNotice(formatDotNotice.substr(dot + 1), notice)) {
        engine::Log::Warning("mediation script: '{}' is not <format>.<notice>", formatDotNotice);
        return false;
    }
    return Raise(format, notice, unit);
}

bool MediationScript::IsConfiguredUnit(AdFormat format, const std::string& unit) const {
    // Without this, an empty request would match any format whose unit is left empty in the
    // configuration.
    if (unit.empty()) return false;
    for (const MediationUnits* set : {&network_.ctx_.config.units, &network_.ctx_.config.unitsIos}) {
        const std::string* configured = format == AdFormat::Interstitial ? &set->interstitial
                                        : format == AdFormat::Rewarded   ? &set->rewarded
                                        : format == AdFormat::Banner     ? &set->banner
                                        : format == AdFormat::Mrec       ? &set->mrec
                                                                         : nullptr;
        if (configured && *configured == unit) return true;
    }
    return false;
}

bool MediationScript::SetFill(double rate) { return network_.profile().Set("fillRate", rate); }

// Answers already queued keep their due time, since Promise fixed it when they were made.
bool MediationScript::SetLatency(double minSeconds, double maxSeconds) {
    return network_.profile().Set("loadLatency", engine::Json::array({minSeconds, maxSeconds}));
}

bool MediationScript::Set(std::string_view assignment) { return network_.profile().Apply(assignment); }

}  // namespace sdk
