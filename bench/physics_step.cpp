// Cost of one physics fixed step: one car circling on a ground box with 500 static boxes around
// it, first through the engine's physics layer (transform sync, drag, wheels, contact tracking),
// then the same world built and stepped with plain Bullet calls and the same wheel model. The
// ratio of the two medians is the layer's overhead.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelSet.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Both benchmarks build their worlds from these values, so a change here affects the two sides
// equally and keeps their ratio meaningful.
constexpr float kDt = 0.02f;
constexpr int kBoxes = 500;
constexpr float kMass = 1200.0f;
constexpr float kMotor = 200.0f;
constexpr float kSteer = 25.0f;
constexpr float kDrag = 0.2f;
// Indices 0 and 1 are the pair at z = -1.25, and the loops in both benchmarks steer exactly those
// two.
const glm::vec3 kMounts[4] = {{-0.8f, 0, -1.25f}, {0.8f, 0, -1.25f}, {-0.8f, 0, 1.25f}, {0.8f, 0, 1.25f}};

// Boxes on a grid well away from the car's circle, so the step pays for them being there.
glm::vec3 BoxPosition(int i) { return {15.0f + static_cast<float>(i % 25) * 3.0f, 0.5f, -30.0f + static_cast<float>(i / 25) * 3.0f}; }

// --- through the engine layer -------------------------------------------------------------

void BM_LayerStep(benchmark::State& state) {
    engine::Runtime rt;
    // Centred at y = -0.5 with a height of 1, so the driving surface lies at y = 0.
    engine::StaticGeometry::AddBox(nullptr, "Ground", {0, -0.5f, 0}, {0, 0, 0}, {400, 1, 400});
    for (int i = 0; i < kBoxes; ++i) engine::StaticGeometry::AddBox(nullptr, "Box", BoxPosition(i), {0, 0, 0}, {1, 1, 1}, "fence");
    // Created inactive and switched on once the body, hull and wheels are all configured, so the
    // car enters the world complete.
    auto* car = engine::GameObject::Create("Car", nullptr, false);
    car->transform().localPosition = {0, 0.5f, 0};
    auto& body = car->AddComponent<engine::Rigidbody>();
    body.SetMass(kMass);
    body.SetDrag(kDrag);
    auto* hull = engine::GameObject::Create("Hull", &car->transform());
    hull->transform().localPosition = {0, 0.25f, 0};
    hull->AddComponent<engine::BoxCollider>().SetSize({1.8f, 0.6f, 4.0f});
    for (int i = 0; i < 4; ++i) {
        auto* w = engine::GameObject::Create("Wheel", &car->transform());
        w->transform().localPosition = kMounts[i];
        auto& wheel = w->AddComponent<engine::WheelCollider>();
        wheel.radius = 0.35f;
        wheel.motorTorque = kMotor;
        wheel.steerAngle = i < 2 ? kSteer : 0.0f;
    }
    car->SetActive(true);
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
    // 500 steps of 0.02 s are 10 seconds of driving, kept out of the timing.
    for (int i = 0; i < 500; ++i) physics.FixedStep(kDt);  // up to speed on its circle
    for (auto _ : state) physics.FixedStep(kDt);
    // Shows the car was still circling on its wheels when timing ended.
    state.counters["speed"] = body.speed();
    state.counters["height"] = car->transform().position().y;
}
BENCHMARK(BM_LayerStep);

// --- plain Bullet ---------------------------------------------------------------------------

struct PlainWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents where the layer takes full sizes: 200 x 0.5 x 200 here is the 400
    // x 1 x 400 ground there, and the hull's 0.9 x 0.3 x 2.0 is 1.8 x 0.6 x 4.0.
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape hullShape{btVector3(0.9f, 0.3f, 2.0f)};
    btCompoundShape carShape;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btRigidBody> car;
    std::array<engine::RaycastWheel, 4> wheels;
    engine::WheelSet wheelSet;
    // A Bullet body's origin is its centre of mass. The hull shape sits at that origin, so this
    // offset does the job of the hull's 0.25 local height in the layer version.
    btVector3 centerOfMass{0, 0.25f, 0};

    PlainWorld() {
        // Bounds are then refreshed for active objects only. The statics are marked as sleeping in
        // AddStatic, so the step does not recompute 501 boxes that never move.
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        AddStatic(groundShape, btVector3(0, -0.5f, 0));
        for (int i = 0; i < kBoxes; ++i) {
            const glm::vec3 p = BoxPosition(i);
            AddStatic(boxShape, btVector3(p.x, p.y, p.z));
        }
        carShape.addChildShape(btTransform::getIdentity(), &hullShape);
        btVector3 inertia;
        // The compound has a single child at its origin, so the hull's own inertia is right for
        // the whole car.
        hullShape.calculateLocalInertia(kMass, inertia);
        car = std::make_unique<btRigidBody>(kMass, nullptr, &carShape, inertia);
        // With no motion state, the start pose is set directly: 0.5 for the car plus 0.25 for the
        // centre of mass puts the body at y = 0.75.
        car->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0) + centerOfMass));
        // Keeps the car from falling asleep, which would make later steps cheaper and spoil the
        // measurement.
        car->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(car.get(), engine::groups::kDynamic, engine::groups::MaskOf(engine::groups::kDynamic));
        for (int i = 0; i < 4; ++i) {
            engine::RaycastWheel& w = wheels[static_cast<std::size_t>(i)];
            w.mountPosition = btVector3(kMounts[i].x, kMounts[i].y, kMounts[i].z);
            w.tuning.radius = 0.35f;
            w.tuning.motorTorque = kMotor;
            w.tuning.steerAngle = i < 2 ? kSteer : 0.0f;
            wheelSet.wheels.push_back(&w);
        }
    }
    void AddStatic(btCollisionShape& shape, const btVector3& at) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(&shape);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        obj->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(obj.get(), engine::groups::kStatic, engine::groups::MaskOf(engine::groups::kStatic));
        statics.push_back(std::move(obj));
    }
    // The car and statics are declared after the world and so are destroyed before it. Removing
    // them here keeps the world from touching freed objects in its own destructor.
    ~PlainWorld() {
        world.removeRigidBody(car.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
    void Step() {
        // Drag is applied by hand before the wheel forces: each step keeps 1 - 0.2 * 0.02 = 0.996
        // of the linear velocity and 1 - 0.05 * 0.02 = 0.999 of the angular.
        car->setLinearVelocity(car->getLinearVelocity() * (1.0f - kDrag * kDt));
        car->setAngularVelocity(car->getAngularVelocity() * (1.0f - 0.05f * kDt));
        wheelSet.Step(world, *car, centerOfMass, kDt);
        // Zero substeps makes Bullet advance once by exactly kDt, with no time accumulator or
        // interpolation, so one call is one physics step.
        world.stepSimulation(kDt, 0, kDt);
    }
};

void BM_PlainBulletStep(benchmark::State& state) {
    auto plain = std::make_unique<PlainWorld>();
    for (int i = 0; i < 500; ++i) plain->Step();
    for (auto _ : state) plain->Step();
    state.counters["speed"] = plain->car->getLinearVelocity().length();
    // Takes the offset off again so the figure can be compared with the car transform's height in
    // the layer benchmark.
    state.counters["height"] = plain->car->getWorldTransform().getOrigin().y() - plain->centerOfMass.y();
}
BENCHMARK(BM_PlainBulletStep);

}  // namespace

BENCHMARK_MAIN();
