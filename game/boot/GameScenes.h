// The game's scenes and screen templates, registered with the runtime at start-up.
#pragma once

#include "engine/core/Runtime.h"

#include <string>

namespace starlap {

void RegisterGameScenes(engine::Runtime& rt);
// The scene a normal run starts in.
std::string FirstSceneName();

}  // namespace starlap
