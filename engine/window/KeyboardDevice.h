// KeyboardDevice: the keyboard as the game reads it. Physical key positions (scancodes), so
// AZERTY and Dvorak players find the same keys: letters, digits, arrows, Escape (the back key,
// also the Android back), Space, Return, Tab, the modifiers and the function keys are logical
// keys (engine::KeyCode). What a key does is the game's (its bindings): the device only says
// which keys are held.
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
    KeySources& keys_;
};

}  // namespace engine
