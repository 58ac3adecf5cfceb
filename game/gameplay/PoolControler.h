// PoolControler: builds a scene's effect and unit pools when it is created, so that playing them
// later makes no new objects: first every particle entry (ParticlePool::Preload), then every unit
// entry (SimplePool::Preload), each in list order. Its object is also the parent of the pools that
// ParticlePool makes for templates played without a preload.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/SingletonComponent.h"

#include <string>
#include <vector>

namespace starlap {

struct PoolAmount {
    engine::Ref<engine::Transform> root;  // parent of the pooled copies
    std::string template_;                // unit template (resource path)
    int amount = 0;                       // copies made up front
    bool collect = false;                 // track spawned units
    bool clamp = false;                   // cap the number of units alive
};

struct ParticleAmount {
    std::string template_;  // effect template (resource path)
    int amount = 0;
    engine::Ref<engine::Transform> root;
};

class PoolControler : public SingletonComponent<PoolControler> {
public:
    std::vector<PoolAmount> Pool;
    std::vector<ParticleAmount> Particle;

    // Preloading is this manager's creation work, in place of the singleton registration.
    void Awake() override;
};

}  // namespace starlap
