// Runs the game without a window, GPU or sound device, one fixed-length frame after another,
// as fast as the machine allows.
#pragma once

#include "app/Options.h"
#include "engine/core/Runtime.h"

#include <functional>

namespace app {

// Calls `start` (which registers scenes and loads the first), then runs frames of options.fixedDt
// until options.runFor game seconds have passed, the game asks to quit, or a stop signal arrives
// (app/StopSignals.h); then sends the quit notice. Returns the exit code.
int RunHeadless(engine::Runtime& rt, const Options& options, const std::function<void()>& start);

}  // namespace app
