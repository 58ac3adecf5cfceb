// The Bullet objects behind one physics world: collision configuration, dispatcher, broadphase,
// solver and the dynamics world, made together and torn down together. A fresh one per scene
// keeps runs reproducible (Bullet replays exactly only from a freshly built world). The dynamics
// world steps exactly as Bullet's own, with its per-step passes over the objects (bounds,
// kinematic poses, islands) walking only those that can move: a static object must join asleep
// and never be forced awake (the physics system adds every static collider so).
#pragma once

#include <memory>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }

private:
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace engine
