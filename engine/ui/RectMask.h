// RectMask: clips everything below its object to its rectangle, for drawing and for pointers:
// a scroll view's viewport shows only the part of its content strip that lies inside, and a
// button scrolled out of view cannot be pressed.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
public:
    void Awake() override;
};

}  // namespace engine
