// The "Demo" scene: a painted car of primitives and a modelled body driving down a track piece,
// with fireworks, spinning coins and a few UI widgets (a Chinese level label, a radial timer
// ring, a progress bar, a button that repaints the car through its shared material). It lets
// the renderer be judged, and screenshot-tested, without the game's own scenes.
#pragma once

#include "engine/core/Runtime.h"

namespace engine {

void RegisterDemoScene(Runtime& rt);

}  // namespace engine
