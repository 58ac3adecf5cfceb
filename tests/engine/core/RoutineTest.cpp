// Timed routines: waits in scaled time, ownership, stopping from anywhere, nesting.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Drives routines through a live runtime and checks what they leave behind. Host's routines append
// to its log as they pass each point, so the order of strings shows which parts ran and when. A
// test starts a routine, advances the runtime by frames or seconds, then compares the log, a
// counter or the scheduler's count of routines. StartCoroutine runs the body at once up to its
// first wait; the rest runs only while the runtime advances.
class Host : public Component {
public:
    std::vector<std::string> log;
    Routine WaitThenMark(float seconds, std::string mark) {
        co_await WaitForSeconds{seconds};
        log.push_back(mark);
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("f" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
    }
    Routine Nested() {
        log.push_back("outer-begin");
        // Inner starts inside this same call, and its own wait holds this routine too; control
        // returns here once Inner has ended.
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine Inner() {
        log.push_back("inner-begin");
        co_await WaitForSeconds{0.1f};
        log.push_back("inner-end");
    }
    Routine StopsItself() {
        log.push_back("before");
        // The body is still executing when it is stopped, so its frame has to stay alive until
        // control leaves it at the co_await below. Nothing resumes it after that.
        StopAllCoroutines();
        co_await NextFrame{};
        log.push_back("after");  // must never run
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Must stay above host: members are initialised in order, and host is created inside the
    // running runtime.
    Runtime rt;
    Host& host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, ScaledWaitHoldsWhileTimeScaleIsZero) {
    host.StartCoroutine(host.WaitThenMark(1.0f, "done"));
    rt.RunFor(0.5, 0.1f);
    Time::SetTimeScale(0.0f);
    rt.RunFor(10.0, 0.1f);
    EXPECT_TRUE(host.log.empty());
    Time::SetTimeScale(1.0f);
    // Scaled time so far is 0.5 + 0 + 0.4 = 0.9 s, just short of the 1 s wait; the ten seconds at
    // scale zero added nothing. The next 0.1 s completes it.
    rt.RunFor(0.4, 0.1f);
    EXPECT_TRUE(host.log.empty());
    rt.RunFor(0.1, 0.1f);
    EXPECT_EQ(host.log, std::vector<std::string>{"done"});
}

TEST_F(RoutineTest, OneSharedDelayObjectServesManyRoutinesAtOnce) {
    // Static because a local struct's methods cannot use an automatic variable of the enclosing
    // function. The deadline has to be kept per waiting routine, not in this shared object.
    static const WaitForSeconds shared{0.5f};
    struct Waiter : Component {
        int count = 0;
        Routine Go() {
            co_await shared;
            ++count;
        }
    };
    auto& a = GameObject::Create("a")->AddComponent<Waiter>();
    auto& b = GameObject::Create("b")->AddComponent<Waiter>();
    a.StartCoroutine(a.Go());
    rt.RunFor(0.25, 0.05f);
    b.StartCoroutine(b.Go());
    // The clock is now at 0.55 s: a has waited 0.55 s, but b only 0.3 s. The last run brings b to
    // 0.55 s.
    rt.RunFor(0.3, 0.05f);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 0) << "b started later, so its half second is not over";
    rt.RunFor(0.25, 0.05f);
    EXPECT_EQ(b.count, 1);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    rt.Frame(0.01f);  // frame 1
    host.StartCoroutine(host.Frames(3));
    // "f1" is logged during StartCoroutine, "f2" and "f3" in the next two frames. The spare frames
    // would expose a routine that resumed too often.
    rt.RunFrames(5, 0.01f);
    EXPECT_EQ(host.log, (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(RoutineTest, RoutineStopsForGoodWhenItsOwnerIsDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> endOwner;
    };
    std::vector<Case> cases = {
        {"deactivated", [](GameObject& g) { g.SetActive(false); }},
        {"destroyed", [](GameObject& g) { GameObject::Destroy(g); }},
    };
    for (const auto& c : cases) {
        Ref<GameObject> go = GameObject::Create(c.name);
        Ref<Host> h = &go->AddComponent<Host>();
        h->StartCoroutine(h->WaitThenMark(0.5f, "ran"));
        rt.RunFor(0.2, 0.05f);
        c.endOwner(*go);
        // Only 0.3 s of the 0.5 s wait has passed by now, so a count of zero below means the
        // routine was stopped, not that it finished.
        rt.RunFor(0.1, 0.05f);
        // Ref tests false once its object is destroyed, so h is read only in the deactivated case.
        if (go) {
            go->SetActive(true);  // coming back does not revive the routine
            rt.RunFor(1.0, 0.05f);
            EXPECT_TRUE(h->log.empty()) << c.name;
        }
        EXPECT_EQ(rt.routines().Count(), 0u) << c.name;
    }
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    auto first = host.StartCoroutine(host.WaitThenMark(0.1f, "first"));
    host.StartCoroutine(host.WaitThenMark(0.1f, "second"));
    // Both routines have the same owner and the same wait, so only the handle tells them apart.
    host.StopCoroutine(first);
    rt.RunFor(0.2, 0.05f);
    EXPECT_EQ(host.log, std::vector<std::string>{"second"});
}

TEST_F(RoutineTest, ARoutineMayStopItsOwnComponentsRoutinesIncludingItself) {
    host.StartCoroutine(host.StopsItself());
    rt.RunFrames(3, 0.01f);
    EXPECT_EQ(host.log, std::vector<std::string>{"before"});
    EXPECT_EQ(rt.routines().Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    host.StartCoroutine(host.Nested());
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    rt.RunFor(0.2, 0.05f);
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    int checks = 0;
    bool open = false;
    struct U : Component {
        bool done = false;
        // Taken by value so that the predicate lives in the routine's frame; the temporary made
        // from the lambda is gone once the starting statement ends.
        Routine Go(std::function<bool()> pred) {
            co_await WaitUntil{pred};
            done = true;
        }
    };
    auto& u = GameObject::Create("u")->AddComponent<U>();
    auto pred = [&] {
        ++checks;
        return open;
    };
    u.StartCoroutine(u.Go(pred));
    rt.RunFrames(4, 0.01f);
    // Four frames give four checks, so starting the routine does not test the predicate itself.
    EXPECT_EQ(checks, 4);
    open = true;
    rt.Frame(0.01f);
    EXPECT_TRUE(u.done);
}

TEST_F(RoutineTest, InvokeCallsByNameAndSurvivesStopAllCoroutines) {
    int calls = 0;
    host.RegisterInvokable("Reload", [&] { ++calls; });
    host.Invoke("Reload", 0.5f);
    EXPECT_TRUE(host.IsInvoking("Reload"));
    // A pending Invoke is not one of the component's coroutines; only CancelInvoke, used below,
    // takes it back.
    host.StopAllCoroutines();
    rt.RunFor(0.6, 0.05f);
    EXPECT_EQ(calls, 1);
    host.Invoke("Reload", 0.5f);
    host.CancelInvoke("Reload");
    rt.RunFor(0.6, 0.05f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, RoutineDestroyedMidWaitReleasesItsLocals) {
    auto probe = std::make_shared<int>(0);
    std::weak_ptr<int> watch = probe;
    struct Holder : Component {
        Routine Hold(std::shared_ptr<int> p) {
            co_await WaitForSeconds{10.0f};
            ++*p;
        }
    };
    auto* go = GameObject::Create("h");
    auto& h = go->AddComponent<Holder>();
    // Moving probe in leaves the waiting routine as the sole owner of the int, so watch expires
    // exactly when the routine's frame is destroyed. The 10 s wait cannot end within this test.
    h.StartCoroutine(h.Hold(std::move(probe)));
    EXPECT_FALSE(watch.expired());
    GameObject::Destroy(go);
    rt.Frame(0.01f);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsAndIsLogged) {
    struct Bad : Component {
        Routine Go() {
            // Waiting first makes the exception come out of a resume during a frame, not out of
            // StartCoroutine.
            co_await NextFrame{};
            throw std::runtime_error("routine failure");
        }
    };
    auto& b = GameObject::Create("b")->AddComponent<Bad>();
    b.StartCoroutine(b.Go());
    rt.RunFrames(2, 0.01f);
    EXPECT_EQ(rt.routines().Count(), 0u);
    EXPECT_TRUE(Log::Contains("routine failure"));
}

TEST_F(RoutineTest, HandlesAndOwnersStayRightAfterManyRoutinesEnded) {
    // Enough stops that the ended entries are squeezed out of the scheduler's list in between.
    std::vector<Host*> hosts;
    std::vector<RoutineHandle> keep;
    for (int i = 0; i < 150; ++i) {
        Host& h = GameObject::Create("h" + std::to_string(i))->AddComponent<Host>();
        hosts.push_back(&h);
        auto handle = h.StartCoroutine(h.WaitThenMark(0.1f, "done"));
        if (i % 3 == 0) keep.push_back(handle);
        else h.StopCoroutine(handle);
    }
    // Hosts 1, 4, 7 and so on are destroyed after their routines were already stopped. Their
    // pointers in hosts must not be used again; later lines touch only multiples of 3.
    for (int i = 1; i < 150; i += 3) GameObject::Destroy(*hosts[static_cast<std::size_t>(i)]);
    rt.Frame(0.01f);
    EXPECT_EQ(rt.routines().Count(), 50u);
    for (RoutineHandle h : keep) EXPECT_TRUE(rt.routines().IsRunning(h));
    // keep[k] belongs to hosts[3 * k], so this stops one kept routine by handle and the next line
    // stops keep[2] through its owner.
    hosts[3]->StopCoroutine(keep[1]);
    hosts[6]->StopAllCoroutines();
    EXPECT_FALSE(rt.routines().IsRunning(keep[1]));
    EXPECT_FALSE(rt.routines().IsRunning(keep[2]));
    EXPECT_TRUE(rt.routines().IsRunning(keep[3]));
    rt.RunFor(0.2, 0.05f);
    int done = 0;
    for (int i = 0; i < 150; i += 3) done += hosts[static_cast<std::size_t>(i)]->log.size() == 1 ? 1 : 0;
    EXPECT_EQ(done, 48) << "every kept routine but the two stopped ran to its end";
    EXPECT_EQ(rt.routines().Count(), 0u);
}

}  // namespace
