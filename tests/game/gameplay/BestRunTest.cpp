// The player's best finish per level and car is kept as a replay: a faster finish replaces it,
// a slower one or a crash leaves it, and a bot's run is never kept.
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/ReplayTape.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace starlap;
namespace fs = std::filesystem;

namespace {

class BestRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        dir = fs::temp_directory_path() / ("starlap-best-runs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ReplayLaunch::bestRunDir = dir;
        ReplayLaunch::gameVersion = "test";
    }
    void TearDown() override {
        ReplayLaunch::bestRunDir.clear();
        GameplayLaunch::bot = false;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // One play of the first level: the clock runs `seconds`, then the car meets `end`.
    void Play(double seconds, const char* end) {
        ASSERT_TRUE(rig.StartLevel(0));
        rig.Touch("Start");
        rig.Run(seconds);
        rig.Touch(end);
        rig.Frames(2);
    }
    std::optional<float> Kept() const {
        const fs::path f = dir / BestRunFileName(0, IngameManager::ChosenCar());
        if (!fs::exists(f)) return std::nullopt;
        const Replay r = Replay::Load(f, "test");
        EXPECT_EQ(r.end.result, "finish");
        return r.end.time;
    }

    gametest::LevelRig rig;
    fs::path dir;
};

TEST_F(BestRunTest, AFasterFinishReplacesTheKeptRunASlowerOneOrACrashDoesNot) {
    Play(3.0, "Finish");
    const auto first = Kept();
    ASSERT_TRUE(first.has_value()) << "the first finish is kept";
    EXPECT_NEAR(*first, 3.0f, 0.05f);
    Play(4.0, "Finish");
    EXPECT_EQ(Kept(), first) << "a slower finish leaves it";
    Play(1.0, "Kill Volume");
    EXPECT_EQ(Kept(), first) << "a crash leaves it";
    Play(2.0, "Finish");
    ASSERT_TRUE(Kept().has_value());
    EXPECT_LT(*Kept(), *first) << "a faster finish replaces it";
}

TEST_F(BestRunTest, TheBotsRunsAreNotThePlayers) {
    GameplayLaunch::bot = true;
    Play(2.0, "Finish");
    EXPECT_FALSE(Kept().has_value());
}

}  // namespace
