// The GamePlay scene's pooled effects: the explosion of a crash, the finish's fireworks (three
// colours), the sparkle of a picked-up coin, and the stars that fly from the fireworks to the car
// (Curved units). Each is a template registered under a resource path; the scene's PoolControler
// makes the copies before the run (amounts in assets/config/effects.json) and the game plays
// them through ParticlePool and SimplePool, so a run makes no effect objects once it has begun.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <glm/glm.hpp>

#include <string>

namespace starlap {

class DataReader;
class PoolControler;

namespace Effects {
inline constexpr const char* kExplosion = "FX/Explosion";
inline constexpr const char* kCoinSparkle = "FX/CoinSparkle";
inline constexpr const char* kFinishStar = "Unit/FinishStar";
inline constexpr int kFireworkColours = 3;
std::string Firework(int colour);  // "FX/Firework0" ...

// Sets the particle fields an entry of config/effects.json's "effects" section names. With
// `required` every field must be there; without it only those present change. A missing or
// wrong field is a problem of `entry`'s file and keeps the system's value.
void ApplyParticles(DataReader& entry, engine::ParticleSystem& ps, bool required);
// The look `look` ("explosion", "firework", "coinSparkle") of `file` applied to `ps`; `colour` 0..
// picks an entry of the look's "colours" list on top of its shared fields (-1: none).
void ApplyLook(DataReader& file, const char* look, int colour, engine::ParticleSystem& ps);

// How many copies the effect templates have made in this process (tests count a run's).
int CopiesMade();
}  // namespace Effects

void RegisterEffectTemplates(engine::Runtime& rt);

// The scene's "PoolControler" object with the amounts of config/effects.json (a broken file
// keeps what it could read and logs the rest).
PoolControler& BuildPoolController();

// The finish's show at one firework: its burst, and stars flying from there to `car`.
void PlayFinishShow(const glm::vec3& at, int colour, engine::Transform* car);

}  // namespace starlap
