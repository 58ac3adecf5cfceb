/*
 * Translates SDL key events into logical keys and a digital steering axis. Handle feeds both from
 * each event: Map picks the key reported to the shared KeySources, while left_ and right_ record
 * which steering keys are down and UpdateSteering turns them into the axis value.
 */
#include "engine/window/KeyboardDevice.h"

namespace engine {

// Keys without an entry give nullopt, and Handle then reports no logical key for them.
std::optional<KeyCode> KeyboardDevice::Map(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_W: return KeyCode::W;
        case SDL_SCANCODE_A: return KeyCode::A;
        case SDL_SCANCODE_S: return KeyCode::S;
        case SDL_SCANCODE_D: return KeyCode::D;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_F3: return KeyCode::F3;
        case SDL_SCANCODE_F11: return KeyCode::F11;
        case SDL_SCANCODE_R: return KeyCode::R;
        default: return std::nullopt;
    }
}

bool KeyboardDevice::Handle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    // Auto-repeat changes no held state, so it is consumed early.
    if (e.key.repeat) return true;
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Scancode sc = e.key.keysym.scancode;
    // Two keys steer each way; either one keeps steering while the other is let go.
    const unsigned bit = (sc == SDL_SCANCODE_A || sc == SDL_SCANCODE_D) ? 1u : 2u;
    // With A and Left both down left_ is 3; letting go of A leaves 2, so steering goes on.
    if (sc == SDL_SCANCODE_A || sc == SDL_SCANCODE_LEFT) left_ = down ? (left_ | bit) : (left_ & ~bit);
    if (sc == SDL_SCANCODE_D || sc == SDL_SCANCODE_RIGHT) right_ = down ? (right_ | bit) : (right_ & ~bit);
    if (auto key = Map(sc)) keys_.Set(*key, KeySources::Keyboard, down);
    UpdateSteering();
    return true;
}

void KeyboardDevice::ReleaseAll() {
    left_ = right_ = 0;
    keys_.ReleaseAll(KeySources::Keyboard);
    UpdateSteering();
}

void KeyboardDevice::UpdateSteering() {
    // Opposite directions held together cancel to 0.
    Input::SetAxisSource("Horizontal", "keyboard", (right_ != 0 ? 1.0f : 0.0f) - (left_ != 0 ? 1.0f : 0.0f));
}

}  // namespace engine
