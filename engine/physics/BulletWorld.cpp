#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

namespace {

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms, 4.4 MB touched up
// front. A level here has at most a handful of manifolds and a dozen overlapping pairs at once;
// 256 of each leaves wide room, and past that Bullet takes more from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// The dynamics world with its two per-step passes over every collision object (bounds of the
// active ones, and the kinematic bodies' poses) run over the objects that can move instead: a
// level's hundreds of static colliders join asleep and nothing wakes them (Bullet's activate()
// leaves static objects alone), so those passes only ever skipped them. The movers are listed in
// the world's own order, so both passes touch the same objects in the same order as Bullet's.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
        listed_ = false;
    }
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        listed_ = false;
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        listed_ = false;
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        listed_ = false;
    }
    void removeCollisionObject(btCollisionObject* object) override {
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        listed_ = false;
    }

    void updateAabbs() override {
        if (m_forceUpdateAllAabbs) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        for (btCollisionObject* object : Movers()) {
            if (object->isActive()) updateSingleAabb(object);
        }
    }

    void saveKinematicState(btScalar timeStep) override {
        for (btCollisionObject* object : Movers()) {
            btRigidBody* body = btRigidBody::upcast(object);
            if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
                body->saveKinematicState(timeStep);
            }
        }
    }

private:
    const std::vector<btCollisionObject*>& Movers() {
        if (!listed_) {
            // Removing swaps the last object into the gap, so the order is read afresh.
            movers_.clear();
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                if (!m_collisionObjects[i]->isStaticObject()) movers_.push_back(m_collisionObjects[i]);
            }
            listed_ = true;
        }
        return movers_;
    }

    std::vector<btCollisionObject*> movers_;
    bool listed_ = false;
};

}  // namespace

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
    // Static and sleeping things keep their bounds; recomputing them all every step is most of
    // the cost of a level full of fences.
    world_->setForceUpdateAllAabbs(false);
    // Pairs sorted by proxy id before the narrowphase: same inputs, same contacts, every run.
    world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
}

BulletWorld::~BulletWorld() = default;

}  // namespace engine
