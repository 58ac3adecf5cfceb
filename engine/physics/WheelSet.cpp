#include "engine/physics/WheelSet.h"

#include "engine/physics/CollisionGroups.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kMaxSpinSlip = 15.0f;  // m/s: a spinning wheel's surface runs at most this much faster

// Wheels stand on solid things only: triggers (coins, start lines) and the car itself are
// invisible to them, or a car would drop onto its chassis inside every trigger volume.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), self_(self) {
        // The default ray-versus-convex test misses or lands centimetres off on large boxes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self_ || !obj->hasContactResponse()) return false;
        return (proxy->m_collisionFilterGroup & groups::kSolid) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btCollisionObject* self_;
    int part = -1;
};

btVector3 GroundVelocity(const btRigidBody* mover, const btVector3& at) {
    return mover ? mover->getVelocityInLocalPoint(at - mover->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

float SafeInverse(float x) { return x > 1e-9f ? 1.0f / x : 0.0f; }

}  // namespace

void WheelSet::Step(const btCollisionWorld& world, btRigidBody& body, const btVector3& centerOfMass, float dt) {
    if (dt <= 0.0f || body.getInvMass() <= 0.0f || wheels.empty()) return;
    const btTransform& t = body.getWorldTransform();
    objectRotation_ = t.getRotation();
    objectOrigin_ = t.getOrigin() - t.getBasis() * centerOfMass;
    // Each wheel carries an equal share: robust whatever the centre of mass is set to.
    sprungMass_ = 1.0f / body.getInvMass() / static_cast<float>(wheels.size());
    patches_.assign(wheels.size(), Patch{});
    // One walk of the broadphase finds what any of the wheels' rays can meet.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Aim(*wheels[i], patches_[i]);
        for (const btVector3& end : {patches_[i].top, patches_[i].bottom}) {
            lo.setMin(end);
            hi.setMax(end);
        }
    }
    rays_.Gather(world, lo, hi);
    for (std::size_t i = 0; i < wheels.size(); ++i) Probe(world, body, *wheels[i], patches_[i], dt);
    // All drive pushes go in before any grip is solved, so a symmetric car gets a symmetric
    // push whatever order its wheels are listed in.
    for (Patch& p : patches_) {
        if (p.active) Drive(body, p);
    }
    for (int pass = 0; pass < kPasses; ++pass) {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            if (patches_[i].active) Solve(body, patches_[i]);
        }
    }
    for (std::size_t i = 0; i < wheels.size(); ++i) Finish(body, *wheels[i], patches_[i], dt);
}

// The wheel's frame and its ray: from the top of the suspension, its travel and the radius down.
void WheelSet::Aim(const RaycastWheel& w, Patch& p) const {
    p.basis = btMatrix3x3(objectRotation_ * w.mountRotation);
    p.top = objectOrigin_ + btMatrix3x3(objectRotation_) * w.mountPosition;
    p.bottom = p.top - p.basis.getColumn(1) * (w.tuning.suspensionDistance + w.tuning.radius);
}

// Ray, suspension impulse, and the tyre's frame and limits for the passes.
void WheelSet::Probe(const btCollisionWorld& world, btRigidBody& body, RaycastWheel& w, Patch& p, float dt) {
    const WheelTuning& tune = w.tuning;
    const btMatrix3x3& basis = p.basis;
    const btVector3 up = basis.getColumn(1);
    const float reach = tune.suspensionDistance + tune.radius;
    WheelRay ray(&body, p.top, p.bottom);
    rays_.Cast(world, p.top, p.bottom, ray);

    const float previous = w.compression;
    w.grounded = ray.hasHit();
    w.ground = ray.m_collisionObject;
    w.groundPart = ray.part;
    if (!w.grounded) {
        w.compression = 0.0f;
        w.suspensionForce = 0.0f;
        return;
    }
    const float extension = std::clamp(ray.m_closestHitFraction * reach - tune.radius, 0.0f, tune.suspensionDistance);
    w.compression = tune.suspensionDistance - extension;
    w.contactPoint = ray.m_hitPointWorld;
    w.contactNormal = ray.m_hitNormalWorld.safeNormalize();

    // Preload by the carried weight, so a still car rests at the target point of the travel.
    const SuspensionSpring& s = tune.suspensionSpring;
    const float rest = tune.suspensionDistance * std::clamp(s.targetPosition, 0.0f, 1.0f);
    const float preload = sprungMass_ * std::max(0.0f, -body.getGravity().dot(up));
    const float force = preload + s.spring * (w.compression - rest) + s.damper * (w.compression - previous) / dt;
    w.suspensionForce = std::max(0.0f, force);
    const btVector3& n = w.contactNormal;
    body.applyImpulse(n * (w.suspensionForce * dt), w.contactPoint - body.getCenterOfMassPosition());

    btVector3 forward = (-basis.getColumn(2)).rotate(up, -tune.steerAngle * kDegToRad);
    forward -= n * n.dot(forward);
    if (forward.length2() < 1e-8f) return;  // wheel standing on its rim face: no rolling direction
    p.forward = forward.normalized();
    p.side = p.forward.cross(n);
    p.at = w.contactPoint + up * tune.forceAppPointDistance;
    const btRigidBody* ground = btRigidBody::upcast(w.ground);
    p.groundMover = ground;
    p.groundBody = ground && ground->getInvMass() > 0.0f ? const_cast<btRigidBody*>(ground) : nullptr;
    float denomF = body.computeImpulseDenominator(p.at, p.forward);
    float denomS = body.computeImpulseDenominator(p.at, p.side);
    if (p.groundBody) {
        denomF += p.groundBody->computeImpulseDenominator(p.at, p.forward);
        denomS += p.groundBody->computeImpulseDenominator(p.at, p.side);
    }
    p.massForward = SafeInverse(denomF);
    p.massSide = SafeInverse(denomS);
    const float radius = tune.radius;
    p.drive = tune.motorTorque / radius * dt;
    p.brakeCap = (std::fabs(tune.brakeTorque) + tune.dampingRate * std::fabs(w.angularVelocity)) / radius * dt;
    const WheelFriction& ff = tune.forwardFriction;
    const WheelFriction& sf = tune.sidewaysFriction;
    const float load = w.suspensionForce * dt;
    p.capForward = (w.sliding ? ff.slideGrip : ff.grip) * ff.stiffness * load;
    p.capSide = (w.sliding ? sf.slideGrip : sf.grip) * sf.stiffness * load;
    p.active = true;
}

void WheelSet::Drive(btRigidBody& body, Patch& p) const {
    p.longitudinal = std::clamp(p.drive, -p.capForward, p.capForward);
    body.applyImpulse(p.forward * p.longitudinal, p.at - body.getCenterOfMassPosition());
    if (p.groundBody) p.groundBody->applyImpulse(-p.forward * p.longitudinal, p.at - p.groundBody->getCenterOfMassPosition());
}

// One Gauss-Seidel pass over a tyre: each wheel sees the impulses already applied by the others.
void WheelSet::Solve(btRigidBody& body, Patch& p) const {
    const btVector3 rel = p.at - body.getCenterOfMassPosition();
    const btVector3 v = body.getVelocityInLocalPoint(rel) - GroundVelocity(p.groundMover, p.at);
    const float brake = std::clamp(p.brake - v.dot(p.forward) * p.massForward, -p.brakeCap, p.brakeCap);
    float lon = p.drive + brake;
    float lat = p.lateral - v.dot(p.side) * p.massSide;
    const float ex = p.capForward > 0.0f ? lon / p.capForward : (lon != 0.0f ? 1e9f : 0.0f);
    const float ey = p.capSide > 0.0f ? lat / p.capSide : (lat != 0.0f ? 1e9f : 0.0f);
    p.demand = ex * ex + ey * ey;
    if (p.demand > 1.0f) {
        const float scale = 1.0f / std::sqrt(p.demand);
        lon *= scale;
        lat *= scale;
    }
    const btVector3 impulse = p.forward * (lon - p.longitudinal) + p.side * (lat - p.lateral);
    body.applyImpulse(impulse, rel);
    if (p.groundBody) p.groundBody->applyImpulse(-impulse, p.at - p.groundBody->getCenterOfMassPosition());
    p.longitudinal = lon;
    p.lateral = lat;
    p.brake = std::clamp(lon - p.drive, -p.brakeCap, p.brakeCap);
}

// Grip state for the next step, slips, and the wheel's spin for the visible model.
void WheelSet::Finish(btRigidBody& body, RaycastWheel& w, const Patch& p, float dt) const {
    const WheelTuning& tune = w.tuning;
    const float radius = tune.radius;
    const float inertia = std::max(0.5f * tune.mass * radius * radius, 1e-4f);
    if (!p.active) {
        // A free wheel: motor and brake act on its own inertia only.
        float spin = w.angularVelocity + tune.motorTorque / inertia * dt;
        const float resist = (std::fabs(tune.brakeTorque) + tune.dampingRate * std::fabs(spin)) / inertia * dt;
        spin = std::fabs(spin) <= resist ? 0.0f : spin - std::copysign(resist, spin);
        w.angularVelocity = spin;
        w.sliding = false;
        w.forwardSlip = w.sidewaysSlip = 0.0f;
    } else {
        w.sliding = p.demand > 1.0f;
        const btVector3 v = body.getVelocityInLocalPoint(p.at - body.getCenterOfMassPosition()) -
                            GroundVelocity(p.groundMover, p.at);
        const float rolling = v.dot(p.forward) / radius;
        const bool overDriven = std::fabs(p.drive) > p.capForward;
        const bool overBraked = p.brakeCap > p.capForward && std::fabs(tune.brakeTorque) >= std::fabs(tune.motorTorque);
        if (w.sliding && overBraked) {
            w.angularVelocity = 0.0f;  // locked
        } else if (w.sliding && overDriven) {
            // Wheelspin: the torque the road cannot take spins the wheel up, to a visible limit.
            const float spare = (tune.motorTorque - p.longitudinal / dt * radius) / inertia * dt;
            const float slip = std::clamp((w.angularVelocity - rolling) + spare, -kMaxSpinSlip / radius, kMaxSpinSlip / radius);
            w.angularVelocity = rolling + slip;
        } else {
            w.angularVelocity = rolling;
        }
        w.forwardSlip = w.angularVelocity * radius - v.dot(p.forward);
        w.sidewaysSlip = v.dot(p.side);
        w.forwardDir = p.forward;
        w.sidewaysDir = p.side;
    }
    w.spinAngle = std::fmod(w.spinAngle + w.angularVelocity * dt, kTwoPi);
}

}  // namespace engine
