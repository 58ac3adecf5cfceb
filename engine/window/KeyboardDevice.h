// KeyboardDevice: the keyboard as the game reads it. Physical key positions (scancodes), so
// AZERTY and Dvorak players find the same keys: arrows or A / D steer on the axis "Horizontal"
// (source "keyboard"), and W, S, the arrows, Escape (the back key), F3, F11, Space and Return are
// logical keys.
#pragma once

#include "engine/window/KeySources.h"

#include <SDL.h>

#include <optional>

namespace engine {

class KeyboardDevice {
public:
    explicit KeyboardDevice(KeySources& keys) : keys_(keys) {}

    // Handles key events; true if the event was a key event.
    bool Handle(const SDL_Event& e);
    // Lets go of everything (the window lost focus: the key-up would never arrive).
    void ReleaseAll();
    static std::optional<KeyCode> Map(SDL_Scancode sc);

private:
    void UpdateSteering();
    KeySources& keys_;
    unsigned left_ = 0;  // one bit per key held: letter and arrow
    unsigned right_ = 0;
};

}  // namespace engine
