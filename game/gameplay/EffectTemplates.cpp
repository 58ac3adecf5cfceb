#include "game/gameplay/EffectTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DataReader.h"
#include "game/gameplay/Curved.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/PoolControler.h"
#include "game/gameplay/SimplePool.h"

#include <cstdint>

namespace starlap {

namespace {

constexpr const char* kFile = "config/effects.json";
int g_copies = 0;
int g_starsPerFirework = 3;

struct StarLook {
    static constexpr float kRadius = 0.2f;
    static constexpr float kEndScale = 0.25f;   // the star shrinks into the car
    static constexpr float kScatter = 2.5f;     // m around the firework it starts from
};

engine::GameObject& Effect(const char* name, engine::Transform* parent) {
    ++g_copies;
    return *engine::GameObject::Create(name, parent);
}

engine::GameObject* BuildExplosion(engine::Transform* parent) {
    auto& go = Effect("Explosion", parent);
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 1.2f;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 160, 1, 0.1f}};
    ps.shape = engine::ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.8f;
    ps.startSpeed = {3.0f, 9.0f};
    ps.startLifetime = {0.6f, 1.3f};
    ps.startSize = {0.8f, 1.6f};
    ps.startColor = {1.0f, 0.55f, 0.1f, 1.0f};
    ps.startColorAlt = {0.95f, 0.2f, 0.05f, 1.0f};
    ps.blend = engine::BlendMode::Transparent;
    ps.gravityModifier = -0.2f;
    ps.drag = 1.5f;
    ps.sizeOverLifetime = {0.8f, 2.2f};
    ps.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {0.5f, {0.6f, 0.45f, 0.4f, 0.8f}}, {1.0f, {0.25f, 0.25f, 0.25f, 0.0f}}};
    return &go;
}

engine::GameObject* BuildFirework(int i, engine::Transform* parent) {
    static const glm::vec4 colors[] = {{1.0f, 0.45f, 0.1f, 1}, {0.55f, 0.2f, 0.95f, 1}, {0.2f, 0.8f, 1.0f, 1}};
    static const glm::vec4 alts[] = {{1.0f, 0.85f, 0.1f, 1}, {0.95f, 0.25f, 0.55f, 1}, {0.9f, 1.0f, 0.4f, 1}};
    auto& go = Effect("Firework", parent);
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.duration = 1.6f + 0.3f * static_cast<float>(i);
    ps.loop = true;  // bursts again and again until the level is left
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 120, 1, 0.1f}};
    ps.shape = engine::ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.2f;
    ps.startSpeed = {5.0f, 8.5f};
    ps.startLifetime = {1.0f, 1.5f};
    ps.startSize = {0.5f, 0.8f};
    ps.startColor = colors[i];
    ps.startColorAlt = alts[i];
    ps.blend = engine::BlendMode::Transparent;
    ps.gravityModifier = 0.25f;
    ps.drag = 1.2f;
    ps.sizeOverLifetime = {1.0f, 0.3f};
    ps.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 0.9f}}, {1.0f, {1.0f, 0.8f, 0.7f, 0.0f}}};
    ps.randomSeed = 11u + static_cast<std::uint32_t>(i);
    return &go;
}

engine::GameObject* BuildCoinSparkle(engine::Transform* parent) {
    auto& go = Effect("CoinSparkle", parent);
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.4f;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 24, 1, 0.1f}};
    ps.shape = engine::ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.3f;
    ps.startSpeed = {2.0f, 4.5f};
    ps.startLifetime = {0.3f, 0.55f};
    ps.startSize = {0.12f, 0.25f};
    ps.startColor = {1.0f, 0.86f, 0.25f, 1};
    ps.startColorAlt = {1.0f, 1.0f, 0.8f, 1};
    ps.blend = engine::BlendMode::Additive;
    ps.drag = 2.0f;
    ps.sizeOverLifetime = {1.0f, 0.2f};
    ps.SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
    return &go;
}

engine::GameObject* BuildFinishStar(engine::Transform* parent) {
    auto& go = Effect("FinishStar", parent);
    auto* model = engine::GameObject::Create("Star", &go.transform());
    auto& r = model->AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MeshPrimitives::Sphere(StarLook::kRadius, 8, 6);
    auto material = std::make_shared<engine::Material>("FinishStar", glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
    material->unlit = true;
    r.sharedMaterials = {material};
    auto& unit = go.AddComponent<Curved>();
    unit.model = &model->transform();
    unit.curve.keys = {{0.0f, 1.0f}, {1.0f, StarLook::kEndScale}};
    unit.poolType = PoolType::Minion_1;
    return &go;
}

}  // namespace

std::string Effects::Firework(int colour) { return "FX/Firework" + std::to_string(colour); }

int Effects::CopiesMade() { return g_copies; }

void RegisterEffectTemplates(engine::Runtime& rt) {
    rt.RegisterTemplate(Effects::kExplosion, BuildExplosion);
    for (int i = 0; i < Effects::kFireworkColours; ++i) {
        rt.RegisterTemplate(Effects::Firework(i), [i](engine::Transform* parent) { return BuildFirework(i, parent); });
    }
    rt.RegisterTemplate(Effects::kCoinSparkle, BuildCoinSparkle);
    rt.RegisterTemplate(Effects::kFinishStar, BuildFinishStar);
}

PoolControler& BuildPoolControler() {
    auto* go = engine::GameObject::Create("PoolControler", nullptr, false);
    auto& pc = go->AddComponent<PoolControler>();
    DataReader r = DataReader::Open(kFile);
    for (DataReader& p : r.Items("particles", true)) {
        ParticleAmount a;
        p.Require("template", a.template_, "an effect template path");
        if (p.Require("amount", a.amount, "copies, 0 or more") && a.amount < 0) p.Fail("amount", "expected copies, 0 or more");
        a.root = &go->transform();
        pc.Particle.push_back(a);
    }
    for (DataReader& u : r.Items("units", false)) {
        PoolAmount a;
        u.Require("template", a.template_, "a unit template path");
        if (u.Require("amount", a.amount, "units, 0 or more") && a.amount < 0) u.Fail("amount", "expected units, 0 or more");
        u.Optional("collect", a.collect, "true or false");
        u.Optional("clamp", a.clamp, "true or false");
        a.root = &go->transform();
        pc.Pool.push_back(a);
    }
    if (r.Optional("finishStarsPerFirework", g_starsPerFirework, "stars, 0 or more") && g_starsPerFirework < 0) {
        r.Fail("finishStarsPerFirework", "expected stars, 0 or more");
        g_starsPerFirework = 0;
    }
    for (const auto& p : r.problems()) engine::Log::Warning("effects: {}", p);
    // An entry naming no template would fail at every play: it is left out, and said so.
    auto& rt = engine::Runtime::Current();
    auto unknown = [&](const std::string& path) {
        if (rt.HasTemplate(path)) return false;
        engine::Log::Warning("effects: {}: no effect or unit template named \"{}\"; it is not preloaded", kFile, path);
        return true;
    };
    std::erase_if(pc.Particle, [&](const ParticleAmount& a) { return unknown(a.template_); });
    std::erase_if(pc.Pool, [&](const PoolAmount& a) { return unknown(a.template_); });
    go->SetActive(true);  // preloads now, before the level is built
    return pc;
}

void PlayFinishShow(const glm::vec3& at, int colour, engine::Transform* car) {
    ParticlePool::Play(Effects::Firework(colour % Effects::kFireworkColours), at);
    if (!car) return;
    for (int i = 0; i < g_starsPerFirework; ++i) {
        const glm::vec3 from = at + Curved::GetOnCircle(0.0f) * StarLook::kScatter;
        auto* star = SimplePool::Spawn<Curved>(Effects::kFinishStar, from);
        if (!star) return;
        engine::Ref<Curved> self(star);
        star->SetTarget(from, *car, [self] {
            if (self) SimplePool::Despawn(*self);
        });
    }
}

}  // namespace starlap
