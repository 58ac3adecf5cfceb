// The test driver over a real window (or the offscreen driver): the same commands as headless,
// with frames drawn and a screenshot command. Frames advance only when a command asks.
#pragma once

#include "app/WindowedRunner.h"

#include <iosfwd>

namespace app {

int RunWindowedDriven(engine::Runtime& rt, const WindowedOptions& options, const std::function<void()>& start,
                      std::istream& in, std::ostream& out);

}  // namespace app
