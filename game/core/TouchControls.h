// When a level shows its on-screen driving controls (pedals, steering): automatically, always or
// never. Automatically they show while the player drives by touch (or the mouse on them) and hide
// while keys or a pad drive; hidden, they still answer a finger where they are, which brings them
// back. Kept under its own prefs key ("TouchControls": "automatic", "always" or "never"), never
// in the player record; a stored text that is none of these reads as automatic, with a warning,
// and stays stored until the player picks another.
#pragma once

#include <optional>
#include <string_view>

namespace starlap {

enum class TouchControlsMode { Automatic, Always, Never };

class TouchControls {
public:
    static constexpr const char* kPrefsKey = "TouchControls";

    static TouchControlsMode mode();
    // Takes effect at once and is stored.
    static void Set(TouchControlsMode m);
    // Reads the stored choice (the boot does it).
    static void Reload();

    // automatic, always, never, then automatic again: the settings' button steps through them.
    static TouchControlsMode Next(TouchControlsMode m);
    static std::string_view Name(TouchControlsMode m);   // "automatic": what is stored
    static std::string_view Label(TouchControlsMode m);  // "AUTOMATIC": what the button shows
    static std::string_view Note(TouchControlsMode m);   // what it means, for the screen
    static std::optional<TouchControlsMode> FromName(std::string_view name);
};

}  // namespace starlap
