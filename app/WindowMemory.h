// The window's size and fullscreen state from one run to the next, kept in the prefs store under
// a key of their own (never in the player record): "1600x900", or "1600x900 fullscreen" with the
// size the window goes back to. Read before the window opens, written when the run ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr const char* kWindowStateKey = "Window";

struct WindowState {
    int width = 1280;  // points, when not fullscreen
    int height = 720;
    bool fullscreen = false;
};

// Nothing for text that is not "WxH" or "WxH fullscreen" with both sides from 64 to 4096.
std::optional<WindowState> ParseWindowState(std::string_view text);
std::string WindowStateText(const WindowState& state);

// The state stored by an earlier run; a stored value of the wrong kind or form is logged and
// left alone until this run's end replaces it.
std::optional<WindowState> LoadWindowState();
void SaveWindowState(const WindowState& state);

}  // namespace app
