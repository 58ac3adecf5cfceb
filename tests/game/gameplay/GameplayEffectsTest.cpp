// A level's effects come from the pools its scene made before the run: coin sparkles, the
// finish's fireworks and stars, a crash's explosion. A run makes no effect copies of its own.
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/SimplePool.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

// Counts the copies playing at this moment. A missing pool gives 0, just like a pool at rest, so a
// test that must tell them apart checks Find as well. Empty entries in the list are skipped.
int Playing(const char* templatePath) {
    const auto* pool = ParticlePool::Find(templatePath);
    int n = 0;
    if (pool) {
        for (const auto& copy : pool->inactive) n += copy && copy->isPlaying() ? 1 : 0;
    }
    return n;
}

class GameplayEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.booted); }
    gametest::LevelRig rig;
};

TEST_F(GameplayEffectsTest, CoinsAndTheFinishPlayFromThePoolsMadeBeforeTheRun) {
    ASSERT_TRUE(rig.StartLevel(0));
    // Taken after the level has started, so the scene's preloads are already in the count and any
    // later rise comes from the run.
    const int before = Effects::CopiesMade();
    ASSERT_NE(ParticlePool::Find(Effects::kCoinSparkle), nullptr) << "preloaded with the scene";
    rig.Touch("Start");
    rig.Touch("Coins/Coin 0");
    rig.Touch("Coins/Coin 1");
    // Two coins touched with no frame between them need two copies: the second must not restart
    // the first.
    EXPECT_EQ(Playing(Effects::kCoinSparkle), 2);
    rig.Frames(5);
    rig.Touch("Finish");
    for (int i = 0; i < Effects::kFireworkColours; ++i) EXPECT_EQ(Playing(Effects::Firework(i).c_str()), 1) << i;
    const auto* stars = SimplePool::PoolOf(Effects::kFinishStar);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->active.size(), 9u) << "three stars fly from each firework";
    ASSERT_TRUE(rig.RunUntil([&] { return stars->active.empty(); }, 3.0, "the stars to reach the car"));
    EXPECT_EQ(stars->inactive.size(), 9u) << "back in the pool";
    // One more second, so that a copy made late would still be counted.
    rig.Run(1.0);
    EXPECT_EQ(Effects::CopiesMade(), before);
}

TEST_F(GameplayEffectsTest, ACrashExplodesAtTheCarFromThePoolAndALevelPlayedAgainHasItsOwnPool) {
    ASSERT_TRUE(rig.StartLevel(0));
    ASSERT_TRUE(rig.StartLevel(0));  // the first level's pools went with its scene
    const int before = Effects::CopiesMade();
    rig.Touch("Start");
    rig.Run(1.0);
    // Read before the touch, because the crash may move the car; the explosion must lie within
    // half a metre of this point.
    const glm::vec3 at = rig.car().transform().position();
    rig.Touch("Kill Volume");
    ASSERT_EQ(Playing(Effects::kExplosion), 1);
    const auto* pool = ParticlePool::Find(Effects::kExplosion);
    for (const auto& copy : pool->inactive) {
        if (copy->isPlaying()) {
            EXPECT_LT(glm::distance(copy->transform().position(), at), 0.5f);
        }
    }
    rig.Run(2.5);
    EXPECT_EQ(Effects::CopiesMade(), before);
}

}  // namespace
