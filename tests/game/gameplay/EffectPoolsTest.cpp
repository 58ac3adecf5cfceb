// The effect pools: preloads, the growth rule of particle pools, the unit pool's queue, tracking
// and cap, despawn rules, missing templates, and pools surviving their scene.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DataReader.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/PoolControler.h"
#include "game/gameplay/SimplePool.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace starlap;

namespace {

// The last part of this path matters: a pool built without a preload is looked up below under a
// holder named "VFX_Spark".
constexpr const char* kSpark = "FX/Spark";
constexpr const char* kMinion = "test/minion";

class Minion : public GameUnit {
public:
    void OnInit() override {}
    void OnDespawn() override {}
};

// Both pools are static and outlive a test, so the fixture empties them before and after each one.
// The destructor's body runs before `rt` is destroyed, so the pools let go of their copies while
// the runtime still exists. The two counters go up only inside the template factories, which lets
// a test tell a reused copy from a new one.
class EffectPoolsTest : public ::testing::Test {
protected:
    EffectPoolsTest() {
        ParticlePool::Reset();
        SimplePool::Reset();
        rt.RegisterTemplate(kSpark, [this](engine::Transform* parent) {
            ++effectsMade;
            auto* go = engine::GameObject::Create("Spark", parent);
            auto& ps = go->AddComponent<engine::ParticleSystem>();
            ps.loop = true;  // keeps playing until stopped
            return go;
        });
        rt.RegisterTemplate(kMinion, [this](engine::Transform* parent) {
            ++unitsMade;
            auto* go = engine::GameObject::Create("Minion", parent);
            // The kind is set in the factory, so a preload can map Minion_2 to this template's
            // path. Spawning by kind depends on that mapping.
            go->AddComponent<Minion>().poolType = PoolType::Minion_2;
            return go;
        });
        rt.RegisterScene("Level", [] {});
        rt.LoadSceneImmediate("Level");
    }
    ~EffectPoolsTest() override {
        ParticlePool::Reset();
        SimplePool::Reset();
    }
    // Makes a new object on each call, even for a name already used, so two calls give two
    // separate parents.
    engine::Transform& Holder(const char* name = "Pools") { return engine::GameObject::Create(name)->transform(); }
    engine::Runtime rt;
    int effectsMade = 0;
    int unitsMade = 0;
};

TEST_F(EffectPoolsTest, PoolControlerPreloadsStoppedCopiesOnceThenUnits) {
    auto& fx = Holder("FX");
    auto& units = Holder("Units");
    // Created inactive, so the component's lists can be filled in before it wakes. The pools are
    // built by SetActive(true) itself: no frame runs between it and the checks.
    auto* go = engine::GameObject::Create("PoolControler", nullptr, false);
    auto& pc = go->AddComponent<PoolControler>();
    pc.Particle = {{kSpark, 5, &fx}};
    pc.Pool = {{&units, kMinion, 4, true, false}};
    go->SetActive(true);
    EXPECT_EQ(fx.childCount(), 5);
    for (auto* c : fx.children()) EXPECT_FALSE(c->gameObject().GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(units.childCount(), 4);
    const auto* pool = SimplePool::PoolOf(kMinion);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->inactive.size(), 4u);
    EXPECT_TRUE(pool->active.empty());
    for (auto* c : units.children()) EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_EQ(SimplePool::poolTypes.at(PoolType::Minion_2), kMinion);

    // The pools are already full, so the counters must still read 5 and 4 after these two calls.
    ParticlePool::Preload(kSpark, 5, &fx);  // a second preload of the same template adds nothing
    SimplePool::Preload(kMinion, 4, &units);
    EXPECT_EQ(effectsMade, 5);
    EXPECT_EQ(unitsMade, 4);
}

TEST_F(EffectPoolsTest, PlaysThatFindTheirSlotBusyGrowThePoolByOneEach) {
    auto& fx = Holder();
    ParticlePool::Preload(kSpark, 3, &fx);
    const auto* pool = ParticlePool::Find(kSpark);
    // The copies are started directly and not through the pool, which makes every slot busy
    // without moving the pool's turn.
    for (const auto& copy : pool->inactive) copy->Play();  // all three keep playing
    // Play i looks at slot i + 1 while the pool holds 3 + i copies, so the turn never wraps round
    // to slot 0. Each slot it meets is busy, so each play adds one copy: 3 + 5 = 8. `pool` was
    // fetched before the plays and is read after them, so the pool object has to stay in place
    // while its list grows.
    for (int i = 0; i < 5; ++i) ParticlePool::Play(kSpark, {float(i), 0, 0});
    EXPECT_EQ(pool->Count(), 8);
    EXPECT_EQ(fx.childCount(), 8);
    EXPECT_EQ(effectsMade, 8);
    // Each new copy took the slot it was played in: slots 1, 2, 3, 4, 5 in turn.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pool->inactive[static_cast<std::size_t>(i + 1)]->transform().position(), glm::vec3(float(i), 0, 0));
}

// With three idle copies the order of use is 1, 2, 0, so slot 0 is the last to be reached.
TEST_F(EffectPoolsTest, TheFirstPlayUsesSlotOne) {
    ParticlePool::Preload(kSpark, 3, &Holder());
    ParticlePool::Play(kSpark, {7, 0, 0});
    const auto* pool = ParticlePool::Find(kSpark);
    EXPECT_TRUE(pool->inactive[1]->isPlaying());
    EXPECT_FALSE(pool->inactive[0]->isPlaying());
    EXPECT_EQ(pool->inactive[1]->transform().position(), glm::vec3(7, 0, 0));
}

TEST_F(EffectPoolsTest, StoppedCopiesAreReusedInTurn) {
    auto& fx = Holder();
    ParticlePool::Preload(kSpark, 3, &fx);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) ParticlePool::Play(kSpark, {});
        // The copies loop, so without this stop the fourth play would find its slot busy and add a
        // fourth copy. With it, nine plays get by on three copies.
        for (const auto& copy : ParticlePool::Find(kSpark)->inactive) copy->Stop();
    }
    EXPECT_EQ(effectsMade, 3);
}

TEST_F(EffectPoolsTest, AnEffectWithoutAPoolGetsTenCopiesUnderTheSceneController) {
    // The controller has no entries of its own. It is here to be the parent under which the
    // missing pool's holder is made.
    auto* pcObject = engine::GameObject::Create("PoolControler");
    pcObject->AddComponent<PoolControler>();
    ParticlePool::Play(kSpark, {1, 2, 3});
    auto* holder = pcObject->transform().Find("VFX_Spark");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->childCount(), 10);
    ParticlePool::Play("", {});
    EXPECT_TRUE(engine::Log::Contains(" is null"));
    // Release forgets the pool at once, but the copies are destroyed only when a frame runs, hence
    // the Frame call before the children are counted. The holder itself stays and is left empty.
    ParticlePool::Release(kSpark);
    EXPECT_EQ(ParticlePool::Find(kSpark), nullptr);
    rt.Frame(0.02f);
    EXPECT_EQ(holder->childCount(), 0);
}

// The static pools still have an entry for each template after the scene is gone, but its copies
// are dead. A preload has to notice this and build again, whereas with living copies it adds
// nothing.
TEST_F(EffectPoolsTest, APoolWhoseSceneWasUnloadedIsBuiltAgain) {
    ParticlePool::Preload(kSpark, 2, &Holder());
    SimplePool::Preload(kMinion, 2, &Holder());
    rt.LoadSceneImmediate("Level");  // a level played again: its objects are new
    auto& fx = Holder();
    auto& units = Holder();
    ParticlePool::Preload(kSpark, 2, &fx);
    SimplePool::Preload(kMinion, 2, &units);
    EXPECT_EQ(fx.childCount(), 2);
    EXPECT_EQ(units.childCount(), 2);
    // Both calls must be served by the new copies: the unit's parent has to be the holder made
    // after the reload.
    ParticlePool::Play(kSpark, {});
    GameUnit* u = SimplePool::Spawn(kMinion, {});
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->transform().parent(), &units);
}

TEST_F(EffectPoolsTest, UnitsComeFromTheFrontOfTheQueueAndGoBackOnDespawn) {
    auto& units = Holder();
    SimplePool::Preload(kMinion, 2, &units);
    auto* a = SimplePool::Spawn(kMinion, {1, 0, 0});
    // Asking by kind draws from the same queue as asking by path, so this takes the second and
    // last preloaded unit.
    auto* b = SimplePool::Spawn(PoolType::Minion_2, {2, 0, 0});
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(b->transform().position(), glm::vec3(2, 0, 0));
    auto* c = SimplePool::Spawn(kMinion, {});  // the queue is empty: a new copy
    EXPECT_EQ(unitsMade, 3);
    EXPECT_EQ(c->transform().parent(), &units);
    SimplePool::Despawn(*b);
    EXPECT_FALSE(b->gameObject().activeSelf());
    SimplePool::Despawn(*b);  // inactive: left alone, not queued twice
    EXPECT_EQ(SimplePool::PoolOf(kMinion)->inactive.size(), 1u);
    // The queue holds just `b` at this point, so the same object comes back and no fourth unit is
    // made.
    EXPECT_EQ(SimplePool::Spawn(kMinion, {}), b);
    EXPECT_EQ(SimplePool::Spawn(PoolType::Minion_4, {}), nullptr) << "no template of that kind";
}

TEST_F(EffectPoolsTest, DespawningAUnitNoPoolKnowsDestroysIt) {
    auto* go = engine::GameObject::Create("Stray");
    auto& stray = go->AddComponent<Minion>();
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    // Destruction waits for the frame below.
    engine::Ref<engine::GameObject> watch(go);
    SimplePool::Despawn(stray);
    rt.Frame(0.02f);
    EXPECT_FALSE(watch) << "destroyed";
}

TEST_F(EffectPoolsTest, TheCapDespawnsTheOldestTrackedUnit) {
    // With amount 3 and five spawns, the third spawn brings the tracked units to 3 and the oldest
    // goes, leaving 2; the fourth and fifth repeat this. With amount 4 and two spawns the cap is
    // never reached. With amount 1 the first unit already meets the amount, but it is the one
    // being handed out and stays, so 1 is left and not 0.
    struct Row {
        int amount;
        int spawns;
        int alive;
    };
    // The oldest goes when a spawn brings the tracked units to the amount: amount - 1 stay alive.
    for (Row r : {Row{3, 5, 2}, Row{4, 2, 2}, Row{1, 3, 1}}) {
        SCOPED_TRACE(r.amount);
        // Without the reset, the preload would find the pool of the row before, with its old
        // amount and holder.
        SimplePool::Reset();
        auto& units = Holder();
        SimplePool::Preload(kMinion, r.amount, &units, true, true);
        std::vector<GameUnit*> spawned;
        for (int i = 0; i < r.spawns; ++i) spawned.push_back(SimplePool::Spawn(kMinion, {}));
        const auto* pool = SimplePool::PoolOf(kMinion);
        EXPECT_EQ(static_cast<int>(pool->active.size()), r.alive);
        EXPECT_EQ(pool->active.back().Get(), spawned.back()) << "the unit handed out stays";
        EXPECT_TRUE(spawned.back()->gameObject().activeSelf());
        // Counts the objects themselves, so a unit dropped from tracking but left active would
        // show up.
        int activeChildren = 0;
        for (auto* c : units.children()) activeChildren += c->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(activeChildren, r.alive);
    }
}

TEST_F(EffectPoolsTest, AMissingUnitTemplateIsLoggedWithItsParent) {
    auto& units = Holder("EnemyRoot");
    SimplePool::Preload("", 3, &units);
    EXPECT_TRUE(engine::Log::Contains("EnemyRoot : IS EMPTY!!!"));
    EXPECT_EQ(units.childCount(), 0);
}

}  // namespace

// The particle looks of config/effects.json: the shipped file reads clean for every template, and
// a broken field is named and keeps the particle system's own default.
TEST_F(EffectPoolsTest, ParticleLooksReadCleanAndABrokenFieldKeepsItsDefault) {
    // All looks are applied in turn to this one particle system, so the values checked afterwards
    // are those of the last firework colour. Index -1 is passed for a look without colour
    // variants. The reader gathers problems over all the calls, so one check at the end covers
    // every look.
    auto* go = engine::GameObject::Create("Look");
    auto& ps = go->AddComponent<engine::ParticleSystem>();
    DataReader shipped = DataReader::Open("config/effects.json");
    for (const char* look : {"explosion", "coinSparkle"}) Effects::ApplyLook(shipped, look, -1, ps);
    for (int i = 0; i < Effects::kFireworkColours; ++i) Effects::ApplyLook(shipped, "firework", i, ps);
    EXPECT_TRUE(shipped.ok()) << ::testing::PrintToString(shipped.problems());
    EXPECT_EQ(ps.randomSeed, 13u);  // the last colour's own field won over the shared ones
    EXPECT_FLOAT_EQ(ps.duration, 2.2f);

    // An untouched particle system supplies the expected values, so the test need not repeat the
    // defaults as numbers.
    const auto& defaults = engine::GameObject::Create("Defaults")->AddComponent<engine::ParticleSystem>();
    struct Case {
        const char* entry;
        const char* problem;
    };
    const Case cases[] = {
        {R"("duration": "long")", "fx.json: effects.explosion.duration: expected seconds above 0"},
        {R"("shape": "cube")", "fx.json: effects.explosion.shape: expected point, sphere, hemisphere or cone, found \"cube\""},
        {R"("startColor": [1, 0.5])", "fx.json: effects.explosion.startColor: expected [r, g, b, a]"},
        {R"("bursts": [{"time": 0, "count": -3, "cycles": 1, "interval": 0.1}])", "fx.json: effects.explosion.bursts[0].count: expected particles, 0 or more"},
    };
    for (const Case& c : cases) {
        auto* other = engine::GameObject::Create("Broken");
        auto& broken = other->AddComponent<engine::ParticleSystem>();
        // Each file holds a single field, a broken one. The fields left out are reported too,
        // which is why the "drag: missing" problem is expected in every case.
        DataReader file = DataReader::FromText("fx.json", std::string(R"({"effects": {"explosion": {)") + c.entry + "}}}");
        Effects::ApplyLook(file, "explosion", -1, broken);
        const auto& problems = file.problems();
        // rfind from position 0 is a prefix test: the problem must begin with this text but may go
        // on after it.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.rfind(c.problem, 0) == 0; }))
            << c.entry << " gave " << ::testing::PrintToString(problems);
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) { return p.find("drag: missing") != std::string::npos; }))
            << "every field is required";
        // All four fields are compared in every case, so neither a broken field nor a missing one
        // may change the particle system. A burst with a bad count is not added at all.
        EXPECT_EQ(broken.duration, defaults.duration) << c.entry;
        EXPECT_EQ(broken.shape, defaults.shape) << c.entry;
        EXPECT_EQ(broken.startColor, defaults.startColor) << c.entry;
        EXPECT_TRUE(broken.bursts.empty()) << c.entry;
    }
}
