// Works out, after each fixed step, which collider pairs began touching, and hands the news to
// the components of both sides. Pairs are read from Bullet's contact manifolds and keyed by the
// colliders' stable ids, never by pointers, so the order of callbacks is the same every run.
//
// Rules: a pair is new when it touches now and has not touched in the last few steps (grazing
// contacts flicker; one bump is one event). A trigger pair counts when the shapes overlap, a solid
// pair when they overlap or the solver pushed them apart. Callbacks go out in id order, first to
// the side with the lower id; each goes to the collider's object and, when the collider belongs
// to a body on another object, to the body's object too. Before every single callback both
// colliders are checked again: one switched off, or whose object went inactive or is being
// destroyed, by an earlier callback of the same step gets no further callbacks.
#pragma once

#include "engine/core/Ref.h"

#include <LinearMath/btVector3.h>

#include <cstdint>

#include <vector>

class btCollisionObject;
class btDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class Component;
struct Collision;

class ContactTracker {
public:
    // Reads the manifolds after step number `step` and delivers the pairs that began touching.
    void Update(btDispatcher& dispatcher, std::int64_t step);
    // A collider left the world: its pairs are forgotten (it will report afresh if it returns).
    void Forget(std::uint32_t colliderId);
    void Clear();

    std::size_t trackedPairs() const { return lastSeen_.size(); }

private:
    struct Event {
        std::uint64_t key = 0;
        Ref<Collider> a, b;  // a has the lower id
        bool trigger = false;
        btVector3 point{0, 0, 0};
        btVector3 normalOnB{0, 1, 0};  // points from b toward a
        float impulse = 0.0f;
        btVector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    };

    void Scan(const btPersistentManifold& m, std::int64_t step);
    void Note(Collider* a, Collider* b, const btPersistentManifold& m, int point, std::int64_t step);
    void Deliver(const Event& e);
    static bool TakesPart(const Ref<Collider>& c);
    static btVector3 VelocityBefore(const Collider& c);
    void Send(Collider& receiver, Collider& other, const Collision* collision);
    static void SendTo(Component& c, Collider& other, const Collision* collision);

    static constexpr std::int64_t kGraceSteps = 3;
    // The pairs touching lately, with the last step each touched: a few dozen at most, searched
    // in place, so a step that meets a new pair allocates nothing once the lists have grown.
    struct Seen {
        std::uint64_t key = 0;
        std::int64_t step = 0;
    };
    std::vector<Seen> lastSeen_;
    std::vector<Event> entered_;
    std::vector<Event> delivering_;     // the batch being delivered (callbacks may Forget)
    std::vector<Component*> targets_;   // the receivers of one Send, as a stack for nested ones
};

}  // namespace engine
