/*
 * Turns the contact points Bullet holds after a step into one begin event per collider pair, then
 * calls the components on both sides. Update runs the stages in a fixed order: Scan filters
 * points, Note folds them into entered_, stale pairs are dropped, and the sorted batch goes
 * through Deliver and Send to SendTo. lastSeen_ carries over from step to step and separates a new
 * touch from a continuing or flickering one.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine {

// A collider with no body counts as at rest. The stored velocity is used because by now the solver
// may already have changed the body's current one.
btVector3 ContactTracker::VelocityBefore(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body ? ToBt(body->velocityBeforeStep_) : btVector3(0, 0, 0);
}

void ContactTracker::Update(btDispatcher& dispatcher, std::int64_t step) {
    entered_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) Scan(*dispatcher.getManifoldByIndexInternal(i), step);
    // Runs after the scan, which has refreshed the pairs that still touch. A pair last seen at
    // step 10 is kept through step 13 and dropped at step 14, since 14 - 10 exceeds kGraceSteps.
    std::erase_if(lastSeen_, [step](const Seen& s) { return step - s.step > kGraceSteps; });
    // Manifold order follows Bullet's internals; ids give one order for every run.
    std::sort(entered_.begin(), entered_.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    delivering_.swap(entered_);  // callbacks may switch colliders off, which calls Forget
    entered_.clear();
    for (const Event& e : delivering_) Deliver(e);
    delivering_.clear();  // keeps its capacity for the next step
}

void ContactTracker::Forget(std::uint32_t colliderId) {
    std::erase_if(lastSeen_, [colliderId](const Seen& s) {
        return static_cast<std::uint32_t>(s.key >> 32) == colliderId || static_cast<std::uint32_t>(s.key) == colliderId;
    });
}

void ContactTracker::Clear() {
    lastSeen_.clear();
    entered_.clear();
}

void ContactTracker::Scan(const btPersistentManifold& m, std::int64_t step) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& p = m.getContactPoint(k);
        // Points appear a little before the surfaces meet; only overlap (or a push) counts.
        const bool touching = p.getDistance() <= 0.0f || (!trigger && p.getAppliedImpulse() > 0.0f);
        if (!touching) continue;
        Note(PhysicsSystem::ColliderOf(o0, p.m_index0), PhysicsSystem::ColliderOf(o1, p.m_index1), m, k, step);
    }
}

void ContactTracker::Note(Collider* a, Collider* b, const btPersistentManifold& m, int point, std::int64_t step) {
    if (!a || !b || a == b) return;
    const btManifoldPoint& p = m.getContactPoint(point);
    btVector3 normal = p.m_normalWorldOnB;  // from the manifold's second object toward the first
    // Ordering by id gives the pair one key whichever way round Bullet stored it: ids 7 and 2
    // become (2 << 32) | 7. The normal is negated with the swap so that it still points from b
    // toward a.
    if (a->id() > b->id()) {
        std::swap(a, b);
        normal = -normal;
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(a->id()) << 32) | b->id();
    auto it = std::find_if(lastSeen_.begin(), lastSeen_.end(), [key](const Seen& s) { return s.key == key; });
    const bool inserted = it == lastSeen_.end();
    // This may reallocate the list, so `it` is read only on the other path.
    if (inserted) lastSeen_.push_back({key, step});
    if (!inserted) {
        const std::int64_t last = it->step;
        it->step = step;
        if (last == step) {
            // Another point of a pair that just began: add its push to the event.
            auto e = std::find_if(entered_.rbegin(), entered_.rend(), [key](const Event& x) { return x.key == key; });
            // Searched from the back, where the newest events sit. A pair that was already
            // touching before this step has no event, so its further points find nothing and are
            // ignored.
            if (e != entered_.rend()) e->impulse += p.getAppliedImpulse();
            return;
        }
        if (step - last <= kGraceSteps) return;  // still the same contact
    }
    // Point, normal and velocities come from the pair's first touching point; later points add
    // only their impulse.
    Event e;
    e.key = key;
    e.a = a;
    e.b = b;
    e.trigger = a->isTrigger() || b->isTrigger();
    e.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
    e.normalOnB = normal;
    e.impulse = p.getAppliedImpulse();
    e.velocityA = VelocityBefore(*a);
    e.velocityB = VelocityBefore(*b);
    entered_.push_back(e);
}

bool ContactTracker::TakesPart(const Ref<Collider>& c) {
    const Collider* p = c.Get();
    return p && p->inWorld() && p->enabled() && !p->IsDestroyPending() && p->gameObject().activeInHierarchy();
}

void ContactTracker::Deliver(const Event& e) {
    if (!TakesPart(e.a) || !TakesPart(e.b)) return;
    Collider& a = *e.a;
    Collider& b = *e.b;
    if (e.trigger) {
        Send(a, b, nullptr);
        if (TakesPart(e.a) && TakesPart(e.b)) Send(b, a, nullptr);
        return;
    }
    // Each side gets the other's velocity minus its own: if a moves at 10 along x into a static b,
    // a is told -10 and b is told +10.
    Collision toA{&b, &b.gameObject(), b.attachedRigidbody(), ToGlm(e.velocityB - e.velocityA), ToGlm(e.point), ToGlm(e.normalOnB), e.impulse};
    Send(a, b, &toA);
    if (!TakesPart(e.a) || !TakesPart(e.b)) return;
    Collision toB{&a, &a.gameObject(), a.attachedRigidbody(), ToGlm(e.velocityA - e.velocityB), ToGlm(e.point), ToGlm(-e.normalOnB), e.impulse};
    Send(b, a, &toB);
}

// The collider's object hears of it, and so does its body's object when that is another one.
void ContactTracker::Send(Collider& receiver, Collider& other, const Collision* collision) {
    GameObject* objects[2] = {&receiver.gameObject(), nullptr};
    if (Rigidbody* body = receiver.attachedRigidbody(); body && &body->gameObject() != objects[0]) objects[1] = &body->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        // Taken first: callbacks may add components. A stack, since a callback may cause
        // another Send; indices, since that may grow it.
        const std::size_t from = targets_.size();
        for (const auto& c : go->components()) targets_.push_back(c.get());
        const std::size_t to = targets_.size();
        for (std::size_t i = from; i < to; ++i) {
            Component* c = targets_[i];
            if (c->IsAlive() && !c->IsDestroyPending()) SendTo(*c, other, collision);
        }
        // Drops only this call's receivers, so an outer Send still finds its own range below
        // `from` intact.
        targets_.resize(from);
    }
}

void ContactTracker::SendTo(Component& c, Collider& other, const Collision* collision) {
    const char* hook = collision ? "OnCollisionEnter" : "OnTriggerEnter";
    // A std::exception from one component is logged here, so the remaining receivers and pairs
    // still get their callbacks.
    try {
        if (collision) c.OnCollisionEnter(*collision);
        else c.OnTriggerEnter(other);
    } catch (const std::exception& ex) {
        Log::Error("{} of a component on '{}' failed: {}", hook, c.gameObject().name, ex.what());
    }
}

}  // namespace engine
