// Graphic: base of the widgets that put pixels on screen (Image, Text). It holds the tint and
// whether the widget takes part in pointer hit testing; a raycast target catches a press at its
// rectangle even when it is fully transparent, which is how invisible blocker panels work.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  // RGBA 0..1
    bool raycastTarget = true;

    void Awake() override;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
