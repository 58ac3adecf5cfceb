// PointerDevice: mouse and touch into the UI's press / move / release. The mouse is pointer 0;
// each finger gets its own pointer id (1, 2, ...) for as long as it is down, so two thumbs can
// hold two pedals. SDL also turns touches into mouse events; those are dropped here, or every
// tap would count twice. With multi-touch off only the first finger counts.
#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <utility>

namespace engine {

class PointerDevice {
public:
    // Pixels per window point (HiDPI) and the drawable size, for turning event positions into
    // the screen pixels the UI works in.
    void SetScale(glm::vec2 pixelsPerPoint, glm::ivec2 drawable) {
        scale_ = pixelsPerPoint;
        drawable_ = drawable;
    }
    // Handles mouse and finger events; true if the event was one of them.
    bool Handle(const SDL_Event& e);
    // Lets go of every pointer without clicks (the window lost focus).
    void CancelAll();
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    bool HandleMouse(const SDL_Event& e);
    bool HandleFinger(const SDL_Event& e);
    int PointerFor(SDL_TouchID touch, SDL_FingerID finger, bool create);

    glm::vec2 scale_{1.0f};
    glm::ivec2 drawable_{1, 1};
    bool mouseDown_ = false;
    glm::vec2 mousePos_{0.0f};
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace engine
