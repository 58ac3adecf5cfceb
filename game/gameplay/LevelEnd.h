// The finish line's fireworks: `objFxFirework` stays inactive until the car crosses the line,
// then it is shown and stays until the scene is reloaded or the level restarted. Its children mark where the fireworks
// burst; the bursts and the stars that fly to the car come from the scene's effect pools.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonComponent.h"

namespace starlap {

class LevelEnd : public SingletonComponent<LevelEnd> {
public:
    engine::Ref<engine::GameObject> objFxFirework;

    void ShowFirework();
    // The level starts over: the fireworks wait for the next finish.
    void PutAway();
};

}  // namespace starlap
