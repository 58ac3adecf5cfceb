/*
 * Turns a scripted request into one piece of work from the core and has the network deliver it.
 * The text form of Raise only parses and then calls the typed one, which logs when the core finds
 * no receiver. The setters all change the running profile through the core's UpdateProfile and
 * return its result.
 */
#include "sdk/ads/DirectScript.h"

#include "sdk/ads/DirectCore.h"
#include "sdk/ads/DirectNetwork.h"

#include "engine/core/Log.h"

namespace sdk {

// Initialisation belongs to no ad, so the format given here only has to pass the check in Raise.
void DirectScript::RaiseInitComplete() { Raise(AdFormat::AppOpen, DirectNotice::InitComplete); }

bool DirectScript::Raise(AdFormat format, DirectNotice notice, const std::string& unit, AdError error) {
    if (format != AdFormat::AppOpen && format != AdFormat::Interstitial) {
        engine::Log::Warning("second ad network script: it serves no {} ads", AdFormatName(format));
        return false;
    }
    // Decided by the message alone: an error with a code but an empty message is replaced whole,
    // code included.
    if (error.message.empty()) error = AdError{direct_error::kInternal, "script", "Scripted failure."};
    auto work = network_.core().Scripted(format, notice, unit, error);
    if (!work) {
        engine::Log::Warning("second ad network script: no {} to receive '{}' (unit '{}')", AdFormatName(format),
                             DirectNoticeName(format, notice), unit);
        return false;
    }
    std::vector<std::function<void()>> batch;
    batch.push_back(std::move(work));
    // The result is not passed on, so true from Raise means a receiver was found, even when its
    // handler overran the wait.
    network_.Deliver(std::move(batch));
    return true;
}

bool DirectScript::Raise(std::string_view formatDotNotice, const std::string& unit) {
    // Splits at the first dot: "interstitial.paid" gives the format "interstitial" and the notice
    // "paid".
    auto dot = formatDotNotice.find('.');
    AdFormat format{};
    DirectNotice notice{};
    if (dot == std::string_view::npos || !ParseAdFormat(formatDotNotice.substr(0, dot), format) ||
        !ParseDirectNotice(formatDotNotice.substr(dot + 1), notice)) {
        engine::Log::Warning("second ad network script: '{}' is not <format>.<notice>", formatDotNotice);
        return false;
    }
    return Raise(format, notice, unit);
}

bool DirectScript::SetFill(double rate) {
    return network_.core().UpdateProfile([&](AdProfile& p) { return p.Set("fillRate", rate); });
}

bool DirectScript::SetLatency(double minSeconds, double maxSeconds) {
    return network_.core().UpdateProfile(
        [&](AdProfile& p) { return p.Set("loadLatency", engine::Json::array({minSeconds, maxSeconds})); });
}

bool DirectScript::Set(std::string_view assignment) {
    return network_.core().UpdateProfile([&](AdProfile& p) { return p.Apply(assignment); });
}

}  // namespace sdk
