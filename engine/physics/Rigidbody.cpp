/*
 * Ties one scene object to one Bullet rigid body and keeps the two in agreement. Setters and
 * attach or detach calls mostly record a value and set dirty_, and the next PrepareStep then runs
 * Rebuild, which takes the body out of the world, remakes its compound, mass, triggers and wheel
 * mounts, and puts it back. In a step, PrepareStep must come before Bullet's own step and
 * WriteBack after it. Bullet places a body by its centre of mass while the scene places it by the
 * object's origin, so center_ enters every conversion between them. writtenPosition_ and
 * writtenRotation_ remember the last local pose both sides agreed on, which is how a move by game
 * code is noticed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/CompoundMass.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One NaN or infinity let into a Bullet body spreads to its pose and to what it touches, so vector
// inputs pass through here first.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Removes every entry equal to item and keeps the order of the rest; an item that is not in the
// list changes nothing.
template <class T>
void Erase(std::vector<T*>& list, const void* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// No motion state is given, because SetBulletPose and WriteBack copy poses by hand. The inertia is
// that of a solid cube with 1 m sides, mass / 6 about each axis, and only stands in until Rebuild
// works out the real one.
Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(1, 1, 1) * (mass_ / 6.0f));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setDamping(0.0f, 0.0f);  // drag is applied by hand, the engine way
    // The index tells what type the user pointer has: trigger objects carry Owner::Collider and a
    // Collider there, so the two must be set as a pair.
    body_->setUserIndex(static_cast<int>(groups::Owner::Body));
    body_->setUserPointer(this);
}

// While tearing down, the colliders are not rehomed, hence false; OnDisable passes true.
Rigidbody::~Rigidbody() {
    if (registered_ && system_) system_->Disable(*this, false);
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Enable(*this); }

void Rigidbody::OnDisable() {
    if (registered_ && system_) system_->Disable(*this, true);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] properties

void Rigidbody::SetMass(float kg) {
    // The negated finite test also catches NaN, which would slip through a plain comparison with
    // zero. The mass has to stay above zero because AddForce divides by it.
    if (!std::isfinite(kg) || kg <= 0.0f) {
        Log::Warning("Rigidbody on '{}': mass {} cannot be used, using 0.001", gameObject().name, kg);
        kg = 0.001f;
    }
    mass_ = kg;
    dirty_ = true;
}

// Negative, NaN and infinite values all become 0. No rebuild is needed, since PrepareStep reads
// the drag afresh.
void Rigidbody::SetDrag(float drag) { drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f; }

void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f; }

// Needs a full rebuild, not just new flags: the collision group changes, and a triangle mesh left
// out of a dynamic body may join a kinematic one.
void Rigidbody::SetKinematic(bool value) {
    if (value == kinematic_) return;
    kinematic_ = value;
    dirty_ = true;
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    // Outside the world nothing is lost by skipping this, as Rebuild applies the flags before the
    // body is added.
    if (inWorld_) ApplyMassAndFlags();
}

glm::vec3 Rigidbody::centerOfMass() const { return center_; }

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    if (!Finite(local)) {
        Log::Warning("Rigidbody on '{}': centre of mass is not a number, kept the old one", gameObject().name);
        return;
    }
    center_ = local;
    // From now on BuildCompound keeps this centre instead of the centroid of the shapes, until
    // ResetCenterOfMass.
    centerSet_ = true;
    dirty_ = true;
}

void Rigidbody::ResetCenterOfMass() {
    centerSet_ = false;
    dirty_ = true;
}

// center_ is in metres in the object's unscaled frame, so the object's scale is deliberately not
// applied.
glm::vec3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * center_; }

glm::vec3 Rigidbody::velocity() const { return ToGlm(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // A kinematic body's velocity follows from its change of pose, so one set here is ignored.
    if (!Finite(v) || kinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!Finite(w) || kinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

// Adds the spin's share, angular velocity cross arm. Turning at (0, 2, 0) rad/s, a point 1 m along
// +X from the centre of mass gains (0, 0, -2) m/s.
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Kinematic bodies and those with wheels are kept at DISABLE_DEACTIVATION by ApplyMassAndFlags, so
// they do not report sleeping.
bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() { body_->activate(true); }

// ---------------------------------------------------------------------------------------------
// [SECTION] forces

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Warning("Rigidbody on '{}': force is not a number, ignored", gameObject().name);
        return;
    }
    if (kinematic_) return;
    // Force and Acceleration are queued for the next step, so a steady push must be added again
    // for every step; Impulse and VelocityChange alter the velocity at once. With a mass of 1000,
    // an Acceleration of 5 queues 5000 N and an Impulse of 2000 adds 2 m/s.
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: ApplyVelocityChange(force / mass_); break;
    case ForceMode::VelocityChange: ApplyVelocityChange(force); break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!Finite(worldPoint)) return;
    AddForce(force, mode);
    // The arm runs from the centre of mass: a force of (0, 0, -10) acting 1 m along +X gives a
    // torque of (0, 10, 0). A force through the centre gives none.
    AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque) || kinematic_) return;
    const btMatrix3x3 inverseInertia = body_->getInvInertiaTensorWorld();
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    // The inverse of the inverse inertia is the world inertia tensor, which turns an angular
    // acceleration into the torque that causes it, whatever the body's shape.
    case ForceMode::Acceleration: torque_ += ToGlm(inverseInertia.inverse() * ToBt(torque)); break;
    case ForceMode::Impulse: body_->setAngularVelocity(body_->getAngularVelocity() + inverseInertia * ToBt(torque)); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(torque)); break;
    }
    body_->activate(true);
}

void Rigidbody::ApplyVelocityChange(const glm::vec3& dv) { body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(dv)); }

void Rigidbody::ApplyAccumulatedForces() {
    if (force_ != glm::vec3(0.0f)) body_->applyCentralForce(ToBt(force_));
    if (torque_ != glm::vec3(0.0f)) body_->applyTorque(ToBt(torque_));
    // Cleared once handed over, so a queued force acts for a single step.
    force_ = torque_ = glm::vec3(0.0f);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] colliders and wheels

void Rigidbody::Attach(Collider& c) {
    c.body_ = this;
    (c.isTrigger() ? triggers_ : solids_).push_back(&c);
    // The compound is left alone here; the shape joins it when the next PrepareStep rebuilds.
    dirty_ = true;
}

void Rigidbody::Detach(Collider& c) {
    // The compound must let go of the shape before the collider frees it; the rest of the
    // body is rebuilt before the next step.
    if (std::find(children_.begin(), children_.end(), &c) != children_.end()) {
        while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
        // ChildCollider reads a compound child index as a place in this list, so the two are
        // emptied together.
        children_.clear();
    }
    if (c.object_) {
        if (c.objectInWorld_) system_->world().removeCollisionObject(c.object_.get());
        // The body holds a pointer to the trigger object in its ignore list, which must go before
        // the object is freed.
        body_->setIgnoreCollisionCheck(c.object_.get(), false);
        c.objectInWorld_ = false;
    }
    // Both lists are searched, so the collider is found even if its trigger setting changed after
    // it was attached.
    Erase(solids_, &c);
    Erase(triggers_, &c);
    c.body_ = nullptr;
    dirty_ = true;
}

void Rigidbody::Attach(WheelCollider& w) {
    w.body_ = this;
    wheels_.push_back(&w);
    dirty_ = true;
}

void Rigidbody::Detach(WheelCollider& w) {
    Erase(wheels_, &w);
    // The wheel set points straight into the WheelCollider, so the entry goes now and does not
    // wait for BuildWheels.
    Erase(wheelSet_.wheels, &w.wheel_);
    w.body_ = nullptr;
    dirty_ = true;
}

// Works from a copy, because Detach edits the lists being walked. The cast picks the wheel
// overload, which a plain Collider reference would miss. The colliders come back without a body,
// in the order solids, triggers, wheels.
std::vector<Collider*> Rigidbody::TakeAll() {
    std::vector<Collider*> all(solids_.begin(), solids_.end());
    all.insert(all.end(), triggers_.begin(), triggers_.end());
    all.insert(all.end(), wheels_.begin(), wheels_.end());
    for (Collider* c : all) {
        if (auto* w = dynamic_cast<WheelCollider*>(c)) Detach(*w);
        else Detach(*c);
    }
    return all;
}

Collider* Rigidbody::ChildCollider(int index) const {
    if (index >= 0 && index < static_cast<int>(children_.size())) return children_[static_cast<std::size_t>(index)];
    // An index that names no child, such as -1, is still clear when there is just one collider;
    // with several, null is returned rather than a guess.
    return children_.size() == 1 ? children_.front() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] building the Bullet body

glm::mat4 Rigidbody::ObjectPose() const {
    // Scale is left at 1 so that offsets taken relative to the body stay in world metres: a child
    // at local x = 1 under an object scaled by 2 sits 2 m from the origin.
    return ShapePose{transform().position(), transform().rotation(), glm::vec3(1.0f)}.RigidMatrix();
}

// The order matters. BuildCompound sets center_ and inertia_, which the mass and pose steps use;
// flags, group and pose must be right before the body joins the world; and triggers are placed
// from the Bullet pose. The same btRigidBody is kept throughout, so its velocity survives. dirty_
// is cleared last because LeaveWorld sets it.
void Rigidbody::Rebuild() {
    if (!system_) return;
    LeaveWorld();
    glm::vec3 autoCenter(0.0f);
    BuildCompound(autoCenter);
    ApplyMassAndFlags();
    SetBulletPose(transform().position(), transform().rotation(), true);
    AddToWorld();
    BuildTriggers();
    BuildWheels();
    writtenPosition_ = transform().localPosition;
    writtenRotation_ = transform().localRotation;
    dirty_ = false;
}

void Rigidbody::BuildCompound(glm::vec3& autoCenter) {
    while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    children_.clear();
    const glm::mat4 toBody = glm::inverse(ObjectPose());
    std::vector<MassPart> parts;
    // Shapes are built first and added to the compound in a second pass, since their places in it
    // depend on a centre of mass known only once all the parts are.
    for (Collider* c : solids_) {
        const ShapePose pose = ShapePose::FromMatrix(toBody * c->transform().localToWorldMatrix()).Offset(c->center());
        if (!c->Build(pose)) continue;
        if (!c->CanMoveFreely() && !kinematic_) {
            Log::Warning("collider on '{}' is a triangle mesh: a moving body cannot use it, left out of '{}'",
                         c->gameObject().name, gameObject().name);
            c->ReleaseShape();
            continue;
        }
        children_.push_back(c);
        parts.push_back({c->shape_.get(), pose.position, pose.rotation, c->volume_});
    }
    autoCenter = CompoundMass::Centroid(parts);
    if (!centerSet_) center_ = autoCenter;
    for (Collider* c : children_) {
        // Children sit relative to the centre of mass: a collider at (0, 1, 0) with the centre at
        // (0, 0.4, 0) goes in at (0, 0.6, 0).
        const btTransform local(ToBt(c->pose_.rotation), ToBt(c->pose_.position - center_));
        compound_->addChildShape(local, c->shape_.get());
    }
    inertia_ = CompoundMass::Inertia(parts, mass_, center_);
}

void Rigidbody::ApplyMassAndFlags() {
    // Bullet marks a zero-mass body static; a kinematic one has to be told it moves.
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        body_->setMassProps(mass_, inertia_);
    }
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    const bool falls = useGravity_ && !kinematic_;
    // Bullet gives its world gravity to a dynamic body being added unless this flag is set, so the
    // flag has to be in place before AddToWorld.
    body_->setFlags(falls ? body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(falls && system_ ? ToBt(system_->gravity()) : btVector3(0, 0, 0));
    // Kinematic bodies are moved by hand and cars must answer the throttle at any time: a
    // sleeping Bullet body ignores both.
    if (kinematic_ || !wheels_.empty()) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
        // Reached when the last wheel is gone or the body turns dynamic again. It has to be
        // forced, since Bullet's setActivationState does not leave DISABLE_DEACTIVATION.
        body_->forceActivationState(ACTIVE_TAG);
    }
    body_->activate(true);
}

void Rigidbody::SetBulletPose(const glm::vec3& position, const glm::quat& rotation, bool resetMotion) {
    // Shifts from the object's origin to the centre of mass: an unrotated object at (0, 1, 0) with
    // center_ (0, -0.5, 0) puts the Bullet body at (0, 0.5, 0). With resetMotion the interpolation
    // pose is set as well; without it the old one stays, and Bullet compares against it to get a
    // kinematic body's velocity.
    const btTransform pose = ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), ToBt(center_));
    if (resetMotion) body_->setCenterOfMassTransform(pose);
    else body_->setWorldTransform(pose);
}

int Rigidbody::group() const { return kinematic_ ? groups::kKinematic : groups::kDynamic; }

void Rigidbody::AddToWorld() {
    system_->world().addRigidBody(body_.get(), group(), groups::MaskOf(group()));
    inWorld_ = true;
}

void Rigidbody::BuildTriggers() {
    const glm::mat4 toBody = glm::inverse(ObjectPose());
    for (Collider* c : triggers_) {
        // The old object is about to be replaced, so the body must stop pointing at it.
        if (c->object_) body_->setIgnoreCollisionCheck(c->object_.get(), false);
        const ShapePose pose = ShapePose::FromMatrix(toBody * c->transform().localToWorldMatrix()).Offset(c->center());
        if (!c->Build(pose)) continue;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(c->shape_.get());
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        obj->setUserIndex(static_cast<int>(groups::Owner::Collider));
        obj->setUserPointer(c);
        // A body's own trigger would otherwise report the body it rides on.
        obj->setIgnoreCollisionCheck(body_.get(), true);
        body_->setIgnoreCollisionCheck(obj.get(), true);
        c->object_ = std::move(obj);
    }
    // Placed before being added, because Bullet computes an object's first broadphase box from the
    // pose it has at that moment.
    PlaceTriggers();
    for (Collider* c : triggers_) {
        if (!c->object_) continue;
        system_->world().addCollisionObject(c->object_.get(), groups::kBodyTrigger, groups::MaskOf(groups::kBodyTrigger));
        c->objectInWorld_ = true;
    }
}

void Rigidbody::BuildWheels() {
    const glm::mat4 toBody = glm::inverse(ObjectPose());
    wheelSet_.wheels.clear();
    for (WheelCollider* w : wheels_) {
        // Mounts are relative to the object's origin, not the centre of mass; StepWheels passes
        // center_ along so the wheel set can allow for it.
        const ShapePose mount = ShapePose::FromMatrix(toBody * w->transform().localToWorldMatrix()).Offset(w->center());
        w->wheel_.mountPosition = ToBt(mount.position);
        w->wheel_.mountRotation = ToBt(mount.rotation);
        wheelSet_.wheels.push_back(&w->wheel_);
    }
}

void Rigidbody::LeaveWorld() {
    if (!system_) return;
    if (inWorld_) system_->world().removeRigidBody(body_.get());
    inWorld_ = false;
    for (Collider* c : triggers_) {
        if (c->objectInWorld_) system_->world().removeCollisionObject(c->object_.get());
        c->objectInWorld_ = false;
    }
    // The body is rebuilt into whichever world system_ has at its next PrepareStep.
    dirty_ = true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] one fixed step

void Rigidbody::PrepareStep(float dt) {
    if (dirty_) Rebuild();
    if (!inWorld_) return;
    // Taken before drag, queued forces and wheels change the velocity.
    velocityBeforeStep_ = ToGlm(body_->getLinearVelocity());
    const Transform& t = transform();
    if (kinematic_) {
        // The scene is the truth: Bullet derives the mover's velocity from the change of pose.
        SetBulletPose(t.position(), t.rotation(), false);
        PlaceTriggers();
        return;
    }
    // Local values are compared, so a moving parent does not count as a teleport. Exact comparison
    // works because the written values were read back from the same Transform.
    if (t.localPosition != writtenPosition_ || t.localRotation != writtenRotation_) {
        SetBulletPose(t.position(), t.rotation(), true);  // game code moved it: teleport
        writtenPosition_ = t.localPosition;
        writtenRotation_ = t.localRotation;
        body_->activate(true);
    }
    // Both ends start equal and WriteBack moves only the second, so a body that falls asleep has
    // nothing to blend. Taken after the teleport check, so a jump is not smeared across frames.
    stepFromPosition_ = stepToPosition_ = t.position();
    stepFromRotation_ = stepToRotation_ = t.rotation();
    stepped_ = true;
    if (body_->isActive()) {
        // A drag of 0.5 at dt 0.02 keeps 0.99 of the speed. The clamp matters for large drags: 60
        // would give -0.2 and reverse the motion.
        body_->setLinearVelocity(body_->getLinearVelocity() * std::max(0.0f, 1.0f - drag_ * dt));
        body_->setAngularVelocity(body_->getAngularVelocity() * std::max(0.0f, 1.0f - angularDrag_ * dt));
    }
    ApplyAccumulatedForces();
    StepWheels(dt);
    PlaceTriggers();
}

void Rigidbody::StepWheels(float dt) {
    if (wheelSet_.wheels.empty()) return;
    // Tuning is read every step, so changing it needs no rebuild.
    for (WheelCollider* w : wheels_) w->ReadTuning();
    wheelSet_.Step(system_->world(), *body_, ToBt(center_), dt);
}

void Rigidbody::PlaceTriggers() {
    if (triggers_.empty()) return;
    const btTransform& w = body_->getWorldTransform();
    // Undoes the centre of mass shift of SetBulletPose, because trigger poses are stored relative
    // to the object's origin.
    const btTransform objectPose(w.getBasis(), w.getOrigin() - w.getBasis() * ToBt(center_));
    for (Collider* c : triggers_) {
        if (c->object_) c->object_->setWorldTransform(objectPose * ToBt(c->pose_.position, c->pose_.rotation));
    }
}

void Rigidbody::WriteBack() {
    // A sleeping body's Transform is left untouched, so repeated conversion cannot make it drift.
    if (!inWorld_ || kinematic_ || !body_->isActive()) return;
    const btTransform& w = body_->getWorldTransform();
    Transform& t = transform();
    t.SetPosition(ToGlm(w.getOrigin() - w.getBasis() * ToBt(center_)));
    t.SetRotation(glm::normalize(ToGlm(w.getRotation())));
    // Read back rather than computed: passing through the parent can round the values, and
    // PrepareStep would take any difference for a move by game code.
    writtenPosition_ = t.localPosition;
    writtenRotation_ = t.localRotation;
    stepToPosition_ = t.position();
    stepToRotation_ = t.rotation();
}

// Blends between the poses before and after the last step; false tells the caller to draw the
// Transform as it stands. Going from y = 1.0 to 1.2, an alpha of 0.25 draws at 1.05.
bool Rigidbody::DrawnPose(float alpha, glm::vec3& position, glm::quat& rotation) const {
    if (!interpolate_ || kinematic_ || !inWorld_ || !stepped_) return false;
    const Transform& t = transform();
    // Moved by hand since the step (or its parent moved): drawn where it stands.
    if (t.localPosition != writtenPosition_ || t.localRotation != writtenRotation_) return false;
    if (stepFromPosition_ == stepToPosition_ && stepFromRotation_ == stepToRotation_) return false;
    position = glm::mix(stepFromPosition_, stepToPosition_, alpha);
    rotation = glm::slerp(stepFromRotation_, stepToRotation_, alpha);
    return true;
}

}  // namespace engine
