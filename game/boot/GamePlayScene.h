// The "GamePlay" scene: the camera rig, the sun, the five pre-placed cars, the explosion, and the
// in-game manager that creates the level and wires them up when the scene starts.
#pragma once

namespace starlap {

void BuildGamePlayScene();

}  // namespace starlap
