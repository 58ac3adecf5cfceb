// ParticleSystem: a CPU-simulated effect (explosion, fireworks, coin sparkle). Particles are
// born from bursts and a steady rate, fly with gravity and drag, and fade and scale over their
// life. The simulation runs in Update on scaled time whether or not anything draws it, so
// headless runs report isPlaying exactly like windowed ones; the renderer only reads particles().
//
// Lifecycle: Play() starts (or restarts a stopped) system; a non-looping system stops playing
// once its duration is over and its last particle has died. Stop() ends emission at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float size = 1.0f;        // after size over lifetime
    glm::vec4 color{1.0f};    // after colour over lifetime
};

class ParticleSystem : public Component {
public:
    enum class Shape { Point, Sphere, Hemisphere, Cone };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
        int cycles = 1;     // how many times it fires
        float interval = 0.1f;
    };
    struct ColorKey {
        float time = 0.0f;  // 0..1 of the particle's life
        glm::vec4 color{1.0f};
    };

    // Main settings.
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 1.0f};  // random between x and y
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{0.2f, 0.2f};
    glm::vec4 startColor{1.0f};
    glm::vec4 startColorAlt{1.0f};  // each particle picks a random blend of the two colours
    float gravityModifier = 0.0f;   // 1 = normal gravity (9.81 down)
    float drag = 0.0f;              // share of the speed lost per second
    int maxParticles = 1000;
    std::uint32_t randomSeed = 0;   // 0 = a distinct seed per system, still repeatable per run

    // Emission.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;

    // Shape, in the object's local frame: the cone opens around its forward axis (-Z).
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f;  // degrees, cone half-angle
    float shapeRadius = 0.1f;  // particles start this far from the centre at most

    // Over the particle's life. Colour keys multiply the start colour; empty means constant.
    std::vector<ColorKey> colorOverLifetime;
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};  // multiplier at birth and at death, linear between

    BlendMode blend = BlendMode::Additive;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances the simulation by `dt` seconds (Update calls it with the scaled frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Shorthand for a two-key fade from `from` to `to`.
    void SetColorOverLifetime(const glm::vec4& from, const glm::vec4& to);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    void Advance(float dt);
    void EmitBursts(float from, float to);
    static int ScaledBurst(int count);
    void SpawnOne();
    void StepParticles(float dt);
    glm::vec4 ColorAt(float lifeFraction) const;
    float Random01();
    float Range(glm::vec2 r) { return r.x + (r.y - r.x) * Random01(); }

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool startPending_ = false;  // bursts at time 0 fire on the first step after Play
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;
};

}  // namespace engine
