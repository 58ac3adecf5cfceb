// The game's thirteen sounds, each a recipe that synthesises it from scratch. Loops are built
// so their end runs straight into their start: periodic parts have a whole number of cycles in
// the loop, noise is filtered circularly, and notes ringing past the end wrap to the start.
#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

Signal MenuMusic();     // four bars, loops
Signal EngineLoop();    // a steady engine note, loops; the car raises its pitch with speed
Signal UiClick();
Signal UiInvalid();
Signal Win();
Signal Fail();
Signal CoinIn();
Signal CashOut();
Signal Explosion();
Signal Impact();
Signal HazardLights();  // relay tick-tock, loops
Signal Rumble();        // low rumble, loops
Signal EnemyLoop();     // ominous pulsing drone, loops

}  // namespace soundgen
