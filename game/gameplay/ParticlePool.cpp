/*
 * Keeps stopped effect copies in a static map and restarts one per play. Init and Play look a
 * template up through Live, which discards a pool whose parent transform has gone, so they get a
 * usable pool or null. On null, Play builds a pool under Root on the spot. Inside a pool, Play
 * advances the slot index, refills or frees that slot if need be, then moves and starts the copy
 * in it.
 */
#include "game/gameplay/ParticlePool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/gameplay/PoolControler.h"

namespace starlap {

namespace {

std::string NameOf(const std::string& templatePath) {
    const auto slash = templatePath.rfind('/');
    return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}

PoolControler* FindPoolController() {
    for (engine::GameObject* go : engine::Runtime::Current().RootObjects()) {
        if (auto* c = go->GetComponentInChildren<PoolControler>(true)) return c;
    }
    return nullptr;
}

}  // namespace

ParticlePool::Pool::Pool(std::string templatePath, int qty, engine::Transform* parent)
    : m_sRoot(parent), template_(std::move(templatePath)) {
    // A negative qty cast to size_t would ask for an enormous reserve, hence the clamp. With qty 0
    // or less the pool starts empty and its first play makes a copy.
    inactive.reserve(static_cast<std::size_t>(qty > 0 ? qty : 0));
    for (int i = 0; i < qty; ++i) inactive.emplace_back(MakeCopy());
}

engine::ParticleSystem* ParticlePool::Pool::MakeCopy() const {
    engine::GameObject* copy = engine::Runtime::Current().Instantiate(template_, m_sRoot.Get());
    auto* ps = copy->GetComponent<engine::ParticleSystem>();
    if (!ps) {
        engine::GameObject::Destroy(copy);
        throw engine::ResourceError("effect template '" + template_ + "' has no particle system on its root object");
    }
    ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    return ps;
}

void ParticlePool::Pool::Play(const glm::vec3& position, const glm::quat& rotation) {
    if (inactive.empty()) inactive.emplace_back(MakeCopy());
    // Three idle copies are used in the order 1, 2, 0; a pool of one stays on slot 0.
    index = index + 1 < Count() ? index + 1 : 0;
    auto& slot = inactive[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = MakeCopy();  // destroyed from outside: a fresh copy takes its place
    } else if (slot->isPlaying()) {
        // The insert pushes the busy copy one slot on, where the next play meets it: a new copy at
        // slot 1 moves the old one to 2.
        inactive.insert(inactive.begin() + index, engine::Ref<engine::ParticleSystem>(MakeCopy()));
    }
    // Looked up again because the insert may have reallocated the vector and left `slot` dangling.
    engine::ParticleSystem& ps = *inactive[static_cast<std::size_t>(index)];
    ps.transform().SetPosition(position);
    ps.transform().SetRotation(rotation);
    ps.Play();
}

ParticlePool::Pool* ParticlePool::Live(const std::string& templatePath) {
    auto it = pools.find(templatePath);
    if (it == pools.end()) return nullptr;
    if (!it->second.m_sRoot) {
        pools.erase(it);  // its scene is gone, and its copies with it
        return nullptr;
    }
    return &it->second;
}

// The first call for a template decides qty and parent; later calls do nothing while that pool
// lives.
void ParticlePool::Init(const std::string& templatePath, int qty, engine::Transform* parent) {
    if (templatePath.empty() || Live(templatePath)) return;
    pools.emplace(templatePath, Pool(templatePath, qty, parent));
}

void ParticlePool::Play(const std::string& templatePath, const glm::vec3& position, const glm::quat& rotation) {
    if (templatePath.empty()) {
        engine::Log::Info("ParticlePool.Play: effect template is null");
        return;
    }
    Pool* pool = Live(templatePath);
    if (!pool) {
        auto* holder = engine::GameObject::Create("VFX_" + NameOf(templatePath), &Root());
        // Live has already erased a dead entry, so this emplace inserts the new pool instead of
        // finding the old one.
        pool = &pools.emplace(templatePath, Pool(templatePath, kAutoPoolSize, &holder->transform())).first->second;
    }
    pool->Play(position, rotation);
}

void ParticlePool::Release(const std::string& templatePath) {
    auto it = pools.find(templatePath);
    if (it == pools.end()) return;
    for (const auto& copy : it->second.inactive) {
        if (copy) engine::GameObject::Destroy(&copy->gameObject());
    }
    pools.erase(it);
}

engine::Transform& ParticlePool::Root() {
    if (!root) {
        PoolControler* controler = FindPoolController();
        root = controler ? &controler->transform() : &engine::GameObject::Create("ParticlePool")->transform();
    }
    return *root;
}

const ParticlePool::Pool* ParticlePool::Find(const std::string& templatePath) { return Live(templatePath); }

void ParticlePool::Reset() {
    pools.clear();
    root.Reset();
}

}  // namespace starlap
