// RayBatch: a few short rays cast close together (a car's wheels, every step) that each get
// exactly what btCollisionWorld::rayTest gives them, for one walk of the broadphase instead of one
// per ray. The walk gathers the broadphase leaves around all the rays, in the order Bullet's own
// ray walk meets them; each ray then tests those leaves with the same ray-box test Bullet applies
// and hands the ones it passes to btCollisionWorld::rayTestSingle in that order. Same objects, same
// order, so even two hits at the same distance go the same way: replays stay bit for bit.
//
// Why it is the same set: every box of Bullet's tree holds the boxes below it, so a ray that
// passes a leaf's box also passes all the boxes above it (the test only widens with the box),
// and a leaf the ray passes meets the ray's own bounds, which the gathered box holds with room to
// spare for rounding. A ray outside the gathered box, with a direction the test cannot take
// exactly, or a world whose broadphase is not Bullet's tree, is cast by rayTest itself.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <vector>

struct btDbvtBroadphase;
struct btDbvtNode;

namespace engine {

class RayBatch {
public:
    // The leaves whose boxes meet [lo, hi] (the rays' bounds), as the world stands now: the world
    // must not change between this and the casts.
    void Gather(const btCollisionWorld& world, const btVector3& lo, const btVector3& hi);
    // The ray from `from` to `to`, as world.rayTest(from, to, result) would cast it. False when
    // it was left to rayTest itself.
    bool Cast(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result) const;

    // Leaves gathered by the last Gather (tests and benchmarks).
    std::size_t gathered() const { return leaves_.size(); }

private:
    const btDbvtBroadphase* tree_ = nullptr;
    btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
    std::vector<const btDbvtNode*> leaves_;
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine
