#include "engine/physics/RayBatch.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>

#include <cmath>

namespace engine {

namespace {

// Room around the rays' bounds: far more than the rounding of the ray-box test (a few parts in
// ten million of the ray's length), so no leaf the test could pass is left out.
btScalar Margin(const btVector3& lo, const btVector3& hi) { return btScalar(0.01) + btScalar(1e-5) * (hi - lo).length(); }

bool Meets(const btDbvtVolume& v, const btVector3& lo, const btVector3& hi) {
    const btVector3& mi = v.Mins();
    const btVector3& mx = v.Maxs();
    return mi.x() <= hi.x() && mx.x() >= lo.x() && mi.y() <= hi.y() && mx.y() >= lo.y() && mi.z() <= hi.z() &&
           mx.z() >= lo.z();
}

bool Inside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    return p.x() >= lo.x() && p.x() <= hi.x() && p.y() >= lo.y() && p.y() <= hi.y() && p.z() >= lo.z() && p.z() <= hi.z();
}

}  // namespace

void RayBatch::Gather(const btCollisionWorld& world, const btVector3& lo, const btVector3& hi) {
    leaves_.clear();
    tree_ = dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase());
    lo_ = lo;
    hi_ = hi;
    if (!tree_ || !std::isfinite(lo.x() + lo.y() + lo.z() + hi.x() + hi.y() + hi.z())) {
        tree_ = nullptr;
        return;
    }
    const btScalar m = Margin(lo, hi);
    const btVector3 wideLo = lo - btVector3(m, m, m), wideHi = hi + btVector3(m, m, m);
    // Depth first, the second child first: the order btDbvt::rayTestInternal visits leaves in,
    // the moving set before the fixed one as btDbvtBroadphase::rayTest walks them.
    for (const btDbvt& set : tree_->m_sets) {
        if (!set.m_root) continue;
        stack_.clear();
        stack_.push_back(set.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (!Meets(node->volume, wideLo, wideHi)) continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
            } else {
                leaves_.push_back(node);
            }
        }
    }
}

bool RayBatch::Cast(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result) const {
    // What btCollisionWorld::rayTest's ray callback works out before the walk, step for step.
    btVector3 dir = to - from;
    dir.normalize();
    const btVector3 inverse(dir[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[0],
                            dir[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[1],
                            dir[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[2]);
    const bool exact = tree_ && Inside(from, lo_, hi_) && Inside(to, lo_, hi_) &&
                       std::isfinite(inverse.x() + inverse.y() + inverse.z());
    if (!exact) {
        world.rayTest(from, to, result);
        return false;
    }
    unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
    const btScalar lambdaMax = dir.dot(to - from);
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    const btVector3 zero(0, 0, 0);  // a ray has no extent: Bullet's walk widens the boxes by zero
    btVector3 bounds[2];
    for (const btDbvtNode* leaf : leaves_) {
        bounds[0] = leaf->volume.Mins() - zero;
        bounds[1] = leaf->volume.Maxs() - zero;
        btScalar tmin = 1.f;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax)) continue;
        // Bullet stops testing once a hit lies on the ray's start.
        if (result.m_closestHitFraction == btScalar(0.f)) break;
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(), object->getWorldTransform(),
                                        result);
    }
    return true;
}

}  // namespace engine
