// The component lifecycle contract: hook order, deferred destroy, weak references.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records each hook call as text in one shared list and compares that list with the order the
// runtime promises. A test builds objects, often clears the list to drop the set-up calls, then
// advances the runtime with Frame or RunFrames and reads what was added. Destroy only queues an
// object, so its farewell hooks and the emptied Ref handles are checked after the next frame. The
// counters on the runtime show that nothing dead or idle stays in its lists. Later tests repeat
// this with destroys, moves and switches made in the middle of a frame.
std::vector<std::string> g_calls;

// Writes "name.Hook" for every hook it overrides. The name is read when the hook runs, not when
// the component is added, so a test can rename it in between and see which hooks came later.
class Recorder : public Component {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { g_calls.push_back(name + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name + ".OnEnable"); }
    void Start() override { g_calls.push_back(name + ".Start"); }
    void Update() override { g_calls.push_back(name + ".Update"); }
    void LateUpdate() override { g_calls.push_back(name + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(name + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(name + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(name + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_calls.push_back(name + (p ? ".Pause" : ".Resume")); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and outlives the fixture, so entries left by an earlier test would
    // otherwise show up in this one.
    void SetUp() override { g_calls.clear(); }
    Runtime rt;
};

TEST_F(LifecycleTest, HooksRunInTheStandardOrderAcrossFrames) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent because the object is active; Start waits for the
    // next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    rt.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destroy must wait for the end of the frame";
    rt.Frame(0.01f);  // a doomed object gets no more frame hooks, only its farewell
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    auto* go = GameObject::Create("A", nullptr, false);
    auto& r = go->AddComponent<Recorder>("a");
    r.name = "filled";  // a builder fills fields before any hook runs
    rt.Frame(0.02f);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"filled.Awake", "filled.OnEnable"}));
    g_calls.clear();
    rt.Frame(0.001f);
    EXPECT_EQ(g_calls.front(), "filled.Start");
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationDoesNotAwakeTwice) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", &parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    g_calls.clear();
    parent->SetActive(false);
    // The whole subtree is told, parent first. The child's own flag stays true, as the checks
    // below show, and that is why switching the parent back on is enough to enable the child
    // again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    g_calls.clear();
    parent->SetActive(true);
    // The exact list also proves that no second Awake came.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectAndComponentReferencesReadAbsent) {
    auto* go = GameObject::Create("A");
    auto* child = GameObject::Create("B", &go->transform());
    Ref<Recorder> comp = &child->AddComponent<Recorder>("b");
    Ref<GameObject> obj = go;
    Ref<Transform> childTransform = &child->transform();
    GameObject::Destroy(go);
    EXPECT_TRUE(comp) << "memory stays valid until the end of the frame";
    EXPECT_EQ(GameObject::Find("A/B"), nullptr) << "lookups skip doomed objects at once";
    rt.Frame(0.01f);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(childTransform);
    // Going through a dead Ref throws instead of touching freed memory. The name is used only to
    // force the access.
    EXPECT_THROW(comp->name.size(), MissingReferenceError);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentAfterItsChildAndAComponentInOneFrameFreesEachOnce) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", &parent->transform());
    auto& comp = child->AddComponent<Recorder>("c");
    // The three entries overlap: the component belongs to the child and the child to the parent.
    // Whichever is handled first takes others with it, so the later entries must not free them
    // again. A repeated farewell would make the count below 2.
    GameObject::Destroy(comp);
    GameObject::Destroy(child);
    GameObject::Destroy(parent);
    g_calls.clear();
    rt.Frame(0.01f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(rt.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto* go = GameObject::Create("A");
    auto& a = go->AddComponent<Recorder>("a");
    go->AddComponent<Recorder>("b");
    GameObject::Destroy(a);
    rt.Frame(0.01f);
    // The reference a is dead after the frame, so the survivor is looked up again through the
    // object.
    ASSERT_EQ(go->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(go->GetComponent<Recorder>()->name, "b");
}

TEST_F(LifecycleTest, DisabledComponentsGetNoUpdatesButKeepTheirObject) {
    auto* go = GameObject::Create("A");
    auto& r = go->AddComponent<Recorder>("a");
    rt.Frame(0.01f);
    g_calls.clear();
    r.SetEnabled(false);
    rt.Frame(0.01f);
    // Only the switch-off is recorded; the frame that follows adds no Update or LateUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, PauseNoticesReachActiveComponentsOnly) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    GameObject::Create("B", nullptr, false)->AddComponent<Recorder>("b");
    rt.Frame(0.01f);
    g_calls.clear();
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The thrower is created first, so its Update comes before the recorder's. If the exception
    // left the walk, a.Update would be missing.
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("A")->AddComponent<Recorder>("a");
    g_calls.clear();
    rt.Frame(0.01f);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.Update"), g_calls.end());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    auto fixedCount = [] { return std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"); };
    // Fifty frames of 1/50 s make one second, so 50 steps mean a fixed step of 0.02 s. With time
    // scale 0 no scaled time passes and no step runs; with 0.5 the same frames make half a second
    // and 25 steps.
    rt.RunFrames(50, 1.0f / 50.0f);
    EXPECT_EQ(fixedCount(), 50);
    g_calls.clear();
    Time::SetTimeScale(0.0f);
    rt.RunFrames(50, 1.0f / 50.0f);
    EXPECT_EQ(fixedCount(), 0);
    g_calls.clear();
    Time::SetTimeScale(0.5f);
    rt.RunFrames(50, 1.0f / 50.0f);
    EXPECT_EQ(fixedCount(), 25);
}

}  // namespace

namespace {

// --- life-cycle bookkeeping under churn --------------------------------------------------

class Spawner : public Component {
public:
    // Set by the test after the component exists, so the body can refer to objects created later.
    // While it is empty, Update does nothing.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

TEST_F(LifecycleTest, DestroysQueuedFromUpdateStopFrameHooksAtOnceAndFreeAtTheEnd) {
    auto* before = GameObject::Create("Before");
    before->AddComponent<Recorder>("before");
    auto* killer = GameObject::Create("Killer");
    auto& k = killer->AddComponent<Spawner>();
    auto* after = GameObject::Create("After");
    after->AddComponent<Recorder>("after");
    Ref<GameObject> beforeRef = before, afterRef = after, killerRef = killer;
    // Gets the Start calls out of the way while onUpdate is still empty, so the recorded frame
    // holds only updates and farewells.
    rt.Frame(0.001f);
    // The captures are references to locals of this test, which stay alive through the next frame.
    // The body runs once, since it dooms its own object.
    k.onUpdate = [&] {
        GameObject::Destroy(before);
        GameObject::Destroy(after);
        GameObject::Destroy(killer);  // itself, in the middle of the walk
    };
    g_calls.clear();
    rt.Frame(0.001f);
    // The first object had its Update before the killer ran, but loses its LateUpdate. Farewells
    // follow the order of the Destroy calls, and each object finishes both hooks before the next
    // begins.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"before.Update", "before.OnDisable", "before.OnDestroy", "after.OnDisable",
                                                 "after.OnDestroy"}))
        << "the later object gets no Update or LateUpdate once doomed";
    EXPECT_FALSE(beforeRef);
    EXPECT_FALSE(afterRef);
    EXPECT_FALSE(killerRef);
    EXPECT_EQ(rt.ObjectCount(), 0u);
    EXPECT_EQ(rt.ComponentCount(), 0u);
    EXPECT_EQ(rt.RunningCount(), 0u);
}

TEST_F(LifecycleTest, AnEntryFreedEarlierWithANewParentIsSkippedWhenItsTurnComes) {
    // Moves another object from inside a farewell, while the destroy queue is being worked
    // through. Both pointers must still be valid at that moment, which is why the object carrying
    // it is destroyed first.
    struct Mover : Component {
        Transform* what = nullptr;
        Transform* where = nullptr;
        void OnDestroy() override { what->SetParent(where); }
    };
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* orphan = GameObject::Create("Orphan");
    orphan->AddComponent<Recorder>("orphan");
    auto& m = a->AddComponent<Mover>();
    m.what = &orphan->transform();
    m.where = &b->transform();
    GameObject::Destroy(a);       // its farewell moves the orphan under B...
    GameObject::Destroy(b);       // ...which frees it along with B...
    GameObject::Destroy(orphan);  // ...before its own entry is reached
    g_calls.clear();
    rt.Frame(0.001f);
    // The orphan is reached twice, once as a child of B and once by its own entry, yet says
    // farewell once.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "orphan.OnDestroy"), 1);
    EXPECT_EQ(rt.ObjectCount(), 0u);
    EXPECT_TRUE(rt.RootObjects().empty());
}

TEST_F(LifecycleTest, ReferencesWithinADestroyedSubtreeHoldUntilEveryFarewellRan) {
    // Reports whether a reference to the parent's component still works while the subtree is being
    // destroyed. Had memory been freed object by object, the parent would be gone by the time the
    // child's hook ran.
    struct Farewell : Component {
        Ref<Recorder> other;
        void OnDestroy() override { g_calls.push_back(other ? "child sees " + other->name : "child sees nothing"); }
    };
    auto* parent = GameObject::Create("P");
    Ref<Recorder> p = &parent->AddComponent<Recorder>("p");
    auto& child = GameObject::Create("C", &parent->transform())->AddComponent<Farewell>();
    child.other = p;
    GameObject::Destroy(parent);
    g_calls.clear();
    rt.Frame(0.001f);
    EXPECT_FALSE(p);
    // Only the order of the OnDestroy calls matters here, so the parent's disable is taken out
    // before comparing.
    g_calls.erase(std::remove(g_calls.begin(), g_calls.end(), "p.OnDisable"), g_calls.end());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDestroy", "child sees p"}))
        << "the child's farewell comes after the parent's and still finds it";
}

TEST_F(LifecycleTest, ParkedObjectsStartOnceWhenFirstUsedAndCostNothingMeanwhile) {
    auto* coin = GameObject::Create("Coin", nullptr, false);
    coin->AddComponent<Recorder>("coin");
    // All the frames of this test together last 8 ms, less than one fixed step of 20 ms, so no
    // FixedUpdate appears in the lists below.
    rt.RunFrames(3, 0.001f);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(rt.RunningCount(), 0u) << "a parked object is in no frame list";
    coin->SetActive(true);
    coin->SetActive(false);  // parked again before its Start came
    rt.RunFrames(2, 0.001f);
    // The object was parked before a frame reached it, so it is disabled without having started.
    // Its Start is still owed and comes at the next activation.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.Awake", "coin.OnEnable", "coin.OnDisable"}));
    g_calls.clear();
    coin->SetActive(true);
    rt.RunFrames(2, 0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.OnEnable", "coin.Start", "coin.Update", "coin.LateUpdate",
                                                 "coin.Update", "coin.LateUpdate"}))
        << "Start ran once, on its first frame in use";
    g_calls.clear();
    coin->SetActive(false);
    coin->SetActive(true);
    rt.Frame(0.001f);
    // A quick off and on gives the enable hooks again, but neither Awake nor Start.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.OnDisable", "coin.OnEnable", "coin.Update", "coin.LateUpdate"}));
}

TEST_F(LifecycleTest, ReenabledComponentsKeepTheirPlaceParentsBeforeChildren) {
    auto* parent = GameObject::Create("P");
    auto& p = parent->AddComponent<Recorder>("p");
    auto* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>("c");
    rt.Frame(0.001f);
    for (int i = 0; i < 3; ++i) {  // a gap refilled, then again after others were added
        p.SetEnabled(false);
        p.SetEnabled(true);
        GameObject::Create("Extra")->AddComponent<Recorder>("x");
    }
    // Lets the three extra recorders start, so the frame compared below holds updates only.
    rt.Frame(0.001f);
    g_calls.clear();
    rt.Frame(0.001f);
    // Although p was switched off and on three times, it still comes before its child and the
    // later extras. If enabling put a component at the end of the list, c would come first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "c.Update", "x.Update", "x.Update", "x.Update",
                                                 "p.LateUpdate", "c.LateUpdate", "x.LateUpdate", "x.LateUpdate",
                                                 "x.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUpdatesTheActiveStateOfTheWholeSubtree) {
    auto* hidden = GameObject::Create("Hidden", nullptr, false);
    auto* mover = GameObject::Create("Mover");
    // Builds the chain Mover/C/G from the inside out: C is created first and handed over as the
    // parent of G.
    auto* grandchild = GameObject::Create("G", &GameObject::Create("C", &mover->transform())->transform());
    grandchild->AddComponent<Recorder>("g");
    g_calls.clear();
    mover->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // The recorder sits two levels below the moved object, so the new state must travel down the
    // whole chain. Its own flags do not change, and activating the new root later brings OnEnable
    // back without another Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"g.OnDisable"}));
    EXPECT_EQ(GameObject::Find("Mover"), nullptr) << "no longer a root";
    EXPECT_EQ(GameObject::Find("Hidden/Mover/C/G"), grandchild);
    g_calls.clear();
    hidden->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"g.OnEnable"}));
    mover->transform().SetParent(nullptr);
    EXPECT_EQ(GameObject::Find("Mover/C/G"), grandchild) << "a root again";
}

TEST_F(LifecycleTest, ManyDestroysInOneFrameLeaveTheSurvivorsRunningInOrder) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(GameObject::Create("O"));
        objects.back()->AddComponent<Recorder>("o" + std::to_string(i));
    }
    rt.Frame(0.001f);
    for (int i = 0; i < 200; ++i) {
        // Keeps the objects 3, 13, 23 up to 193, which is 20 of the 200, so the gaps are spread
        // over the whole list.
        if (i % 10 != 3) GameObject::Destroy(objects[static_cast<std::size_t>(i)]);
    }
    rt.Frame(0.001f);
    g_calls.clear();
    rt.Frame(0.001f);
    std::vector<std::string> want;
    // The hook is the outer loop because all Updates of a frame come before its first LateUpdate.
    for (const char* hook : {".Update", ".LateUpdate"}) {
        for (int i = 3; i < 200; i += 10) want.push_back("o" + std::to_string(i) + hook);
    }
    EXPECT_EQ(g_calls, want);
    EXPECT_EQ(rt.ObjectCount(), 20u);
    EXPECT_EQ(rt.RootObjects().size(), 20u);
}

// A level holds thousands of components without frame hooks (colliders, renderers, rectangles):
// after their first frame the runtime calls only those that have one, and a hook still runs
// after the component is switched off and on again.
class OnlyLate : public Component {
public:
    // Counts on its own instead of writing to the shared list.
    int late = 0;
    void LateUpdate() override { ++late; }
};

TEST_F(LifecycleTest, OnlyComponentsWithAFrameHookAreCalledAfterTheirFirstFrame) {
    auto* go = GameObject::Create("many");
    for (int i = 0; i < 100; ++i) go->AddComponent<Component>();
    auto& r = go->AddComponent<Recorder>("r");
    auto& late = go->AddComponent<OnlyLate>();
    rt.Frame(0.02f);
    // The 100 plain components, the recorder and the late one. All of them are running, but only
    // the one with an Update is in the update count.
    EXPECT_EQ(rt.RunningCount(), 102u);
    EXPECT_EQ(rt.UpdatingCount(), 1u) << "only the recorder has an Update";
    r.SetEnabled(false);
    late.SetEnabled(false);
    rt.Frame(0.02f);
    r.SetEnabled(true);
    late.SetEnabled(true);
    g_calls.clear();
    rt.Frame(0.02f);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update"), g_calls.end());
    // It ran in the first and third frames and was disabled in the second. A count of 1 would mean
    // that its hook was not found again after being switched back on.
    EXPECT_EQ(late.late, 2);
    EXPECT_EQ(rt.UpdatingCount(), 1u);
}

}  // namespace
