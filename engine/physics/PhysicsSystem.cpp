#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Number of ancestors: 0 for a root object, 1 for its child.
int Depth(const Rigidbody& rb) {
    int depth = 0;
    for (const Transform* t = rb.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Queries see solid things, and triggers when asked, and name the compound child they hit.
struct QueryRay : btCollisionWorld::ClosestRayResultCallback {
    QueryRay(const btVector3& from, const btVector3& to, int wanted) : ClosestRayResultCallback(from, to), wanted_(wanted) {
        // Selects Bullet's GJK cast for rays against convex shapes in place of its default
        // subsimplex cast.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Only the target's group decides; Bullet's usual two-way test of group and mask is replaced.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return (proxy->m_collisionFilterGroup & wanted_) != 0; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet hands over a compound's child index in the triangle field. Hits are reported only
        // when nearer than the last one, so the final value belongs to the closest hit.
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int wanted_;
    int part = -1;
};

}  // namespace

PhysicsSystem::PhysicsSystem() : bullet_(std::make_unique<BulletWorld>()) { bullet_->world().setGravity(ToBt(gravity_)); }

// Disable takes its item out of the list, which is what ends both loops. Bodies go first and
// without rehoming, so their colliders do not turn up in statics_.
PhysicsSystem::~PhysicsSystem() {
    // Normally every component has left by now; anything still here is let go without hooks.
    while (!bodies_.empty()) Disable(*bodies_.back(), false);
    while (!statics_.empty()) Disable(*statics_.back());
}

PhysicsSystem& PhysicsSystem::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<PhysicsSystem>()) return *s;
    return rt.AddSystem<PhysicsSystem>();
}

btDiscreteDynamicsWorld& PhysicsSystem::world() { return bullet_->world(); }

void PhysicsSystem::SetGravity(const glm::vec3& g) {
    if (!std::isfinite(g.x + g.y + g.z)) return;
    gravity_ = g;
    bullet_->world().setGravity(ToBt(g));
    // Bullet's own setGravity reaches only bodies in the world that are awake, so the falling ones
    // are given the new value here as well.
    for (Rigidbody* rb : bodies_) {
        if (rb->useGravity() && !rb->isKinematic()) rb->body_->setGravity(ToBt(g));
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] stepping

void PhysicsSystem::FixedStep(float dt) {
    // The runtime runs no fixed steps at time scale 0; a zero step would still wipe forces.
    if (!(dt > 0.0f)) return;
    // Raised first, so that the tracker sees the number of the step just taken, starting at 1.
    ++steps_;
    for (Rigidbody* rb : bodies_) rb->PrepareStep(dt);
    // Zero substeps make Bullet take exactly one step of length dt, with no time carried over or
    // interpolated.
    bullet_->world().stepSimulation(dt, 0, dt);
    SortWriteOrder();
    for (Rigidbody* rb : writeOrder_) rb->WriteBack();
    // Comes after the write-back, so callbacks see Transforms that match the finished step.
    contacts_.Update(bullet_->dispatcher(), steps_);
}

// A child body's Transform is written relative to its parent, so parents go first. A stable
// insertion sort in place: a handful of bodies, and no buffer to allocate at every step (the
// order is the one a stable sort gives).
void PhysicsSystem::SortWriteOrder() {
    writeOrder_ = bodies_;  // the capacity stays from the last step
    writeDepths_.resize(writeOrder_.size());
    for (std::size_t i = 0; i < writeOrder_.size(); ++i) writeDepths_[i] = Depth(*writeOrder_[i]);
    for (std::size_t i = 1; i < writeOrder_.size(); ++i) {
        Rigidbody* body = writeOrder_[i];
        const int depth = writeDepths_[i];
        std::size_t j = i;
        for (; j > 0 && writeDepths_[j - 1] > depth; --j) {
            writeOrder_[j] = writeOrder_[j - 1];
            writeDepths_[j] = writeDepths_[j - 1];
        }
        writeOrder_[j] = body;
        writeDepths_[j] = depth;
    }
}

void PhysicsSystem::SceneUnloaded() {
    MoveToFreshWorld();
    // With the pairs forgotten, survivors that touch in the new world report a fresh contact.
    contacts_.Clear();
}

void PhysicsSystem::StartAfresh() {
    // Bullet numbers its proxies as they join, and pairs are solved in that order: the statics
    // join the fresh world in the order of their first joining, as they did in the scene.
    std::stable_sort(statics_.begin(), statics_.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    MoveToFreshWorld();
    contacts_.Clear();
    writeOrder_.clear();
}

// Survivors of the scene change keep their bodies and colliders, in the order they joined.
void PhysicsSystem::MoveToFreshWorld() {
    // The bodies must be out of the old world before it is destroyed. LeaveWorld also marks them
    // dirty, so their next PrepareStep builds them into the new world; the static objects are
    // added back directly below.
    for (Rigidbody* rb : bodies_) rb->LeaveWorld();
    for (Collider* c : statics_) {
        if (c->objectInWorld_) bullet_->world().removeCollisionObject(c->object_.get());
        c->objectInWorld_ = false;
    }
    bullet_ = std::make_unique<BulletWorld>();
    bullet_->world().setGravity(ToBt(gravity_));
    for (Collider* c : statics_) {
        const int group = c->isTrigger() ? groups::kStaticTrigger : groups::kStatic;
        bullet_->world().addCollisionObject(c->object_.get(), group, groups::MaskOf(group));
        c->objectInWorld_ = true;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] colliders

void PhysicsSystem::Enable(Collider& c) {
    if (c.registered_) return;
    c.system_ = this;
    // The id is handed out once and survives being switched off and on, which keeps the callback
    // order stable; 0 means none yet.
    if (c.id_ == 0) c.id_ = nextColliderId_++;
    c.registered_ = true;
    Home(c);
}

void PhysicsSystem::Disable(Collider& c) {
    if (!c.registered_) return;
    Unhome(c);
    contacts_.Forget(c.id_);
    c.registered_ = false;
}

void PhysicsSystem::Rehome(Collider& c) {
    Unhome(c);
    Home(c);
}

// The search starts from the collider's own object. A wheel needs a body to act on, so without one
// it stays registered but idle and does not become static.
void PhysicsSystem::Home(Collider& c) {
    auto* wheel = dynamic_cast<WheelCollider*>(&c);
    if (Rigidbody* rb = FindBody(c)) {
        if (wheel) rb->Attach(*wheel);
        else rb->Attach(c);
        return;
    }
    if (wheel) {
        Log::Warning("wheel on '{}' has no Rigidbody on it or above it: it does nothing", c.gameObject().name);
        return;
    }
    AddStatic(c);
}

void PhysicsSystem::Unhome(Collider& c) {
    // body_ tells which side holds the collider. For one that never got into the static list,
    // RemoveStatic finds nothing to erase.
    if (c.body_) {
        if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) c.body_->Detach(*wheel);
        else c.body_->Detach(c);
    } else {
        RemoveStatic(c);
    }
    // Comes last, because the compound or collision object refers to the shape until it has been
    // taken out above.
    c.ReleaseShape();
}

void PhysicsSystem::AddStatic(Collider& c) {
    const ShapePose pose = ShapePose::FromMatrix(c.transform().localToWorldMatrix()).Offset(c.center());
    // A collider without a shape stays registered but is not listed in statics_.
    if (!c.Build(pose)) {
        Log::Warning("collider on '{}' has no shape to collide with", c.gameObject().name);
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setWorldTransform(ToBt(pose.position, pose.rotation));
    int flags = obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // ColliderOf reads this pair back: the index says what type the pointer has, so the two have
    // to be set together.
    obj->setUserIndex(static_cast<int>(groups::Owner::Collider));
    obj->setUserPointer(&c);
    // Asleep, so the world leaves its bounds alone every step; it never moves by itself.
    obj->forceActivationState(ISLAND_SLEEPING);
    const int group = c.isTrigger() ? groups::kStaticTrigger : groups::kStatic;
    bullet_->world().addCollisionObject(obj.get(), group, groups::MaskOf(group));
    // The collider owns the object while the Bullet world keeps a plain pointer to it, so it must
    // be removed from the world before it is freed or replaced.
    c.object_ = std::move(obj);
    c.objectInWorld_ = true;
    statics_.push_back(&c);
}

void PhysicsSystem::RemoveStatic(Collider& c) {
    if (c.objectInWorld_) bullet_->world().removeCollisionObject(c.object_.get());
    c.objectInWorld_ = false;
    statics_.erase(std::remove(statics_.begin(), statics_.end(), &c), statics_.end());
}

Rigidbody* PhysicsSystem::FindBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
            // Bodies that are switched off, or were refused as a second one on the same object,
            // are passed over and the search goes on upward.
            if (rb->registered_) return rb;
        }
    }
    return nullptr;
}

bool PhysicsSystem::HasBody(const GameObject& go) {
    for (Rigidbody* rb : go.GetComponents<Rigidbody>()) {
        if (rb->registered_) return true;
    }
    return false;
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (static_cast<groups::Owner>(object->getUserIndex())) {
    case groups::Owner::Collider: return static_cast<Collider*>(object->getUserPointer());
    // A body's compound is a single Bullet object, so the child index is needed to name the
    // collider; a collider with its own object ignores it.
    case groups::Owner::Body: return static_cast<Rigidbody*>(object->getUserPointer())->ChildCollider(childIndex);
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] bodies

void PhysicsSystem::Enable(Rigidbody& rb) {
    if (rb.registered_) return;
    for (Rigidbody* other : rb.gameObject().GetComponents<Rigidbody>()) {
        if (other != &rb && other->registered_) {
            Log::Warning("'{}' already has a Rigidbody: the second one is ignored", rb.gameObject().name);
            return;
        }
    }
    rb.system_ = this;
    rb.registered_ = true;
    // Nothing is added to Bullet yet: the body is built at the next step or raycast, after its
    // colliders have been adopted. It has to be registered before AdoptSubtree, since FindBody
    // skips unregistered bodies.
    rb.dirty_ = true;
    bodies_.push_back(&rb);
    AdoptSubtree(rb);
}

// Colliders below a new body (down to the next body) leave the static world or an outer body.
void PhysicsSystem::AdoptSubtree(Rigidbody& rb) {
    std::vector<Transform*> stack{&rb.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        // Skipping here also leaves out the children, as they are pushed only at the end of the
        // loop.
        if (&go != &rb.gameObject() && HasBody(go)) continue;  // its colliders are its own
        for (Collider* c : go.GetComponents<Collider>()) {
            if (c->registered_ && c->body_ != &rb) Rehome(*c);
        }
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

void PhysicsSystem::Disable(Rigidbody& rb, bool rehome) {
    if (!rb.registered_) return;
    // Cleared first, so that Home cannot find this body again while its colliders look for a new
    // place.
    rb.registered_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    writeOrder_.clear();
    std::vector<Collider*> orphans = rb.TakeAll();
    rb.LeaveWorld();
    if (!rehome) return;
    for (Collider* c : orphans) {
        // Colliders going away with the body, or going inactive with it, wait for their own OnDisable.
        if (c->IsDestroyPending() || !c->gameObject().activeInHierarchy()) continue;
        // The shape and its pose were built in the body's frame, so they are dropped before the
        // collider finds its new home.
        c->ReleaseShape();
        Home(*c);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] queries

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                            bool hitTriggers) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused too; the sum catches a bad
    // value in the distance or the origin.
    if (!(length > 0.0f) || !std::isfinite(length + maxDistance + origin.x + origin.y + origin.z) || maxDistance <= 0.0f) return false;
    for (Rigidbody* rb : bodies_) {
        // Changes made since the last step are built in now, so the ray meets the current
        // colliders.
        if (rb->dirty_) rb->Rebuild();
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * maxDistance);
    QueryRay ray(from, to, groups::kSolid | (hitTriggers ? groups::kTriggers : 0));
    bullet_->world().rayTest(from, to, ray);
    // On a miss the caller's hit is left untouched.
    if (!ray.hasHit()) return false;
    hit.point = ToGlm(ray.m_hitPointWorld);
    hit.normal = ToGlm(ray.m_hitNormalWorld.safeNormalize());
    // The ray is exactly maxDistance long, so the fraction scales it: 0.25 of 40 is a distance of
    // 10.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = ColliderOf(ray.m_collisionObject, ray.part);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    return true;
}

}  // namespace engine
