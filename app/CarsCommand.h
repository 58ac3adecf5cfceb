// `starlap cars`: drives each car on a flat test pad and prints its figures (what the README's
// car table quotes), with the car table's own numbers beside them.
#pragma once

namespace app {

// Prints one row per car; 0 when every car could be measured, 1 otherwise.
int RunCarsCommand();

}  // namespace app
