#include "engine/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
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

// The objects of a world that can move, in the world's own order, with their places in it:
// every per-step pass over the world's objects that only ever acts on these walks them instead.
// Everything else is a static object (not kinematic) that joined asleep: a level's hundreds of
// static colliders join so and stay so (Bullet's activate() leaves static objects alone, and
// nothing here forces one awake), and their island fields never change from the values given
// when they join, so those passes only ever skipped them.
class Movers {
public:
    struct Entry {
        btCollisionObject* object;
        int index;  // in the world's array
    };
    static bool Moves(const btCollisionObject& o) { return !o.isStaticObject() || o.isKinematicObject() || o.isActive(); }
    void Changed() { listed_ = false; }
    const std::vector<Entry>& Of(const btCollisionObjectArray& objects) {
        if (!listed_) {
            // Removing swaps the last object into the gap, so the order is read afresh.
            entries_.clear();
            for (int i = 0; i < objects.size(); ++i) {
                if (Moves(*objects[i])) entries_.push_back({objects[i], i});
            }
            listed_ = true;
        }
        return entries_;
    }

private:
    std::vector<Entry> entries_;
    bool listed_ = false;
};

// Bullet's island bookkeeping (which bodies touch, for solving and sleeping), over the movers:
// the same numbering and the same union-find as btSimulationIslandManager's passes over all.
class MoverIslands final : public btSimulationIslandManager {
public:
    explicit MoverIslands(Movers& movers) : movers_(movers) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (const Movers::Entry& m : movers_.Of(world->getCollisionObjectArray())) {
            if (!m.object->isStaticOrKinematicObject()) m.object->setIslandTag(index++);
            m.object->setCompanionId(-1);
            m.object->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* world) override {
        int index = 0;
        for (const Movers::Entry& m : movers_.Of(world->getCollisionObjectArray())) {
            if (!m.object->isStaticOrKinematicObject()) {
                m.object->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = m.index;
                m.object->setCompanionId(-1);
                ++index;
            } else {
                m.object->setIslandTag(-1);
                m.object->setCompanionId(-2);
            }
        }
    }

    // What the passes above would leave on a static object, given once as it joins.
    static void Settle(btCollisionObject& object) {
        object.setIslandTag(-1);
        object.setCompanionId(-2);
        object.setHitFraction(btScalar(1.));
    }

private:
    Movers& movers_;
};

// The dynamics world with its per-step passes over every collision object (bounds of the active
// ones, the kinematic bodies' poses, the islands) run over the movers.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(movers_) {
        // Bullet made its own island manager; ours takes its place (and is ours to free).
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
        if (!Movers::Moves(*object)) MoverIslands::Settle(*object);
        movers_.Changed();
    }
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        movers_.Changed();
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        movers_.Changed();
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        movers_.Changed();
    }
    void removeCollisionObject(btCollisionObject* object) override {
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        movers_.Changed();
    }

    void updateAabbs() override {
        if (m_forceUpdateAllAabbs) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        for (const Movers::Entry& m : movers_.Of(m_collisionObjects)) {
            if (m.object->isActive()) updateSingleAabb(m.object);
        }
    }

    void saveKinematicState(btScalar timeStep) override {
        for (const Movers::Entry& m : movers_.Of(m_collisionObjects)) {
            btRigidBody* body = btRigidBody::upcast(m.object);
            if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
                body->saveKinematicState(timeStep);
            }
        }
    }

private:
    Movers movers_;
    MoverIslands islands_;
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
