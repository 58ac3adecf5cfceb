// ParticlePool: ready-made copies of particle effects, so that playing an explosion, fireworks
// or a coin sparkle during a run makes no new objects. An effect template is a resource path
// registered with the runtime (e.g. "FX/Explosion") whose object carries a ParticleSystem.
//
// Play cycles through a pool's copies: each call moves to the next slot (with the initial index
// 0 the first play uses slot 1 when the pool holds two or more copies). If the copy in that slot
// is still playing, a new stopped copy is inserted at the slot, so a pool grows by one for every
// play that finds its slot busy: five quick plays on a pool of three grow it to eight. A
// template played without a pool gets one of 10 copies under a "VFX_<name>" object below Root.
//
// The pools are kept for the whole run, keyed by template. A pool whose parent object has gone
// (its scene was unloaded) is dropped and built again at the next Preload or Play, and a copy
// destroyed from outside is replaced in its slot, so a level loaded afresh gets working pools.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <string>
#include <vector>

namespace starlap {

class ParticlePool {
public:
    static constexpr int DEFAULT_POOL_SIZE = 3;
    static constexpr int kAutoPoolSize = 10;  // copies made for a template played without a pool

    struct Pool {
        Pool(std::string templatePath, int qty, engine::Transform* parent);
        engine::Ref<engine::Transform> m_sRoot;
        std::vector<engine::Ref<engine::ParticleSystem>> inactive;
        std::string template_;
        int index = 0;
        int Count() const { return static_cast<int>(inactive.size()); }
        void Play(const glm::vec3& position, const glm::quat& rotation);
        engine::ParticleSystem* MakeCopy() const;
    };

    static void Preload(const std::string& templatePath, int qty, engine::Transform* parent) { Init(templatePath, qty, parent); }
    static void Init(const std::string& templatePath, int qty, engine::Transform* parent);
    static void Play(const std::string& templatePath, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    // Destroys every copy of the template's pool and forgets it.
    static void Release(const std::string& templatePath);
    // The scene's PoolControler, or a new "ParticlePool" object when the scene has none.
    static engine::Transform& Root();

    // The pool of a template, or null (tests, diagnostics).
    static const Pool* Find(const std::string& templatePath);
    // Forgets every pool without touching objects (a test starting a new runtime).
    static void Reset();

    static inline engine::Ref<engine::Transform> root;
    static inline std::map<std::string, Pool> pools;

private:
    static Pool* Live(const std::string& templatePath);
};

}  // namespace starlap
