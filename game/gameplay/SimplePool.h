// SimplePool: pools of reusable units (GameUnit subclasses). A unit template is a resource path
// registered with the runtime whose object carries a GameUnit.
//
// Spawn takes an idle unit from the front of the pool's queue (skipping any destroyed meanwhile)
// or makes a new copy under the pool's parent, then activates it. A pool made with `collect`
// tracks its spawned units; with `clamp` as well, a spawn that brings the tracked units to the
// pool's amount or more despawns the oldest one first (so `amount` 3 keeps at most two alive).
// The unit being handed out is never the one despawned. Despawn puts a unit of a pool back in
// the queue (inactive), destroys an active unit no pool knows, and leaves an inactive unit alone.
//
// Preload makes a pool if the template has none and leaves `qty` idle copies in its queue.
// Pools live for the whole run; a pool whose parent has gone (its scene was unloaded) is built
// afresh by the next Preload, since its copies went with the scene.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/gameplay/GameUnit.h"
#include "game/gameplay/PoolType.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace starlap {

class SimplePool {
public:
    class Pool {
    public:
        Pool(std::string templatePath, int qty, engine::Transform* parent, bool collect, bool clamp);
        GameUnit* Spawn(const glm::vec3& pos, const glm::quat& rot);
        void Despawn(GameUnit& unit);

        engine::Ref<engine::Transform> m_sRoot;
        bool hadRoot = false;
        bool m_collect = false;
        std::deque<engine::Ref<GameUnit>> inactive;
        std::vector<engine::Ref<GameUnit>> active;  // used only when m_collect
        std::string template_;
        bool m_clamp = false;
        int m_Amount = 0;  // the cap when m_clamp

    private:
        GameUnit* Make();
    };

    static void Preload(const std::string& templatePath, int qty, engine::Transform* parent, bool collect = false,
                        bool clamp = false);
    static Pool& Init(const std::string& templatePath, int qty, engine::Transform* parent, bool collect = false,
                      bool clamp = false);

    // A unit from the template's pool (made with room for 10 if it had none). Null for an
    // unknown template or kind.
    static GameUnit* Spawn(const std::string& templatePath, const glm::vec3& pos, const glm::quat& rot = glm::quat(1, 0, 0, 0));
    static GameUnit* Spawn(PoolType type, const glm::vec3& pos, const glm::quat& rot = glm::quat(1, 0, 0, 0));
    template <class T>
    static T* Spawn(const std::string& templatePath, const glm::vec3& pos, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        return dynamic_cast<T*>(Spawn(templatePath, pos, rot));
    }
    static void Despawn(GameUnit& unit);

    // The pool that made a unit, or that owns a template (null when none).
    static Pool* PoolOf(const GameUnit& unit);
    static Pool* PoolOf(const std::string& templatePath);
    // Forgets every pool without touching objects (a test starting a new runtime).
    static void Reset();

    static inline std::map<PoolType, std::string> poolTypes;
    // Copies by object, with a weak reference that tells a live entry from a stale address.
    struct Owner {
        Pool* pool = nullptr;
        engine::Ref<GameUnit> unit;
    };
    static inline std::unordered_map<const GameUnit*, Owner> poolInstanceID;

private:
    static inline std::map<std::string, std::unique_ptr<Pool>> pools_;
};

}  // namespace starlap
