/*
 * Subtracts the epoch from local wall-clock seconds before narrowing to int.
 */
#include "game/garage/RewardClock.h"

#include "engine/core/WallClock.h"

namespace starlap {

int RewardClock::Now() { return static_cast<int>(engine::WallClock::NowLocalSeconds() - kEpochLocalSeconds); }

}  // namespace starlap
