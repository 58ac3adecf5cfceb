// Shared delay objects for routines that wait the same times over and over. A delay object
// holds no per-wait state, so one object serves any number of routines at once.
#pragma once

#include "engine/core/Routine.h"

#include <map>
#include <memory>

namespace starlap {

class Yielders {
public:
    // The shared delay for exactly `seconds` (float equality), created on first request.
    static const engine::WaitForSeconds& Get(float seconds);
    static const engine::WaitForEndOfFrame& EndOfFrame();
    static const engine::WaitForFixedUpdate& FixedUpdate();
    static std::size_t Size();
};

// A second, independent cache with the same contract.
class Cache {
public:
    static const engine::WaitForSeconds& GetWFS(float key);
    static std::size_t Size();
};

}  // namespace starlap
