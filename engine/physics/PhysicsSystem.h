// PhysicsSystem: the physics world of the current scene, stepped once per engine fixed step (so
// never while the time scale is 0) and rebuilt empty for every scene; objects kept across scene
// loads keep their bodies and colliders, which move into the new world. The first physics
// component switched on creates it when nobody installed it, so game code needs no setup.
//
// One fixed step: bodies are brought up to date (kinematic ones from their Transforms, dynamic
// ones get drag, queued forces and their wheels' impulses), Bullet steps once, dynamic bodies
// write their poses back, then contacts that began are delivered (see ContactTracker.h).
#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/physics/ContactTracker.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class BulletWorld;
class Collider;
class GameObject;
class Rigidbody;
class WheelCollider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;  // null when the shape hit is a body's part it cannot name
    Rigidbody* rigidbody = nullptr;
};

class PhysicsSystem final : public RuntimeSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The current runtime's physics, created on first use.
    static PhysicsSystem& Get();

    void FixedStep(float dt) override;
    void SceneUnloaded() override;

    // The world as a newly loaded scene begins it, without loading one: every body and collider
    // leaves the Bullet world for a fresh one, static colliders in the order they first joined
    // (one switched off and on again takes its first place back), bodies in the order they
    // joined, and no contact is remembered. Bodies made anew and put where a scene puts them
    // then move bit for bit as in a fresh scene (the game's instant restart of a level).
    void StartAfresh();

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    std::int64_t stepCount() const { return steps_; }
    // The bodies in the world, in the order they are stepped.
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }

    // Nearest solid hit along a ray (triggers too when asked), as of the last step.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers = false);

    btDiscreteDynamicsWorld& world();
    const ContactTracker& contacts() const { return contacts_; }

    // The collider a Bullet object (and, for a body's compound, child index) stands for.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

private:
    friend class Collider;
    friend class Rigidbody;

    void Enable(Collider& c);
    void Disable(Collider& c);
    void Rehome(Collider& c);
    void Home(Collider& c);
    void Unhome(Collider& c);
    void AddStatic(Collider& c);
    void RemoveStatic(Collider& c);
    void Enable(Rigidbody& rb);
    // `rehome`: its colliders become static (or join a body further up); not while tearing down.
    void Disable(Rigidbody& rb, bool rehome);
    void AdoptSubtree(Rigidbody& rb);
    static Rigidbody* FindBody(const Collider& c);
    static bool HasBody(const GameObject& go);
    void SortWriteOrder();
    void MoveToFreshWorld();

    std::unique_ptr<BulletWorld> bullet_;
    std::vector<Rigidbody*> bodies_;    // registration order: the order bodies are stepped
    std::vector<Rigidbody*> writeOrder_;  // parents before children
    std::vector<int> writeDepths_;        // their depths in the hierarchy, while sorting
    std::vector<Collider*> statics_;    // static colliders in the order they joined
    ContactTracker contacts_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t nextColliderId_ = 1;
    std::int64_t steps_ = 0;
};

}  // namespace engine
