// Scheduling and time helpers: delays in scaled time, delay caches, day counters, singletons.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"
#include "game/core/CounterTime.h"
#include "game/core/GameHelper.h"
#include "game/core/SingletonComponent.h"
#include "game/core/Timer.h"
#include "game/core/Yielders.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace starlap;

namespace {

// These tests check small helpers by their visible results: texts, day numbers, object addresses
// and callback counts. Where time matters, a test builds its own engine::Runtime and advances it
// by hand, which also moves the faked wall clock. The time zone, the wall clock and the plain
// singleton outlive a single runtime, so a test that changes them has to restore them or allow for
// what is left.
TEST(GameHelperTest, LevelStringPutsAZeroBeforeNineOrLess) {
    struct Row {
        int lv;
        const char* text;
    };
    // The zero depends on the number, not on the text's length, which is why -1 becomes "0-1".
    for (Row r : {Row{0, "00"}, {1, "01"}, {9, "09"}, {10, "10"}, {99, "99"}, {123, "123"}, {-1, "0-1"}}) {
        EXPECT_EQ(GameHelper::GetLevelString(r.lv), r.text) << r.lv;
    }
}

TEST(GameHelperTest, DayNumberChangesAtLocalMidnightNotUtcMidnight) {
    setenv("TZ", "America/New_York", 1);  // UTC-5 in winter
    // Makes the C library take up the new TZ before local times are parsed.
    tzset();
    engine::Runtime rt;
    engine::WallClock::Fake(*engine::WallClock::ParseLocal("2026-12-23 18:59:50"));  // 23:59:50 UTC
    const int day = GameHelper::GetDayNow();
    // The local time becomes 19:00:10, which is 00:00:10 of the next day in UTC; a day number
    // based on UTC would change here.
    rt.RunFor(20.0, 1.0f);  // UTC midnight passes
    EXPECT_EQ(GameHelper::GetDayNow(), day);
    engine::WallClock::Fake(*engine::WallClock::ParseLocal("2026-12-23 23:59:55"));
    rt.RunFor(10.0, 1.0f);  // local midnight passes
    EXPECT_EQ(GameHelper::GetDayNow(), day + 1);
    EXPECT_EQ(TimeSupport::GetDayCurrent(), GameHelper::GetDayNow());
    // 23:59:55 plus 10 s is 00:00:05 local, so 5 s into the day. Counted in UTC it would be
    // 05:00:05, or 18005.
    EXPECT_EQ(GameHelper::CurrentTimeInSecond() % 86400, 5);
    // Clock and zone belong to the whole process, so both are put back for the tests that follow.
    engine::WallClock::UseSystem();
    unsetenv("TZ");
    tzset();
}

TEST(YieldersTest, SameSecondsShareOneObjectAndTheTwoCachesAreIndependent) {
    EXPECT_EQ(&Yielders::Get(0.5f), &Yielders::Get(0.5f));
    EXPECT_NE(&Yielders::Get(0.5f), &Yielders::Get(0.35f));
    // Cast to plain addresses, so the objects of the two caches can be compared whatever their
    // types.
    EXPECT_NE(static_cast<const void*>(&Yielders::Get(0.5f)), static_cast<const void*>(&Cache::GetWFS(0.5f)));
    EXPECT_EQ(&Cache::GetWFS(1.0f), &Cache::GetWFS(1.0f));
}

class Owner : public engine::Component {};

TEST(TimerTest, ScheduledTaskWaitsScaledTimeAndDiesWithItsOwnersScene) {
    engine::Runtime rt;
    rt.RegisterScene("GamePlay", [] { engine::GameObject::Create("Level")->AddComponent<Owner>(); });
    rt.RegisterScene("Home", [] {});
    auto* keeper = engine::GameObject::Create("GameManager");
    // Without this the keeper would go with the old scene at the next load, and its task with it.
    engine::GameObject::DontDestroyOnLoad(*keeper);
    auto& gm = keeper->AddComponent<Owner>();
    rt.LoadSceneImmediate("GamePlay");
    auto& local = *engine::GameObject::Find("Level")->GetComponent<Owner>();

    int onManager = 0, onLevel = 0;
    Timer::Schedule(gm, 4.0f, [&] { ++onManager; });
    Timer::Schedule(local, 4.0f, [&] { ++onLevel; });
    engine::Time::SetTimeScale(0.0f);  // pause menu
    // Ten unscaled seconds, well past the 4 s delay, add nothing to it while the scale is 0.
    rt.RunFor(10.0, 0.1f);
    EXPECT_EQ(onManager, 0);
    engine::Time::SetTimeScale(1.0f);
    rt.RunFor(1.0, 0.1f);
    rt.LoadScene("Home");
    // With the second before the load this makes 4.5 s of scaled time, enough for both tasks; only
    // the one whose owner survived the load runs.
    rt.RunFor(3.5, 0.1f);
    EXPECT_EQ(onManager, 1);
    EXPECT_EQ(onLevel, 0);
}

TEST(CounterTimeTest, DoneFiresOnceWhenTheCountReachesZero) {
    engine::Runtime rt;
    CounterTime c;
    int started = 0, done = 0;
    c.CounterStart([&] { ++started; }, [&] { ++done; }, 0.3f);
    // Longer than the 0.3 s count, so the remaining time would be -0.2 if it were not held at
    // zero.
    rt.Frame(0.5f);  // one 0.5 s frame
    c.CounterExecute();
    EXPECT_EQ(c.time, 0.0f);
    // The starting length is kept apart from the running count and survives its end.
    EXPECT_FLOAT_EQ(c.m_Time(), 0.3f);
    // A further call after the end must not report done again.
    c.CounterExecute();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
}

class Manager : public SingletonComponent<Manager> {};

TEST(SingletonTest, SecondInstanceRemovesItsOwnObjectAndLeavesInsAlone) {
    engine::Runtime rt;
    auto& first = engine::GameObject::Create("First")->AddComponent<Manager>();
    // A Ref tests false once its object is destroyed, so it can be checked after the removal,
    // where a raw pointer could not.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second");
    second->AddComponent<Manager>();
    rt.Frame(0.01f);
    EXPECT_EQ(Manager::ins.Get(), &first);
    EXPECT_FALSE(second);
    // Once the first is gone, a newcomer takes over.
    engine::GameObject::Destroy(first.gameObject());
    // Lets the destruction take effect before the third instance looks for an existing one.
    rt.Frame(0.01f);
    auto& third = engine::GameObject::Create("Third")->AddComponent<Manager>();
    EXPECT_EQ(Manager::ins.Get(), &third);
}

struct Holder {
    int value = 0;
};

TEST(SingletonTest, PlainSingletonIsLazyAndResetGivesAFreshOne) {
    Singleton<Holder>::Instance().value = 5;
    EXPECT_EQ(Singleton<Holder>::Instance().value, 5);
    // Drops the instance holding 5; the next access builds a new Holder, whose value starts at 0.
    Singleton<Holder>::ResetKey();
    EXPECT_EQ(Singleton<Holder>::Instance().value, 0);
}

}  // namespace
