// KeySources: several devices may hold the same logical key (the keyboard's W and the right
// trigger both press W). Each device reports its own state here and the key is held while any
// of them holds it, so letting go of the trigger does not release a W still held on the keyboard.
#pragma once

#include "engine/core/Input.h"

#include <array>
#include <cstdint>

namespace engine {

class KeySources {
public:
    enum Source : std::uint8_t { Keyboard = 1, Gamepad = 2 };

    void Set(KeyCode key, Source source, bool down);
    // Lets go of every key a source holds (focus lost, controller unplugged).
    void ReleaseAll(Source source);
    bool Held(KeyCode key) const { return mask_[Index(key)] != 0; }

private:
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    std::array<std::uint8_t, static_cast<std::size_t>(KeyCode::Count)> mask_{};
};

}  // namespace engine
