// The engine's Bullet world walks only the objects that can move in its per-step passes (bounds,
// kinematic poses, islands); it must give what a plain btDiscreteDynamicsWorld gives, bit for bit,
// step after step: bodies piling up, going to sleep and being woken by a mover, and objects
// leaving and joining mid-run (which reorders Bullet's object list).
#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// The same scene, built into one world by the same calls in the same order.
struct Scene {
    btDiscreteDynamicsWorld& world;
    // Objects stay in these lists while Step has them out of the world, so indexes keep matching
    // between the two scenes and the same objects can be added back.
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Points into bodies; it stays valid when that vector grows, because the elements are pointers
    // to separately allocated bodies.
    btRigidBody* mover = nullptr;

    explicit Scene(btDiscreteDynamicsWorld& w, const std::vector<btCollisionShape*>& shapes) : world(w) {
        // With this off, Bullet refreshes bounds only for active objects, so the sleeping statics
        // are skipped in each step.
        world.setForceUpdateAllAabbs(false);
        // Sorts the overlapping pairs before they are processed, so that contact order, which
        // affects the solver's result, is reproducible.
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        // The fixed seed gives both scenes the same positions. Adding or reordering draws changes
        // the whole layout.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        AddStatic(shapes[0], btVector3(0, -0.5f, 0), false);  // the ground
        for (int i = 0; i < 40; ++i) AddStatic(shapes[1], btVector3(u(rng) * 30 - 15, 0.5f, u(rng) * 30 - 15), i % 8 == 0);
        // Crates and balls alternate, starting at heights from 2.0 to 14.1 so that they drop onto
        // one another.
        for (int i = 0; i < 12; ++i) AddBody(shapes[2 + i % 2], btVector3(u(rng) * 6 - 3, 2.0f + i * 1.1f, u(rng) * 6 - 3));
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes[1]);
        info.m_startWorldTransform.setOrigin(btVector3(-12, 0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        mover = bodies.back().get();
        // The flag is set before the body is added, since Bullet picks the default collision group
        // from it at that moment.
        mover->setCollisionFlags(mover->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Also needed before adding: Bullet puts zero-mass bodies to sleep as they join, but
        // leaves this state alone. The mover therefore never counts as a sleeper.
        mover->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(mover);
    }
    void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        obj->forceActivationState(ISLAND_SLEEPING);
        // The mask is every group except static, so posts and ground form no pairs among
        // themselves.
        world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(obj));
    }
    void AddBody(btCollisionShape* shape, const btVector3& at) {
        btVector3 inertia;
        // Fills in inertia, which the construction info below copies; a body of non-zero mass
        // needs it to turn properly.
        shape->calculateLocalInertia(2.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(2.0f, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    void Step(int n) {
        // The mover sweeps across the pile and back, waking what it touches.
        const float x = -12.0f + 24.0f * static_cast<float>(n % 400 < 200 ? n % 200 : 200 - n % 200) / 200.0f;
        // Set before stepping, because Bullet derives a kinematic body's velocity from its change
        // of pose: 0.12 units per 0.02 s step is 6 units per second. x runs from -12 at n = 0 to
        // 12 at n = 200 and is back at 0 at n = 300.
        mover->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.01f * n), btVector3(x, 0.5f, 0)));
        if (n == 150) {  // a body and a static leave; another body joins at the end of the list
            world.removeRigidBody(bodies[2].get());
            world.removeCollisionObject(statics[5].get());
            AddBody(bodies[3]->getCollisionShape(), btVector3(1, 6, 1));
        }
        if (n == 260) {
            world.addRigidBody(bodies[2].get());
            world.addCollisionObject(statics[5].get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        // Zero substeps makes Bullet take one step of exactly the given length, with no leftover
        // time carried between calls.
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

bool SameBits(const btTransform& a, const btTransform& b) {
    btScalar x[16], y[16];
    // The matrix form holds no unused vector lanes, so the byte comparison sees only meaningful
    // numbers. Unlike ==, it also tells 0 from -0.
    a.getOpenGLMatrix(x);
    b.getOpenGLMatrix(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

TEST(BulletWorld, StepsExactlyAsAPlainBulletWorld) {
    btBoxShape ground(btVector3(40, 0.5f, 40)), post(btVector3(0.5f, 0.5f, 0.5f)), crate(btVector3(0.4f, 0.3f, 0.5f));
    btSphereShape ball(0.4f);
    // Scene relies on this order: 0 is the ground, 1 the posts and the mover, 2 and 3 the falling
    // bodies.
    const std::vector<btCollisionShape*> shapes{&ground, &post, &crate, &ball};

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld plainWorld(&dispatcher, &broadphase, &solver, &config);
    engine::BulletWorld ours;

    Scene plain(plainWorld, shapes), mine(ours.world(), shapes);
    int slept = 0, woken = 0;  // body-steps asleep, and awake again after sleeping
    std::vector<bool> wasAsleep;
    for (int n = 0; n < 500; ++n) {
        plain.Step(n);
        mine.Step(n);
        ASSERT_EQ(plain.bodies.size(), mine.bodies.size());
        for (std::size_t i = 0; i < plain.bodies.size(); ++i) {
            const btRigidBody& a = *plain.bodies[i];
            const btRigidBody& b = *mine.bodies[i];
            ASSERT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform())) << "body " << i << " at step " << n;
            // Only three scalars are compared, as the fourth in a btVector3 is padding.
            ASSERT_EQ(std::memcmp(a.getLinearVelocity().m_floats, b.getLinearVelocity().m_floats, 3 * sizeof(btScalar)), 0)
                << "body " << i << " at step " << n;
            ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i << " at step " << n;
            // Equal tags show that bodies were grouped into the same islands, which equal poses
            // alone would not prove.
            ASSERT_EQ(a.getIslandTag(), b.getIslandTag()) << "body " << i << " at step " << n;
        }
        for (std::size_t i = 0; i < mine.bodies.size(); ++i) {
            const bool asleep = mine.bodies[i]->getActivationState() == ISLAND_SLEEPING;
            // The vector grows only when a body sleeps, so it may be shorter than bodies; the
            // count of woken steps below checks the index for that reason.
            if (asleep) wasAsleep.resize(std::max(wasAsleep.size(), i + 1)), wasAsleep[i] = true;
            slept += asleep ? 1 : 0;
            // Counts steps, not wake-ups: a body awake for ten steps after its first sleep adds
            // ten.
            woken += !asleep && i < wasAsleep.size() && wasAsleep[i] ? 1 : 0;
        }
    }
    EXPECT_GT(slept, 0) << "the pile never went to sleep: the islands' sleeping went untested";
    EXPECT_GT(woken, 0) << "the mover never woke a sleeper";
    // Makes sure the run ends with objects still in contact, so the worlds were not merely
    // agreeing on free fall.
    EXPECT_GT(plainWorld.getDispatcher()->getNumManifolds(), 3);
}

}  // namespace
