/*
 * Routes mouse and finger events to UiInput as presses, moves and releases in screen pixels. Mouse
 * points are multiplied by scale_, finger fractions by drawable_, so SetScale has to be current
 * before events are handled. mouseDown_ and fingers_ remember which pointers are down, and
 * CancelAll forgets them so that a late release from those pointers is dropped.
 */
#include "engine/window/PointerDevice.h"

#include "engine/core/Input.h"
#include "engine/ui/UiInput.h"

#include <algorithm>

namespace engine {

bool PointerDevice::Handle(const SDL_Event& e) {
    return HandleMouse(e) || HandleFinger(e);
}

bool PointerDevice::HandleMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            mousePos_ = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale_;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A release whose press was cancelled, or a repeated press, goes no further.
            if (down == mouseDown_) return true;
            mouseDown_ = down;
            down ? UiInput::Press(mousePos_, 0) : UiInput::Release(mousePos_, 0);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Tracked even with no button down, because Scroll uses the last known position.
            mousePos_ = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale_;
            if (mouseDown_) UiInput::Move(mousePos_, 0);
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            UiInput::Scroll(mousePos_, {e.wheel.preciseX, e.wheel.preciseY});
            return true;
        default: return false;
    }
}

int PointerDevice::PointerFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    const auto key = std::make_pair(touch, finger);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Refuses a second finger; its later moves and lift find no id either and are ignored.
    if (!fingers_.empty() && !Input::multiTouchEnabled()) return -1;
    // The lowest free id, so ids stay small and a lifted finger's id is reused.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
    // With ids 1 and 3 taken, the next finger gets 2.
    fingers_[key] = id;
    return id;
}

bool PointerDevice::HandleFinger(const SDL_Event& e) {
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERUP && e.type != SDL_FINGERMOTION) return false;
    const SDL_TouchFingerEvent& f = e.tfinger;
    // Finger positions are 0..1 of the window (and may stray outside it).
    const glm::vec2 p = glm::vec2(f.x, f.y) * glm::vec2(drawable_);
    // Only a touch down may claim an id, so motion or a lift from a forgotten finger yields -1.
    const int id = PointerFor(f.touchId, f.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return true;
    if (e.type == SDL_FINGERDOWN) {
        UiInput::Press(p, id);
    } else if (e.type == SDL_FINGERMOTION) {
        UiInput::Move(p, id);
    } else {
        UiInput::Release(p, id);
        // Frees the id for the next finger.
        fingers_.erase({f.touchId, f.fingerId});
    }
    return true;
}

void PointerDevice::CancelAll() {
    fingers_.clear();
    mouseDown_ = false;
    UiInput::CancelAll();
}

}  // namespace engine
