// PointerEvent: one finger or mouse button as a widget sees it. Positions are screen points
// (pixels, origin top-left, y down).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // now
    glm::vec2 pressPosition{0.0f};  // where it went down
    glm::vec2 delta{0.0f};          // since this pointer's previous event
};

}  // namespace engine
