// A batch of wheel rays must meet exactly what Bullet's own ray test meets, in the same order: a
// tie between two objects at the same distance (a road piece and the next where they join) must
// go the same way, or recorded runs stop replaying. Checked against btCollisionWorld::rayTest on
// a world of boxes, slopes, overlapping meshes, a trigger and moving bodies, object by object.
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RayBatch.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Records every object the walk offers (in order) and keeps the closest solid hit, as the wheels do.
struct Probe : btCollisionWorld::ClosestRayResultCallback {
    Probe(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        offered.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse() &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    mutable std::vector<const btCollisionObject*> offered;
    int part = -1;
};

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

// A flat grid of triangles, 1 m cells, at height y.
struct Grid {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    Grid(float x0, float z0, int n, float y) {
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j <= n; ++j) vertices.insert(vertices.end(), {x0 + static_cast<float>(i), y, z0 + static_cast<float>(j)});
        }
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const int a = i * (n + 1) + j, b = a + 1, c = a + n + 1, d = c + 1;
                indices.insert(indices.end(), {a, b, d, a, d, c});
            }
        }
        mesh = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                                            static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(float));
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
};

class RayBatchTest : public ::testing::Test {
protected:
    engine::BulletWorld bullet;
    btDiscreteDynamicsWorld& world = bullet.world();
    std::vector<std::unique_ptr<Grid>> grids;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    void AddStatic(btCollisionShape* shape, const btTransform& at, bool trigger = false) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(at);
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        obj->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        statics.push_back(std::move(obj));
    }
    btCollisionShape* Box(const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        return shapes.back().get();
    }

    void SetUp() override {
        // Two road pieces meeting at x = 20, and a copy of the first laid over it: rays along the
        // seam and on the copy hit two objects at the same distance.
        for (float x0 : {0.0f, 20.0f, 0.0f}) {
            grids.push_back(std::make_unique<Grid>(x0, 0.0f, 20, 0.0f));
            AddStatic(grids.back()->shape.get(), btTransform::getIdentity());
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (int i = 0; i < 120; ++i) {
            const btVector3 half(0.2f + u(rng), 0.2f + u(rng), 0.2f + u(rng));
            btTransform at(btQuaternion(btVector3(0, 1, 0), u(rng) * 3.0f) * btQuaternion(btVector3(1, 0, 0), u(rng) * 0.3f),
                           btVector3(u(rng) * 40.0f, u(rng) * 1.5f - 0.5f, u(rng) * 20.0f));
            AddStatic(Box(half), at, i % 10 == 0);
        }
        // Boxes standing exactly on whole metres, so axis-aligned rays graze their faces.
        for (int i = 0; i < 10; ++i) AddStatic(Box({0.5f, 0.5f, 0.5f}), btTransform(btQuaternion::getIdentity(), btVector3(2.0f * i + 0.5f, 0.5f, 10.5f)));
        for (int i = 0; i < 3; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, Box({0.4f, 0.4f, 0.4f}), btVector3(0.1f, 0.1f, 0.1f));
            info.m_startWorldTransform.setOrigin(btVector3(5.0f + 10.0f * i, 0.5f, 5.0f));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
        }
        // Some steps: the statics settle into the broadphase's fixed set, the bodies move and rest.
        for (int i = 0; i < 40; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    }

    // Casts the rays of one batch both ways and compares every object offered and the hit.
    int hits = 0;

    int Compare(const std::vector<std::pair<btVector3, btVector3>>& rays) {
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (const auto& [from, to] : rays) {
            lo.setMin(from), lo.setMin(to);
            hi.setMax(from), hi.setMax(to);
        }
        engine::RayBatch batch;
        batch.Gather(world, lo, hi);
        int walked = 0;
        for (const auto& [from, to] : rays) {
            Probe want(from, to), got(from, to);
            world.rayTest(from, to, want);
            walked += batch.Cast(world, from, to, got) ? 1 : 0;
            SCOPED_TRACE(testing::Message() << "ray (" << from.x() << ", " << from.y() << ", " << from.z() << ") to (" << to.x()
                                            << ", " << to.y() << ", " << to.z() << ")");
            EXPECT_EQ(got.offered, want.offered);
            EXPECT_EQ(got.m_collisionObject, want.m_collisionObject);
            EXPECT_EQ(got.part, want.part);
            EXPECT_EQ(std::memcmp(&got.m_closestHitFraction, &want.m_closestHitFraction, sizeof(btScalar)), 0);
            if (!want.hasHit()) continue;  // the point and normal are only written by a hit
            EXPECT_TRUE(SameBits(got.m_hitNormalWorld, want.m_hitNormalWorld));
            EXPECT_TRUE(SameBits(got.m_hitPointWorld, want.m_hitPointWorld));
            ++hits;
        }
        return walked;
    }
};

TEST_F(RayBatchTest, WheelRaysMeetWhatBulletsRayTestMeetsInItsOrder) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    int walked = 0, crowded = 0;
    for (int n = 0; n < 400; ++n) {
        // A car's four wheels: tilted with the body, 1.2 m rays from 0.5 to 1 m up.
        const btVector3 centre(u(rng) * 42.0f - 1.0f, 0.5f + u(rng) * 0.5f, u(rng) * 21.0f - 0.5f);
        const btQuaternion tilt(btVector3(u(rng) - 0.5f, 0.0f, u(rng) - 0.5f).safeNormalize(), u(rng) * 0.4f);
        std::vector<std::pair<btVector3, btVector3>> rays;
        for (const btVector3& mount : {btVector3(-0.8f, 0, -1.3f), btVector3(0.8f, 0, -1.3f), btVector3(-0.8f, 0, 1.3f), btVector3(0.8f, 0, 1.3f)}) {
            const btVector3 top = centre + quatRotate(tilt, mount);
            rays.emplace_back(top, top - quatRotate(tilt, btVector3(0, 1.2f, 0)));
        }
        // Straight down on a seam, a grid line, or a box's corner line.
        const float seamX = n % 3 == 0 ? 20.0f : std::floor(centre.x()) + (n % 3 == 1 ? 0.0f : 1.0f);
        rays.emplace_back(btVector3(seamX, 0.5f, centre.z()), btVector3(seamX, -0.1f, centre.z()));
        walked += Compare(rays);
        Probe straight(rays.back().first, rays.back().second);
        world.rayTest(rays.back().first, rays.back().second, straight);
        crowded += straight.offered.size() > 1 ? 1 : 0;
    }
    EXPECT_EQ(walked, 400 * 5);  // none was handed back to rayTest
    EXPECT_GT(hits, 1500);
    EXPECT_GT(crowded, 100);     // many of the straight rays had more than one thing under them
}

TEST_F(RayBatchTest, ARayBeyondTheGatheredBoundsIsLeftToBullet) {
    const btVector3 from(3.2f, 0.5f, 3.3f), to(3.2f, -0.1f, 3.3f);
    engine::RayBatch batch;
    batch.Gather(world, from - btVector3(0, 0.6f, 0), from);
    EXPECT_GT(batch.gathered(), 0u);
    Probe far(from + btVector3(5, 0, 0), to + btVector3(5, 0, 0)), want(from + btVector3(5, 0, 0), to + btVector3(5, 0, 0));
    EXPECT_FALSE(batch.Cast(world, far.m_rayFromWorld, far.m_rayToWorld, far));
    world.rayTest(want.m_rayFromWorld, want.m_rayToWorld, want);
    EXPECT_EQ(far.offered, want.offered);
    EXPECT_EQ(far.m_collisionObject, want.m_collisionObject);
    // A ray of no length has no direction to test with.
    Probe still(from, from);
    EXPECT_FALSE(batch.Cast(world, from, from, still));
}

}  // namespace
