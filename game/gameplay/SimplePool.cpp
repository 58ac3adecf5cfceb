/*
 * Hands out copies of unit templates and takes them back for reuse. The static functions find a
 * pool by template path or by unit and pass the work to it. A copy is entered in poolInstanceID
 * when it is made, which is how Despawn later finds its pool from the unit alone. Those entries
 * hold plain pointers to pools owned by pools_, so they must go whenever their pool does.
 */
#include "game/gameplay/SimplePool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace starlap {

namespace {

constexpr int kSpawnPoolSize = 10;  // room made for a template spawned without a preload

}  // namespace

// hadRoot records that a parent was given, so Init can tell a pool whose parent has gone from one
// that never had any.
SimplePool::Pool::Pool(std::string templatePath, int qty, engine::Transform* parent, bool collect, bool clamp)
    : m_sRoot(parent), hadRoot(parent != nullptr), m_collect(collect), template_(std::move(templatePath)), m_clamp(clamp), m_Amount(clamp ? qty : 0) {
    (void)qty;  // a deque needs no room made up front
}

GameUnit* SimplePool::Pool::Make() {
    engine::GameObject* copy = engine::Runtime::Current().Instantiate(template_, m_sRoot.Get());
    auto* unit = copy->GetComponent<GameUnit>();
    if (!unit) {
        engine::GameObject::Destroy(copy);
        throw engine::ResourceError("unit template '" + template_ + "' has no GameUnit on its root object");
    }
    // Assigning replaces whatever entry an earlier unit at the same address left behind.
    poolInstanceID[unit] = Owner{this, unit};
    // The first template to make a unit of a kind keeps that kind; spawns by PoolType go to it
    // from then on.
    if (!poolTypes.count(unit->poolType)) poolTypes[unit->poolType] = template_;
    return unit;
}

GameUnit* SimplePool::Pool::Spawn(const glm::vec3& pos, const glm::quat& rot) {
    GameUnit* unit = nullptr;
    // References whose unit is gone, or about to be destroyed, are dropped from the queue for good
    // until a usable one turns up.
    while (!unit && !inactive.empty()) {
        unit = inactive.front().Get();
        inactive.pop_front();
        if (unit && unit->IsDestroyPending()) unit = nullptr;
    }
    if (!unit) unit = Make();
    unit->tf().SetPosition(pos);
    unit->tf().SetRotation(rot);
    if (m_collect) {
        // Dead references are cleared first so that the size compared with the cap counts living
        // units.
        active.erase(std::remove_if(active.begin(), active.end(), [](const auto& u) { return !u; }), active.end());
        active.emplace_back(unit);
        // With an amount of 1 the new unit is itself at the front, and the last condition keeps it
        // from being despawned as it is handed out.
        if (m_clamp && static_cast<int>(active.size()) >= m_Amount && active.front().Get() != unit) {
            SimplePool::Despawn(*active.front());
        }
    }
    unit->gameObject().SetActive(true);
    return unit;
}

void SimplePool::Pool::Despawn(GameUnit& unit) {
    unit.gameObject().SetActive(false);
    inactive.emplace_back(&unit);
    if (m_collect) {
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& u) { return u.Get() == &unit; });
        if (it != active.end()) active.erase(it);
    }
}

// An existing pool is returned as it stands: the quantity, parent, collect and clamp passed here
// count only when a pool is built.
SimplePool::Pool& SimplePool::Init(const std::string& templatePath, int qty, engine::Transform* parent, bool collect,
                                   bool clamp) {
    auto it = pools_.find(templatePath);
    if (it != pools_.end() && it->second->hadRoot && !it->second->m_sRoot) {
        // Its parent went with its scene, and its copies with it.
        const Pool* gone = it->second.get();
        // The entries must go before the pool is erased, or PoolOf could return a pointer to freed
        // memory.
        std::erase_if(poolInstanceID, [&](const auto& entry) { return entry.second.pool == gone; });
        pools_.erase(it);
        it = pools_.end();
    }
    if (it == pools_.end()) {
        it = pools_.emplace(templatePath, std::make_unique<Pool>(templatePath, qty, parent, collect, clamp)).first;
    }
    return *it->second;
}

void SimplePool::Preload(const std::string& templatePath, int qty, engine::Transform* parent, bool collect, bool clamp) {
    if (templatePath.empty()) {
        engine::Log::Error("{} : IS EMPTY!!!", parent ? parent->gameObject().name : std::string());
        return;
    }
    Pool& pool = Init(templatePath, qty, parent, collect, clamp);
    std::vector<GameUnit*> made;
    made.reserve(static_cast<std::size_t>(qty > 0 ? qty : 0));
    // Every copy is spawned before the first is put back. Despawning inside this loop would let
    // the next Spawn take the same unit again, leaving one copy instead of `qty`.
    for (int i = 0; i < qty; ++i) made.push_back(pool.Spawn(glm::vec3(0.0f), glm::quat(1, 0, 0, 0)));
    for (GameUnit* unit : made) Despawn(*unit);
}

GameUnit* SimplePool::Spawn(const std::string& templatePath, const glm::vec3& pos, const glm::quat& rot) {
    if (templatePath.empty()) return nullptr;
    Pool* pool = PoolOf(templatePath);
    if (!pool) pool = &Init(templatePath, kSpawnPoolSize, nullptr);
    return pool->Spawn(pos, rot);
}

// A kind is known only once a unit of it has been made, by a preload or a spawn by path; before
// that the result is null.
GameUnit* SimplePool::Spawn(PoolType type, const glm::vec3& pos, const glm::quat& rot) {
    auto it = poolTypes.find(type);
    return it == poolTypes.end() ? nullptr : Spawn(it->second, pos, rot);
}

void SimplePool::Despawn(GameUnit& unit) {
    // Without this check a second despawn would queue the unit twice, and two later spawns would
    // hand out the same object.
    if (!unit.gameObject().activeSelf()) return;
    if (Pool* pool = PoolOf(unit)) {
        pool->Despawn(unit);
    } else {
        engine::GameObject::Destroy(&unit.gameObject());
    }
}

SimplePool::Pool* SimplePool::PoolOf(const GameUnit& unit) {
    auto it = poolInstanceID.find(&unit);
    if (it == poolInstanceID.end()) return nullptr;
    if (it->second.unit.Get() != &unit) {
        poolInstanceID.erase(it);  // a destroyed unit's address, now someone else's
        return nullptr;
    }
    return it->second.pool;
}

SimplePool::Pool* SimplePool::PoolOf(const std::string& templatePath) {
    auto it = pools_.find(templatePath);
    return it == pools_.end() ? nullptr : it->second.get();
}

void SimplePool::Reset() {
    poolInstanceID.clear();
    poolTypes.clear();
    pools_.clear();
}

}  // namespace starlap
