// The world as a whole: created on demand, frozen at time scale 0, the same run after run, reset
// per scene (keeping what survives the load), built from level descriptions, and queried by ray.
#include "engine/physics/PhysicsTestScene.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace physics_test;

namespace {

// The object is created inactive and activated only once body and collider are both on it. Mass
// and radius keep their defaults; the resting heights checked below (0.5 above a surface) rely on
// a radius of 0.5.
engine::Rigidbody& MakeBall(const glm::vec3& at) {
    auto* go = engine::GameObject::Create("Ball", nullptr, false);
    go->transform().localPosition = at;
    auto& body = go->AddComponent<engine::Rigidbody>();
    go->AddComponent<engine::SphereCollider>();
    go->SetActive(true);
    return body;
}

// A scripted drive, keyed to fixed steps: throttle, a right turn, braking, into a fence row,
// past a coin that switches itself off when taken.
class Script : public engine::Component {
public:
    TestCar* car = nullptr;
    // Counts fixed steps rather than frames or seconds, so the inputs fall on the same steps
    // whatever the frame length.
    int step = 0;
    void FixedUpdate() override {
        Driver& d = *car->driver;
        // At 0.02 s a step, full throttle lasts 3 s and light throttle the next 2 s. From step 280
        // on every input is zero and the car just rolls.
        d.motor = step < 150 ? 550.0f : (step < 250 ? 200.0f : 0.0f);
        d.steer = step >= 100 && step < 180 ? 25.0f : (step >= 180 && step < 200 ? -10.0f : 0.0f);
        d.brake = step >= 250 && step < 280 ? 1500.0f : 0.0f;
        ++step;
    }
};

class CoinPickup : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        // Switching the collider off inside the callback changes the world in the middle of
        // contact reporting, which the repeated runs must reproduce too.
        if (other.gameObject().CompareTag("coin")) other.gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
    }
};

// End state of a run, held by value so it can be compared after the run's Runtime is gone. The
// contact counts catch a run that differs on the way yet ends in the same pose.
struct RunResult {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 velocity{0.0f};
    std::size_t triggers = 0, collisions = 0;
};

struct ScriptedWorld {
    engine::GameObject* coin = nullptr;
    std::vector<engine::GameObject*> fences;
};

// The ground, a row of fence boards across the car's path after the turn, and a coin.
ScriptedWorld ScriptedScene() {
    ScriptedWorld w;
    MakeGround();
    for (int i = 0; i < 20; ++i) {
        const float along = (static_cast<float>(i) - 10.0f) * 0.6f;
        w.fences.push_back(engine::StaticGeometry::AddBox(nullptr, "Fence", {20.0f + along * 0.6f, 0.6f, -28.0f + along * 0.8f},
                                                          {0, -53.13f, 0}, {0.6f, 1.2f, 0.3f}, "fence"));
    }
    w.coin = engine::StaticGeometry::AddBox(nullptr, "Coin", {0, 1, -8}, {0, 0, 0}, {1, 1, 1}, "coin", true);
    return w;
}

// A new car at the start drives the script for 8 s; it is taken away afterwards.
RunResult ScriptedDrive(engine::Runtime& rt, float frameDt) {
    TestCar car = MakeCar();
    car.root->AddComponent<CoinPickup>();
    car.root->AddComponent<Script>().car = &car;
    rt.RunFor(8.0, frameDt);
    RunResult r{car.position(), car.root->transform().rotation(), car.body->velocity(), car.recorder->triggers.size(),
                car.recorder->collisions.size()};
    car.root->SetActive(false);
    engine::GameObject::Destroy(car.root);
    return r;
}

// Same scene, same inputs; `frameDt` changes how frames cut the fixed steps, not the steps.
RunResult ScriptedRun(float frameDt) {
    engine::Runtime rt;
    ScriptedScene();
    return ScriptedDrive(rt, frameDt);
}

bool SameBits(const RunResult& a, const RunResult& b) {
    // Bytes are compared, not floats: 0.0 and -0.0 count as different, and no tolerance hides a
    // drift. Going member by member keeps any padding of the struct out of it.
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
           std::memcmp(&a.velocity, &b.velocity, sizeof a.velocity) == 0 && a.triggers == b.triggers &&
           a.collisions == b.collisions;
}

}  // namespace

TEST(PhysicsWorld, FirstPhysicsComponentCreatesTheSystem) {
    engine::Runtime rt;
    EXPECT_EQ(rt.GetSystem<engine::PhysicsSystem>(), nullptr);
    engine::GameObject::Create("Box")->AddComponent<engine::BoxCollider>();
    ASSERT_NE(rt.GetSystem<engine::PhysicsSystem>(), nullptr);
    // Get() is called only after the checks above, so the collider alone must have brought the
    // system into being.
    EXPECT_EQ(&engine::PhysicsSystem::Get(), rt.GetSystem<engine::PhysicsSystem>());
}

TEST(PhysicsWorld, TimeScaleZeroFreezesTheWorld) {
    engine::Runtime rt;
    auto& ball = MakeBall({0, 10, 0});
    Steps(rt, 25);
    const glm::vec3 at = ball.transform().position();
    const glm::vec3 v = ball.velocity();
    const auto steps = engine::PhysicsSystem::Get().stepCount();
    ball.AddForce({0, 1000, 0});  // queued: must wait for the next real step
    engine::Time::SetTimeScale(0.0f);
    // Sixty frames pass while the fixed step count must stand still. Position and velocity are
    // then compared exactly, since nothing may write to them.
    rt.RunFor(1.0, 1.0f / 60);
    EXPECT_EQ(engine::PhysicsSystem::Get().stepCount(), steps);
    EXPECT_EQ(ball.transform().position(), at);
    EXPECT_EQ(ball.velocity(), v);
    engine::Time::SetTimeScale(1.0f);
    Steps(rt, 1);
    // With a mass of 1 the queued force and gravity add (1000 - 9.81) × 0.02 = 19.8 m/s. A force
    // lost during the freeze, or applied more than once, would miss this by far.
    EXPECT_NEAR(ball.velocity().y, v.y + (1000.0f - 9.81f) * kDt, 1e-3f);
}

TEST(PhysicsWorld, SameInputsGiveTheSameTrajectoryBitForBit) {
    const RunResult first = ScriptedRun(kDt);
    const RunResult second = ScriptedRun(kDt);
    const RunResult halfFrames = ScriptedRun(kDt / 2);  // two frames per fixed step
    EXPECT_TRUE(SameBits(first, second));
    EXPECT_TRUE(SameBits(first, halfFrames));
    // The script really went somewhere: it turned, took the coin and hit fences.
    EXPECT_GT(glm::length(first.position), 30.0f);
    EXPECT_EQ(first.triggers, 1u);
    EXPECT_GT(first.collisions, 0u);
}

// The drive again in the same scene, after the world started afresh with a new car, the coin it
// took switched on again and the fence boards switched off and on (in the other order), is the
// first drive bit for bit: a level restarted in place.
TEST(PhysicsWorld, StartingAfreshInPlaceReplaysTheSceneBitForBit) {
    engine::Runtime rt;
    ScriptedWorld world = ScriptedScene();
    const RunResult first = ScriptedDrive(rt, kDt);
    ASSERT_EQ(first.triggers, 1u);
    ASSERT_FALSE(world.coin->GetComponent<engine::Collider>()->enabled()) << "the coin was taken";
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        world.coin->GetComponent<engine::Collider>()->SetEnabled(true);
        for (auto* f : world.fences) f->GetComponent<engine::Collider>()->SetEnabled(false);
        for (auto it = world.fences.rbegin(); it != world.fences.rend(); ++it) (*it)->GetComponent<engine::Collider>()->SetEnabled(true);
        engine::PhysicsSystem::Get().StartAfresh();
        EXPECT_TRUE(SameBits(ScriptedDrive(rt, kDt), first));
    }
    EXPECT_TRUE(SameBits(ScriptedRun(kDt), first)) << "as a freshly built scene";
}

TEST(PhysicsWorld, SceneLoadResetsTheWorldButKeepsSurvivors) {
    engine::Runtime rt;
    engine::Rigidbody* kept = nullptr;
    rt.RegisterScene("First", [&] {
        MakeGround();
        kept = &MakeBall({0, 0.5f, 0});
        // Keeps the ball through the second load, so `kept` stays valid after the first scene is
        // gone.
        engine::GameObject::DontDestroyOnLoad(kept->gameObject());
    });
    rt.RegisterScene("Second", [&] {
        engine::StaticGeometry::AddBox(nullptr, "Floor", {0, -20.5f, 0}, {0, 0, 0}, {50, 1, 50}, "Ground");
    });
    rt.LoadSceneImmediate("First");
    Steps(rt, 50);
    EXPECT_NEAR(kept->transform().position().y, 0.5f, 0.02f);  // resting on the first ground
    kept->SetVelocity({2, 0, 0});
    rt.LoadScene("Second");
    Steps(rt, 1);
    ASSERT_EQ(rt.activeSceneName(), "Second");
    // The old ground is gone with its scene; the ball keeps its body and motion, and lands on
    // the new floor.
    EXPECT_GT(kept->velocity().x, 1.9f);
    Steps(rt, 150);
    // The floor's top is at -20.5 + 0.5 = -20, and the ball's centre rests 0.5 above it. Falling
    // 20 m takes about 2 s, or 101 steps, which leaves the rest of the 150 for settling.
    EXPECT_NEAR(kept->transform().position().y, -19.5f, 0.05f);
    // The ball and the new floor; a ground left over from the first scene would make three.
    EXPECT_EQ(engine::PhysicsSystem::Get().world().getNumCollisionObjects(), 2);
}

TEST(PhysicsWorld, LevelDescriptionBuildsStaticGeometryAndSkipsBrokenPieces) {
    engine::Runtime rt;
    // The road's indices wind both triangles so that their normals point up. The last two pieces
    // are valid JSON, so parsing succeeds and it is Build that has to reject them: one for a word
    // among its sizes, one for its shape.
    const auto level = engine::json::Parse(R"({
        "name": "Track",
        "pieces": [
            {"shape": "mesh", "name": "Road", "tag": "Ground",
             "vertices": [[-20, 0, -20], [20, 0, -20], [20, 0, 20], [-20, 0, 20]], "indices": [0, 2, 1, 0, 3, 2]},
            {"shape": "box", "name": "Fence", "tag": "fence", "position": [0, 1, -5], "rotation": [0, 90, 0], "size": [1, 2, 0.2]},
            {"shape": "sphere", "name": "Coin", "tag": "coin", "position": [3, 1, 0], "radius": 0.5, "trigger": true},
            {"shape": "capsule", "name": "Post", "position": [-3, 1, 0], "radius": 0.2, "height": 2},
            {"shape": "box", "name": "Bent", "size": [1, "two", 1]},
            {"shape": "cone", "name": "Odd"}
        ]})");
    ASSERT_TRUE(level.has_value());
    engine::GameObject* root = engine::StaticGeometry::Build(*level);
    EXPECT_EQ(root->name, "Track");
    EXPECT_EQ(root->transform().childCount(), 4);
    // Pieces are numbered from 0 in the log, so #4 is the fifth.
    EXPECT_TRUE(engine::Log::Contains("piece 'Bent' (#4) cannot be read"));
    EXPECT_TRUE(engine::Log::Contains("piece 'Odd' (#5) cannot be read"));
    EXPECT_EQ(root->transform().Find("Fence")->gameObject().tag, "fence");
    EXPECT_TRUE(root->transform().Find("Coin")->gameObject().GetComponent<engine::Collider>()->isTrigger());

    // Clear of the other pieces, and right above the diagonal x = z that the road's two triangles
    // share. Landing on that edge must still count as one collision.
    auto& ball = MakeBall({8, 3, 8});
    auto& recorder = ball.gameObject().AddComponent<Recorder>();
    Steps(rt, 100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);  // resting on the road mesh
    ASSERT_EQ(recorder.collisions.size(), 1u);
    EXPECT_EQ(recorder.collisions[0].tag, "Ground");
}

TEST(PhysicsWorld, RaycastFindsSolidsAndTriggersOnlyWhenAsked) {
    engine::Runtime rt;
    engine::StaticGeometry::AddBox(nullptr, "Zone", {0, 0, -3}, {0, 0, 0}, {2, 2, 1}, "coin", true);
    auto* car = engine::GameObject::Create("Car");
    car->transform().localPosition = {0, 0, -10};
    car->AddComponent<engine::Rigidbody>().SetUseGravity(false);
    auto* roof = engine::GameObject::Create("Roof", &car->transform());
    // Lifts the roof out of the ray's path at y = 0, so the hit has to name the hull out of the
    // body's two colliders.
    roof->transform().localPosition = {0, 2, 0};
    roof->AddComponent<engine::BoxCollider>();
    auto* hull = engine::GameObject::Create("Hull", &car->transform());
    auto& hullBox = hull->AddComponent<engine::BoxCollider>();
    hullBox.SetSize({2, 1, 2});

    engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
    engine::RaycastHit hit;
    // No step has run yet: colliders can be hit as soon as they are added. The ray passes through
    // the zone, which lies nearer but is a trigger.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, hit));
    EXPECT_EQ(hit.collider, &hullBox);  // the body's part that was hit, not just the body
    EXPECT_EQ(hit.rigidbody, car->GetComponent<engine::Rigidbody>());
    // The hull's near face is at z = -10 + 1 = -9.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, hit, true));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
    // The hull is 9 m away, beyond the 5 m range, and the zone within range is not asked for.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 5.0f, hit));
    // A zero direction points nowhere and is answered with a miss.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 5.0f, hit));
}

namespace {

// A flat square of two triangles, 1 m across, its corner at (x, 0, 0) of the object's frame.
engine::MeshCollider& MakeTile(const std::string& name, float x, const glm::vec3& at) {
    auto* go = engine::GameObject::Create(name, nullptr, false);
    go->transform().localPosition = at;
    auto& mesh = go->AddComponent<engine::MeshCollider>();
    mesh.SetMesh({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 0, 1}, {x, 0, 1}}, {0, 2, 1, 0, 3, 2});
    go->SetActive(true);
    return mesh;
}

}  // namespace

// Mesh colliders share the tree built over the same triangles, also after the first is gone (a
// level loaded again); triangles that differ, even with as many of them, get a tree of their own.
TEST(PhysicsWorld, MeshCollidersShareTreesOnlyOverTheSameTriangles) {
    engine::Runtime rt;
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
    auto down = [&](float x, float z, engine::RaycastHit& hit) { return physics.Raycast({x, 5, z}, {0, -1, 0}, 10.0f, hit); };
    engine::RaycastHit hit;

    auto& first = MakeTile("First", 0.0f, {0, 0, 0});
    auto& twin = MakeTile("Twin", 0.0f, {0, 2, 5});  // the same triangles elsewhere
    ASSERT_TRUE(down(0.5f, 0.5f, hit));
    EXPECT_EQ(hit.collider, &first);
    ASSERT_TRUE(down(0.5f, 5.5f, hit));
    EXPECT_EQ(hit.collider, &twin);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    engine::GameObject::Destroy(first.gameObject());
    rt.RunFrames(1, kDt);

    // The same number of triangles, 10 m further along: a tree built for the first square would
    // not reach them.
    auto& moved = MakeTile("Moved", 10.0f, {0, 0, 0});
    EXPECT_FALSE(down(0.5f, 0.5f, hit));
    ASSERT_TRUE(down(10.5f, 0.5f, hit));
    EXPECT_EQ(hit.collider, &moved);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    auto& again = MakeTile("Again", 0.0f, {0, 0, 20});
    ASSERT_TRUE(down(0.5f, 20.5f, hit));
    EXPECT_EQ(hit.collider, &again);
    ASSERT_TRUE(down(0.5f, 5.5f, hit));
    EXPECT_EQ(hit.collider, &twin);
}
