/*
 * Simulates particles on the CPU. Each Update runs Simulate, which moves and retires the existing
 * particles before Advance emits new ones, so a newborn keeps its spawn state until the next step.
 * Advance walks the cycle clock time_ and turns the steady rate and the bursts into Emit calls,
 * which stop at maxParticles. Play and Stop only set the flags that Advance reads, apart from the
 * optional clearing, so particles already in flight go on moving after a plain Stop.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/RenderQuality.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
std::atomic<std::uint32_t> g_seedCounter{1};

// Looks at the components in place (GetComponents would fill a new list at every play).
template <class Fn>
void Walk(Transform& t, Fn& fn) {
    for (const auto& c : t.gameObject().components()) {
        if (!c->IsAlive() || c->IsDestroyPending()) continue;
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) fn(*p);
    }
    for (Transform* child : t.children()) Walk(*child, fn);
}
}  // namespace

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // The walk starts at this object's own component list, so other particle systems on the same
    // object are included too.
    Walk(transform(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A system that is still emitting is left alone. One that has finished emitting but still
        // has live particles restarts its cycle and keeps those particles.
        if (p.playing_ && p.emitting_) return;
        p.playing_ = true;
        p.emitting_ = true;
        p.time_ = 0.0f;
        p.rateCarry_ = 0.0f;
        p.startPending_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.playing_ = false;
        p.emitting_ = false;
        p.startPending_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Works on a stopped system as well, and ignores the quality density. What exceeds
    // maxParticles is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) SpawnOne();
}

void ParticleSystem::SetColorOverLifetime(const glm::vec4& from, const glm::vec4& to) {
    colorOverLifetime = {{0.0f, from}, {1.0f, to}};
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is caught along with negative steps.
    if (!(dt >= 0.0f)) dt = 0.0f;
    StepParticles(dt);
    Advance(dt);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Advance(float dt) {
    // The minimum length guarantees that every pass of the loop below uses up time; a looping
    // system of zero duration would never leave it.
    const float length = std::max(duration, 0.01f);
    if (startPending_ && emitting_) {
        startPending_ = false;
        // Windows exclude their start, so the loop's first one, from 0, would miss a burst at time
        // 0. Starting from -1 catches it.
        EmitBursts(-1.0f, 0.0f);
    }
    while (emitting_ && dt > 0.0f) {
        // A step never crosses the end of a cycle: with length 1, time_ 0.9 and dt 0.3, it runs
        // 0.1 to the end, then 0.2 in the next cycle.
        const float step = std::min(dt, length - time_);
        rateCarry_ += std::max(rateOverTime, 0.0f) * RenderQuality::Current().particleDensity * step;
        // The fraction is carried over so that low rates still emit: at 0.4 particles per step the
        // carry goes 0.4, 0.8, 1.2, and the third step spawns one and keeps 0.2.
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        EmitBursts(time_, time_ + step);
        time_ += step;
        dt -= step;
        if (time_ < length) continue;
        if (loop) {
            time_ = 0.0f;
            EmitBursts(-1.0f, 0.0f);
        } else {
            emitting_ = false;
            time_ = length;
        }
    }
}

// A burst at a lower particle density: fewer, but never none.
int ParticleSystem::ScaledBurst(int count) {
    if (count <= 0) return 0;
    // Halves round up, so a burst of 5 at density 0.5 gives 3.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * RenderQuality::Current().particleDensity)));
}

// Fires every burst whose moment lies in (from, to].
void ParticleSystem::EmitBursts(float from, float to) {
    for (const Burst& b : bursts) {
        for (int k = 0; k < std::max(b.cycles, 1); ++k) {
            // A burst at 0.5 with 3 cycles and interval 0.25 fires at 0.5, 0.75 and 1.0. Repeats
            // that fall after the end of the system's cycle do not fire.
            const float t = b.time + static_cast<float>(k) * b.interval;
            if (t > from && t <= to) Emit(ScaledBurst(b.count));
        }
    }
}

void ParticleSystem::SpawnOne() {
    // Direction in the local frame, around forward (-Z) for the cone and hemisphere.
    const float azimuth = glm::two_pi<float>() * Random01();
    float cosTheta = 1.0f;
    switch (shape) {
        case Shape::Point:
        // An even spread of the cosine, not of the angle, covers the sphere evenly; uniform angles
        // would crowd the poles.
        case Shape::Sphere: cosTheta = 1.0f - 2.0f * Random01(); break;
        case Shape::Hemisphere: cosTheta = Random01(); break;
        case Shape::Cone: {
            const float c = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)));
            // For a half-angle of 60 degrees c is 0.5, so the cosine lies between 0.5 and 1.
            cosTheta = c + (1.0f - c) * Random01();
            break;
        }
    }
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const glm::vec3 dir(sinTheta * std::cos(azimuth), sinTheta * std::sin(azimuth), -cosTheta);
    glm::vec3 offset(0.0f);
    if (shape == Shape::Cone) {
        // The square root spreads starts evenly over the disc's area: a draw of 0.25 lands at half
        // the radius. Sharing the azimuth with the direction makes the particles flare outwards.
        const float r = shapeRadius * std::sqrt(Random01());
        offset = glm::vec3(r * std::cos(azimuth), r * std::sin(azimuth), 0.0f);
    } else if (shape != Shape::Point) {
        offset = dir * shapeRadius * Random01();
    }
    const Transform& t = transform();
    const glm::quat rot = t.rotation();
    Particle p;
    // Position and velocity are stored in world space, so a moving emitter leaves its particles
    // behind. The object's scale is not applied.
    p.position = t.position() + rot * offset;
    p.velocity = rot * dir * Range(startSpeed);
    // The floor keeps the division by lifetime in StepParticles valid.
    p.lifetime = std::max(Range(startLifetime), 0.01f);
    p.startSize = Range(startSize);
    p.startColor = glm::mix(startColor, startColorAlt, Random01());
    p.size = p.startSize * sizeOverLifetime.x;
    p.color = p.startColor * ColorAt(0.0f);
    particles_.push_back(p);
}

void ParticleSystem::StepParticles(float dt) {
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Clamped so that strong drag or a long step stops a particle instead of reversing it: drag 2
    // over 0.1 s keeps 0.8 of the speed.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is stepped next.
            // Removal is cheap but does not preserve order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        const float f = p.age / p.lifetime;
        p.size = p.startSize * glm::mix(sizeOverLifetime.x, sizeOverLifetime.y, f);
        p.color = p.startColor * ColorAt(f);
        ++i;
    }
}

// Expects keys in rising time order and holds the end colours outside their range. With keys at
// 0.5 and 1, f = 0.75 blends them half and half.
glm::vec4 ParticleSystem::ColorAt(float f) const {
    const auto& keys = colorOverLifetime;
    if (keys.empty()) return glm::vec4(1.0f);
    if (f <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (f <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0.0f ? (f - keys[i - 1].time) / span : 1.0f;
            return glm::mix(keys[i - 1].color, keys[i].color, u);
        }
    }
    return keys.back().color;
}

float ParticleSystem::Random01() {
    if (!seeded_) {
        // Seeded at the first draw, so randomSeed may be set any time before that; later changes
        // have no effect.
        rng_.seed(randomSeed != 0 ? randomSeed : 0x5EED0000u + g_seedCounter++);
        seeded_ = true;
    }
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1. Converting all 32
    // could round up to 1.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
    ComponentRegistry<ParticleSystem>::Add(*this);
    // Starts only this system, leaving those on child objects to their own playOnAwake.
    if (playOnAwake) Play(false);
}

// A hidden effect must not pop back mid-flight when its object is shown again (pooled copies).
void ParticleSystem::OnDisable() {
    ComponentRegistry<ParticleSystem>::Remove(*this);
    Stop(false, StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() { ComponentRegistry<ParticleSystem>::Remove(*this); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace engine
