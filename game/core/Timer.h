// One-shot delayed calls owned by a component: the call dies with its owner's object.
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace starlap {

class Timer {
public:
    using Task = std::function<void()>;
    // Runs `task` once, `delay` seconds of scaled time from now, as a routine of `behaviour`.
    // Each call makes its own delay object.
    static void Schedule(engine::Component& behaviour, float delay, Task task);
    // The same in unscaled time: it runs while the game is paused (time scale 0).
    static void ScheduleUnscaled(engine::Component& behaviour, float delay, Task task);
};

}  // namespace starlap
