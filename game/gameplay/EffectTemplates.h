// The GamePlay scene's pooled effects: the explosion of a crash, the finish's fireworks (three
// colours), the sparkle of a picked-up coin, and the stars that fly from the fireworks to the car
// (Curved units). Each is a template registered under a resource path; the scene's PoolControler
// makes the copies before the run (amounts in assets/config/effects.json) and the game plays
// them through ParticlePool and SimplePool, so a run makes no effect objects once it has begun.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <string>

namespace starlap {

class PoolControler;

namespace Effects {
inline constexpr const char* kExplosion = "FX/Explosion";
inline constexpr const char* kCoinSparkle = "FX/CoinSparkle";
inline constexpr const char* kFinishStar = "Unit/FinishStar";
inline constexpr int kFireworkColours = 3;
std::string Firework(int colour);  // "FX/Firework0" ...

// How many copies the effect templates have made in this process (tests count a run's).
int CopiesMade();
}  // namespace Effects

void RegisterEffectTemplates(engine::Runtime& rt);

// The scene's "PoolControler" object with the amounts of config/effects.json (a broken file
// keeps what it could read and logs the rest).
PoolControler& BuildPoolControler();

// The finish's show at one firework: its burst, and stars flying from there to `car`.
void PlayFinishShow(const glm::vec3& at, int colour, engine::Transform* car);

}  // namespace starlap
