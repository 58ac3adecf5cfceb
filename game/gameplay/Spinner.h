// Turns its object about the world up axis at a steady rate (coins, signs).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace starlap {

class Spinner : public engine::Component {
public:
    float degreesPerSecond = 150.0f;
    void Update() override { transform().Rotate({0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f}); }
};

}  // namespace starlap
