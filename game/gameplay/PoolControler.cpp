/*
 * Hands the two lists set on the component to the static preloaders when Awake runs; an empty list
 * preloads nothing.
 */
#include "game/gameplay/PoolControler.h"

#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/SimplePool.h"

namespace starlap {

void PoolControler::Awake() {
    for (const ParticleAmount& p : Particle) ParticlePool::Preload(p.template_, p.amount, p.root.Get());
    for (const PoolAmount& p : Pool) SimplePool::Preload(p.template_, p.amount, p.root.Get(), p.collect, p.clamp);
}

}  // namespace starlap
