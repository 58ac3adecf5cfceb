// Particle simulation headless: bursts, rates, one-shot and looping lifetimes, stopping,
// motion and the over-lifetime curves, exactly as a windowed run would see them.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Frame step that Run hands to the runtime: 20 ms, so 0.1 s of Run is five frames, and a rate of
// 50 a second comes to one particle per frame.
constexpr float kDt = 1.0f / 50.0f;

// Tests move time in two ways: Run sends whole frames through the runtime, while a direct Simulate
// call steps one system by an exact amount. gtest builds a new fixture, and so a new runtime, for
// each test.
class ParticleTest : public ::testing::Test {
protected:
    // A burst of 10 at the start of each 1 s cycle, short-lived particles, not playing yet.
    ParticleSystem& Make(const char* name = "fx", engine::Transform* parent = nullptr) {
        // Created inactive and switched on only after the fields are set. A component added to an
        // active object starts playing at once, so playOnAwake has to be false before
        // SetActive(true).
        GameObject* go = GameObject::Create(name, parent, false);
        auto& ps = go->AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.duration = 1.0f;
        ps.loop = false;
        ps.rateOverTime = 0.0f;
        // In order: start time within the cycle, particles per burst, number of bursts, and
        // seconds between them.
        ps.bursts = {{0.0f, 10, 1, 0.1f}};
        // Both ends of the range are equal, so each particle lives exactly 0.5 s and the counts
        // below can be exact.
        ps.startLifetime = {0.5f, 0.5f};
        go->SetActive(true);
        return ps;
    }
    void Run(double seconds) { rt.RunFor(seconds, kDt); }
    engine::Runtime rt;
};

TEST_F(ParticleTest, BurstAppearsOnTheFirstStepAfterPlay) {
    ParticleSystem& ps = Make();
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Simulate(0.01f);
    EXPECT_EQ(ps.particleCount(), 10);
}

// The object is active when the component is added, so it is already playing before the burst is
// set. Stop comes before the first step, and the half second after it would expose a burst still
// waiting at time 0.
TEST_F(ParticleTest, APooledCopyStoppedRightAfterCreationNeverShows) {
    GameObject* go = GameObject::Create("copy");
    auto& ps = go->AddComponent<ParticleSystem>();  // plays on awake
    ps.bursts = {{0.0f, 25, 1, 0.1f}};
    EXPECT_TRUE(ps.isPlaying());
    ps.Stop();
    Run(0.5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

// Both times count from Play. The system ends at the later of its 1 s duration and the death of
// the burst emitted at time 0: a 0.3 s lifetime ends at 1.0, between 0.9 and 1.1, and a 2 s
// lifetime ends at 2.0, between 1.8 and 2.2.
struct LifeCase {
    const char* name;
    float lifetime;
    double stillPlayingAt;
    double stoppedAt;
};

class OneShotLife : public ParticleTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(OneShotLife, StopsPlayingOnceTheDurationIsOverAndTheLastParticleDied) {
    ParticleSystem& ps = Make();
    ps.startLifetime = {GetParam().lifetime, GetParam().lifetime};
    ps.Play();
    Run(GetParam().stillPlayingAt);
    EXPECT_TRUE(ps.isPlaying());
    // Runs only the remainder, because the clock already stands at stillPlayingAt.
    Run(GetParam().stoppedAt - GetParam().stillPlayingAt);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

// The case name becomes part of the test name, where gtest does not allow spaces.
INSTANTIATE_TEST_SUITE_P(Lifetimes, OneShotLife,
                         ::testing::Values(LifeCase{"ShortParticles", 0.3f, 0.9, 1.1}, LifeCase{"LongParticles", 2.0f, 1.8, 2.2}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a 0.5 s cycle and 0.2 s particles, the checks fall at 0.1 (first burst alive), 0.3 (all
// dead, next cycle not begun) and 0.55 (second burst 0.05 s old).
TEST_F(ParticleTest, LoopingSystemBurstsAgainEveryCycle) {
    ParticleSystem& ps = Make();
    ps.loop = true;
    ps.duration = 0.5f;
    ps.startLifetime = {0.2f, 0.2f};
    ps.Play();
    Run(0.1);
    EXPECT_EQ(ps.particleCount(), 10);
    Run(0.2);
    EXPECT_EQ(ps.particleCount(), 0);
    Run(0.25);  // just past the second cycle's start
    EXPECT_EQ(ps.particleCount(), 10);
    Run(10.0);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, BurstCyclesAndTheParticleCapAreKept) {
    ParticleSystem& ps = Make();
    ps.startLifetime = {5.0f, 5.0f};
    // Bursts of 4 are due at 0.2, 0.3 and 0.4, and the 5 s lifetime keeps any from dying. At 0.25
    // only the first has fired; by 0.55 the total would be 12, so the cap lets just two of the
    // last four in.
    ps.bursts = {{0.2f, 4, 3, 0.1f}};
    ps.maxParticles = 10;
    ps.Play();
    Run(0.15);
    EXPECT_EQ(ps.particleCount(), 0);
    Run(0.1);
    EXPECT_EQ(ps.particleCount(), 4);
    Run(0.3);
    EXPECT_EQ(ps.particleCount(), 10) << "three bursts of 4, capped at 10";
}

TEST_F(ParticleTest, RateOverTimeEmitsSteadily) {
    ParticleSystem& ps = Make();
    ps.bursts.clear();
    ps.rateOverTime = 50.0f;
    ps.startLifetime = {10.0f, 10.0f};
    ps.Play();
    Run(0.6);
    // 50 a second for 0.6 s gives 30, and none dies within its 10 s. The margin of one allows for
    // rounding at the last frame.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
}

// The quality level thins automatic emission at once; a burst never drops to nothing, and
// levels outside 0..2 are clamped.
TEST_F(ParticleTest, QualityLevelScalesRatesAndBurstsFromTheNextEmission) {
    struct Case {
        int level;
        int usedLevel;
        int burstOf10;
        int burstOf1;
        int rateIn06s;  // at 50 a second
    };
    // Level 0 halves emission: a burst of 10 becomes 5 and the steady 30 becomes 15, while a burst
    // of 1 stays 1. Levels 1 and 2 emit in full.
    const Case cases[] = {{0, 0, 5, 1, 15}, {1, 1, 10, 1, 30}, {2, 2, 10, 1, 30}, {-3, 0, 5, 1, 15}, {7, 2, 10, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(engine::RenderQuality::Set(c.level), c.usedLevel);
        for (int count : {10, 1}) {
            ParticleSystem& ps = Make();
            ps.bursts = {{0.0f, count, 1, 0.1f}};
            ps.Play();
            Run(kDt);
            EXPECT_EQ(ps.particleCount(), count == 10 ? c.burstOf10 : c.burstOf1);
        }
        ParticleSystem& steady = Make();
        steady.bursts.clear();
        steady.rateOverTime = 50.0f;
        steady.startLifetime = {10.0f, 10.0f};
        steady.Play();
        Run(0.6);
        EXPECT_NEAR(steady.particleCount(), c.rateIn06s, 1);
    }
    // The level is set through a static call and is not part of the fixture, so it is put back
    // here. The checks above are all EXPECT, which do not leave the test early on failure.
    engine::RenderQuality::Reset();
    EXPECT_EQ(engine::RenderQuality::Current().level, engine::RenderQuality::kDefaultLevel);
    EXPECT_FALSE(engine::RenderQuality::ForLevel(0).shadows);
    EXPECT_GT(engine::RenderQuality::ForLevel(2).shadowMapSize, engine::RenderQuality::ForLevel(1).shadowMapSize);
}

struct StopCase {
    const char* name;
    ParticleSystem::StopBehavior behavior;
    bool particlesRemain;
};

class StopBehaviour : public ParticleTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopBehaviour, StopEndsEmissionAtOnce) {
    ParticleSystem& ps = Make();
    // Looping plus a steady rate means emission would go on through the second half second if Stop
    // did not end it. The 3 s lifetime outlasts both runs, so the count can only change through
    // Stop itself.
    ps.loop = true;
    ps.rateOverTime = 20.0f;
    ps.startLifetime = {3.0f, 3.0f};
    ps.Play();
    Run(0.5);
    const int before = ps.particleCount();
    ps.Stop(true, GetParam().behavior);
    // False even when particles are left alive, unlike a one-shot that runs out by itself and
    // counts as playing until its last particle dies.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    Run(0.5);
    EXPECT_EQ(ps.particleCount(), GetParam().particlesRemain ? before : 0) << "no new particles after Stop";
}

INSTANTIATE_TEST_SUITE_P(Behaviours, StopBehaviour,
                         ::testing::Values(StopCase{"StopEmitting", ParticleSystem::StopBehavior::StopEmitting, true},
                                           StopCase{"StopEmittingAndClear", ParticleSystem::StopBehavior::StopEmittingAndClear, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, PlayOnAPlayingSystemDoesNotRestartIt) {
    ParticleSystem& ps = Make();
    ps.Play();
    Run(0.4);
    ps.Play();
    // A restart would have put the time back to 0 and, by the next check, added ten more
    // particles. At 0.45 s the first ten are still inside their 0.5 s life.
    EXPECT_NEAR(ps.time(), 0.4f, 1e-3f);
    Run(0.05);
    EXPECT_EQ(ps.particleCount(), 10) << "no second burst";
}

TEST_F(ParticleTest, ParticlesFallWithGravityAndFollowTheirCurves) {
    ParticleSystem& ps = Make();
    ps.shape = ParticleSystem::Shape::Point;
    ps.bursts = {{0.0f, 1, 1, 0.1f}};
    ps.startSpeed = {0.0f, 0.0f};
    ps.startLifetime = {2.0f, 2.0f};
    ps.startSize = {1.0f, 1.0f};
    ps.gravityModifier = 1.0f;
    ps.sizeOverLifetime = {1.0f, 0.0f};
    ps.SetColorOverLifetime({1, 1, 1, 1}, {1, 0, 0, 0});
    ps.transform().localPosition = {0, 20, 0};
    ps.Play();
    // A step of zero length emits the burst without ageing it, so the hundred steps of 0.01 s
    // leave the particle exactly 1 s old, halfway through its life.
    ps.Simulate(0.0f);
    for (int i = 0; i < 100; ++i) ps.Simulate(0.01f);
    ASSERT_EQ(ps.particleCount(), 1);
    const engine::Particle& p = ps.particles()[0];
    // Free fall for 1 s covers 4.905 units, from 20 down to about 15.1. The tolerance leaves room
    // for the error of moving in steps.
    EXPECT_NEAR(p.position.y, 20.0f - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(p.size, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleTest, ConesEmitAroundTheObjectsForwardAxis) {
    ParticleSystem& ps = Make();
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shapeAngle = 10.0f;
    ps.bursts = {{0.0f, 50, 1, 0.1f}};
    ps.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // forward turned to point up
    ps.Play();
    ps.Simulate(0.0f);
    // A direction tilted 10 degrees from straight up has y = cos 10° = 0.985, just above the
    // limit.
    for (const engine::Particle& p : ps.particles()) EXPECT_GT(glm::normalize(p.velocity).y, 0.98f);
}

TEST_F(ParticleTest, ScaledTimeZeroFreezesTheSimulation) {
    ParticleSystem& ps = Make();
    ps.Play();
    Run(0.1);
    engine::Time::SetTimeScale(0.0f);
    // If scaled time moved, five seconds would outlast both the 0.5 s particles and the 1 s
    // duration.
    Run(5.0);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying());
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsUnlessAskedNotTo) {
    ParticleSystem& root = Make("root");
    ParticleSystem& child = Make("child", &root.transform());
    // Passing false limits the call to this system; without an argument Play and Stop also reach
    // the children.
    root.Play(false);
    EXPECT_FALSE(child.isPlaying());
    root.Play();
    EXPECT_TRUE(child.isPlaying());
    root.Stop();
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleTest, HidingTheObjectClearsItsParticles) {
    ParticleSystem& ps = Make();
    ps.startLifetime = {5.0f, 5.0f};
    ps.Play();
    Run(0.1);
    ASSERT_EQ(ps.particleCount(), 10);
    ps.gameObject().SetActive(false);
    // Checked with no frame in between: SetActive itself clears the particles, whose 5 s lives are
    // far from over.
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

}  // namespace
