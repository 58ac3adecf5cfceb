/*
 * Turns the window's shape into a short text and back, and keeps that text in the prefs store.
 * Parsing is strict and eats the text from the front; a closed store or a missing key simply gives
 * no state, while an unusable value is also logged.
 */
#include "app/WindowMemory.h"

#include "app/OptionsCheck.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

#include <charconv>

namespace app {

namespace {

// Takes the leading number off the text and leaves the rest for the caller: "1600x900 fullscreen"
// gives 1600 and leaves "x900 fullscreen". False means no number or one outside the side limits;
// in the second case the digits are already gone, so the caller has to give up.
bool ReadSide(std::string_view& text, int& side) {
    const char* end = text.data() + text.size();
    auto [next, ec] = std::from_chars(text.data(), end, side);
    if (ec != std::errc() || next == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return side >= OptionLimits::kSmallestSide && side <= OptionLimits::kLargestSide;
}

}  // namespace

std::optional<WindowState> ParseWindowState(std::string_view text) {
    WindowState s;
    if (!ReadSide(text, s.width) || text.empty() || text.front() != 'x') return std::nullopt;
    text.remove_prefix(1);
    if (!ReadSide(text, s.height)) return std::nullopt;
    if (text == " fullscreen") {
        s.fullscreen = true;
    } else if (!text.empty()) {
        return std::nullopt;
    }
    return s;
}

std::string WindowStateText(const WindowState& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.fullscreen ? " fullscreen" : "");
}

std::optional<WindowState> LoadWindowState() {
    if (!engine::Prefs::IsOpen()) return std::nullopt;
    const auto entry = engine::Prefs::Get(kWindowStateKey);
    if (!entry) return std::nullopt;
    if (entry->kind == engine::PrefKind::Text) {
        if (auto s = ParseWindowState(entry->textValue)) return s;
    }
    engine::Log::Warning("prefs: '{}' holds no window state (WxH, or WxH fullscreen); the window opens at its default size",
                         kWindowStateKey);
    return std::nullopt;
}

void SaveWindowState(const WindowState& state) {
    if (engine::Prefs::IsOpen()) engine::Prefs::SetString(kWindowStateKey, WindowStateText(state));
}

}  // namespace app
