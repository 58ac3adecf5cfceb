/*
 * Keeps the chosen mode in one process-wide value and mirrors it to the prefs as text. The kModes
 * table ties each mode to its stored name, button label and note, and both directions of the
 * lookup read it, so a name written by Set is one Reload can read back.
 */
#include "game/core/TouchControls.h"

#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

#include <string>

namespace starlap {

namespace {

TouchControlsMode& Current() {
    static TouchControlsMode m = TouchControlsMode::Automatic;
    return m;
}

struct ModeInfo {
    TouchControlsMode mode;
    std::string_view name, label, note;
};
constexpr ModeInfo kModes[] = {
    {TouchControlsMode::Automatic, "automatic", "AUTOMATIC", "Shown for touch; keys and pads hide them"},
    {TouchControlsMode::Always, "always", "ALWAYS", "Always shown, whatever drives"},
    {TouchControlsMode::Never, "never", "NEVER", "Never shown: keys and pads drive"},
};

const ModeInfo& Info(TouchControlsMode m) {
    for (const auto& i : kModes) {
        if (i.mode == m) return i;
    }
    // A value outside the enum gets the automatic row, so the three text getters have something to
    // return.
    return kModes[0];
}

}  // namespace

TouchControlsMode TouchControls::mode() { return Current(); }

void TouchControls::Set(TouchControlsMode m) {
    Current() = m;
    // Storing the name rather than the enum's number keeps saved choices valid if the enumerators
    // are reordered.
    engine::Prefs::SetString(kPrefsKey, std::string(Name(m)));
}

void TouchControls::Reload() {
    // Automatic is set first, so an absent or unknown stored text does not leave the previous mode
    // in force.
    Current() = TouchControlsMode::Automatic;
    if (!engine::Prefs::HasKey(kPrefsKey)) return;
    const std::string stored = engine::Prefs::GetString(kPrefsKey);
    if (auto m = FromName(stored)) {
        Current() = *m;
    } else {
        engine::Log::Warning("controls: the stored touch controls setting \"{}\" is not automatic, always or never; automatic is used",
                             stored);
    }
}

TouchControlsMode TouchControls::Next(TouchControlsMode m) {
    switch (m) {
        case TouchControlsMode::Automatic: return TouchControlsMode::Always;
        case TouchControlsMode::Always: return TouchControlsMode::Never;
        case TouchControlsMode::Never: break;
    }
    return TouchControlsMode::Automatic;
}

std::string_view TouchControls::Name(TouchControlsMode m) { return Info(m).name; }
std::string_view TouchControls::Label(TouchControlsMode m) { return Info(m).label; }
std::string_view TouchControls::Note(TouchControlsMode m) { return Info(m).note; }

std::optional<TouchControlsMode> TouchControls::FromName(std::string_view name) {
    for (const auto& i : kModes) {
        // The match is exact, including case: "always" is found, "ALWAYS" is not.
        if (i.name == name) return i.mode;
    }
    return std::nullopt;
}

}  // namespace starlap
