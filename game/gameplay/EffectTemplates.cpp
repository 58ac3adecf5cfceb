/*
 * Supplies the builders for the game's particle effects and finish stars, and sets up the pool
 * object that preloads copies of them. Particle settings come from a JSON file in two layers, a
 * look's shared fields and then the changes of one colour. RegisterEffectTemplates has to run
 * before BuildPoolController, which drops entries whose template is not registered yet.
 * BuildPoolController also reads the star count that PlayFinishShow uses later, when it plays a
 * firework and sends pooled stars to the car.
 */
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
#include <unordered_set>

namespace starlap {

namespace {

constexpr const char* kFile = "config/effects.json";
// Goes up with each object made through Effect and is never lowered, so it counts copies built,
// not copies still alive.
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

// Names read for the shape and blend fields, in the order of their enums.
constexpr const char* kShapes[] = {"point", "sphere", "hemisphere", "cone"};
constexpr const char* kBlends[] = {"opaque", "transparent", "additive"};

// A name's position in the list is its enum value, so "hemisphere", at index 2, becomes the
// enumerator with value 2; reordering either side alone would silently change looks. An unknown
// name is reported and leaves `out` as it was.
template <class E, std::size_t N>
void ReadName(DataReader& e, const char* key, E& out, const char* const (&names)[N], const char* expected, bool required) {
    std::string name;
    if (!(required ? e.Require(key, name, expected) : e.Optional(key, name, expected))) return;
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            out = static_cast<E>(i);
            return;
        }
    }
    e.Fail(key, std::string("expected ") + expected + ", found \"" + name + "\"");
}

// Each problem of a template's look is logged at its first copy only: the pools make several.
std::unordered_set<std::string> g_lookLogged;

// Opens the file again for each copy and returns the object whatever problems the reader gathered.
// Problems are remembered by template path, not by look, so each firework colour reports its own
// even though all of them share one look.
engine::GameObject* BuildParticles(const char* objectName, const char* look, int colour, const std::string& path,
                                   engine::Transform* parent) {
    auto& go = Effect(objectName, parent);
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    DataReader file = DataReader::Open(kFile);
    Effects::ApplyLook(file, look, colour, ps);
    if (g_lookLogged.insert(path).second) {
        for (const auto& p : file.problems()) engine::Log::Warning("effects: {}: {}", path, p);
    }
    return &go;
}

engine::GameObject* BuildFinishStar(engine::Transform* parent) {
    auto& go = Effect("FinishStar", parent);
    // The visible sphere is a child, so the flight can shrink it without scaling the unit's own
    // transform. At the end scale of 0.25 its radius goes from 0.2 to 0.05.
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

// Serves both layers of a look. With `required` set, almost every field must be present; without
// it, only the fields found change and the rest keep what the first layer set. The cone angle and
// the random seed are optional in both.
void Effects::ApplyParticles(DataReader& e, engine::ParticleSystem& ps, bool required) {
    auto read = [&](const char* key, auto& out, std::string_view expected) {
        return required ? e.Require(key, out, expected) : e.Optional(key, out, expected);
    };
    read("playOnAwake", ps.playOnAwake, "true or false");
    read("loop", ps.loop, "true or false");
    // Read into a local first, so that a refused value such as 0 never reaches the system, which
    // keeps the duration it had. The rate below works the same way.
    float duration = ps.duration;
    if (read("duration", duration, "seconds above 0")) {
        if (duration > 0.0f) ps.duration = duration;
        else e.Fail("duration", "expected seconds above 0");
    }
    float rate = ps.rateOverTime;
    if (read("rateOverTime", rate, "particles per second, 0 or more")) {
        if (rate >= 0.0f) ps.rateOverTime = rate;
        else e.Fail("rateOverTime", "expected particles per second, 0 or more");
    }
    // A colour entry without "bursts" skips this block and keeps the bursts of the shared look.
    if (e.Has("bursts") || required) {
        std::vector<engine::ParticleSystem::Burst> bursts;
        bool good = true;
        for (DataReader& b : e.Items("bursts", required)) {
            engine::ParticleSystem::Burst burst;
            good &= b.Require("time", burst.time, "seconds into the cycle");
            good &= b.Require("count", burst.count, "particles, 0 or more");
            good &= b.Require("cycles", burst.cycles, "times it fires, 1 or more");
            good &= b.Require("interval", burst.interval, "seconds between cycles");
            if (burst.count < 0) b.Fail("count", "expected particles, 0 or more"), good = false;
            if (burst.cycles < 1) b.Fail("cycles", "expected times it fires, 1 or more"), good = false;
            bursts.push_back(burst);
        }
        // The list is replaced whole or not at all: one bad burst keeps the old list. As `good`
        // also stays true when the loop sees no entries, the array test tells an empty list, which
        // clears the bursts, from a value of another type, which must not.
        if (good && e.Has("bursts") && e.value()["bursts"].is_array()) ps.bursts = std::move(bursts);
    }
    ReadName(e, "shape", ps.shape, kShapes, "point, sphere, hemisphere or cone", required);
    e.Optional("shapeAngle", ps.shapeAngle, "degrees, the cone's half-angle");
    read("shapeRadius", ps.shapeRadius, "metres");
    read("startSpeed", ps.startSpeed, "[least, most] metres per second");
    read("startLifetime", ps.startLifetime, "[least, most] seconds");
    read("startSize", ps.startSize, "[least, most] metres");
    read("startColor", ps.startColor, "[r, g, b, a]");
    read("startColorAlt", ps.startColorAlt, "[r, g, b, a]");
    ReadName(e, "blend", ps.blend, kBlends, "opaque, transparent or additive", required);
    read("gravityModifier", ps.gravityModifier, "share of gravity");
    read("drag", ps.drag, "share of the speed lost per second");
    read("sizeOverLifetime", ps.sizeOverLifetime, "[at birth, at death] size multipliers");
    if (e.Has("colorOverLifetime") || required) {
        std::vector<engine::ParticleSystem::ColorKey> keys;
        bool good = true;
        for (DataReader& k : e.Items("colorOverLifetime", required)) {
            engine::ParticleSystem::ColorKey key;
            good &= k.Require("time", key.time, "0..1 of the particle's life");
            good &= k.Require("color", key.color, "[r, g, b, a]");
            keys.push_back(key);
        }
        // Same rule as for the bursts: if one key of three cannot be read, none of the three is
        // taken.
        if (good && e.Has("colorOverLifetime") && e.value()["colorOverLifetime"].is_array()) {
            ps.colorOverLifetime = std::move(keys);
        }
    }
    // Read as a signed number so that a negative seed can be refused; cast directly, -1 would turn
    // into 4294967295.
    int seed = 0;
    if (e.Optional("randomSeed", seed, "a seed, 0 or more (0: one per system)")) {
        if (seed >= 0) ps.randomSeed = static_cast<std::uint32_t>(seed);
        else e.Fail("randomSeed", "expected a seed, 0 or more (0: one per system)");
    }
}

void Effects::ApplyLook(DataReader& file, const char* look, int colour, engine::ParticleSystem& ps) {
    DataReader section = file.Child("effects");
    if (!file.Has("effects")) {
        file.Fail("effects", "missing; expected the particle looks");
        return;
    }
    DataReader entry = section.Child(look);
    if (!section.Has(look)) {
        section.Fail(look, "missing; expected a particle look");
        return;
    }
    ApplyParticles(entry, ps, true);
    // Looks without colours, such as the explosion and the coin sparkle, are asked for with -1 and
    // end here.
    if (colour < 0) return;
    // A look with colours: each colour entry changes what differs from the shared fields.
    std::vector<DataReader> colours = entry.Items("colours", true);
    // With 3 colours in the file, colour 2 is applied, while colour 3 is reported and keeps the
    // shared look. A missing list does not get this message, since Items was already asked for it
    // as required.
    if (colour < static_cast<int>(colours.size())) {
        ApplyParticles(colours[colour], ps, false);
    } else if (entry.Has("colours")) {
        entry.Fail("colours", "expected " + std::to_string(kFireworkColours) + " colours, found " +
                                  std::to_string(colours.size()));
    }
}

void RegisterEffectTemplates(engine::Runtime& rt) {
    rt.RegisterTemplate(Effects::kExplosion, [](engine::Transform* parent) {
        return BuildParticles("Explosion", "explosion", -1, Effects::kExplosion, parent);
    });
    for (int i = 0; i < Effects::kFireworkColours; ++i) {
        // Each builder keeps its own copy of `i`, because the loop variable is gone by the time a
        // copy is built.
        rt.RegisterTemplate(Effects::Firework(i), [i](engine::Transform* parent) {
            return BuildParticles("Firework", "firework", i, Effects::Firework(i), parent);
        });
    }
    rt.RegisterTemplate(Effects::kCoinSparkle, [](engine::Transform* parent) {
        return BuildParticles("CoinSparkle", "coinSparkle", -1, Effects::kCoinSparkle, parent);
    });
    rt.RegisterTemplate(Effects::kFinishStar, BuildFinishStar);
}

PoolControler& BuildPoolController() {
    // Starts inactive because activation is what preloads; both lists have to be filled and
    // filtered by then.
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
    // A negative count is reported and becomes 0, which leaves the firework playing without stars.
    if (r.Optional("finishStarsPerFirework", g_starsPerFirework, "stars, 0 or more") && g_starsPerFirework < 0) {
        r.Fail("finishStarsPerFirework", "expected stars, 0 or more");
        g_starsPerFirework = 0;
    }
    // Placed after the last read, so that problems from the particles, the units and the star
    // count are all in the list.
    for (const auto& p : r.problems()) engine::Log::Warning("effects: {}", p);
    // An entry naming no template would fail at every play: it is left out, and said so.
    auto& rt = engine::Runtime::Current();
    // Returns true for an entry to be erased, and logs it on the way.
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

// `colour` may run past the number of fireworks, as the remainder wraps it: a colour equal to
// kFireworkColours plays firework 0. It must not be negative, since the remainder would then be
// negative too and could match no registered path. Without a car the firework plays alone.
void PlayFinishShow(const glm::vec3& at, int colour, engine::Transform* car) {
    ParticlePool::Play(Effects::Firework(colour % Effects::kFireworkColours), at);
    if (!car) return;
    for (int i = 0; i < g_starsPerFirework; ++i) {
        // Stars start at the firework's own height, spread over a flat disc of radius 2.5 around
        // it.
        const glm::vec3 from = at + Curved::GetOnCircle(0.0f) * StarLook::kScatter;
        auto* star = SimplePool::Spawn<Curved>(Effects::kFinishStar, from);
        // The remaining stars would come from the same template, so one failed spawn ends the
        // loop.
        if (!star) return;
        // The done action runs many frames later, so it holds a Ref and tests it instead of
        // keeping the raw pointer. On landing the star goes back to the pool.
        engine::Ref<Curved> self(star);
        star->SetTarget(from, *car, [self] {
            if (self) SimplePool::Despawn(*self);
        });
    }
}

}  // namespace starlap
