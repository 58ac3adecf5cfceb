#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>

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

}  // namespace

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
    // Static and sleeping things keep their bounds; recomputing them all every step is most of
    // the cost of a level full of fences.
    world_->setForceUpdateAllAabbs(false);
    // Pairs sorted by proxy id before the narrowphase: same inputs, same contacts, every run.
    world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
}

BulletWorld::~BulletWorld() = default;

}  // namespace engine
