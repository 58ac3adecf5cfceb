// The instant restart and the ghost, in the booted game: a restart puts the level back as a load
// would (a new car behind the start line, the coins in their places, the fireworks away, the
// clock, the coins and the splits at zero) in the same scene and records nothing of the run it
// left; the ghost drives the kept best run's poses from the player's start line, keeps to the
// player's clock, answers its setting at once, and a best run that does not read is left out
// with one log line while the level starts all the same.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GhostCar.h"
#include "game/gameplay/LevelEnd.h"
#include "game/gameplay/ReplayTape.h"
#include "game/gameplay/RunEvents.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace starlap;
namespace fs = std::filesystem;

namespace {

// Hears the run's events in order.
class EventLog : public engine::Component {
public:
    std::vector<RunEvent> heard;
    void Awake() override {
        RunEvents::Listen(*this, [this](RunEvent e, IngameManager&) { heard.push_back(e); });
    }
};

class RestartAndGhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        dir = fs::temp_directory_path() / ("starlap-restart-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ReplayLaunch::bestRunDir = dir;
        ReplayLaunch::gameVersion = "test";
    }
    void TearDown() override {
        ReplayLaunch::bestRunDir.clear();
        GhostCar::SetEnabled(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The car rolls off at `speed` m/s across the start line, as if driven.
    void Roll(float speed) {
        rig.Touch("Start");
        rig.car().rb->SetVelocity(rig.car().transform().forward() * speed);
    }

    gametest::LevelRig rig;
    fs::path dir;
};

engine::GameObject* CoinAt(IngameManager& gm, int i) {
    engine::Transform* t = gm.currentLevel->transform().Find("Coins/Coin " + std::to_string(i));
    return t ? &t->gameObject() : nullptr;
}

TEST_F(RestartAndGhostTest, ARestartPutsTheLevelBackAsALoadWouldInTheSameScene) {
    enum class End { MidRun, Finish, Crash };
    for (End end : {End::MidRun, End::Finish, End::Crash}) {
        SCOPED_TRACE(static_cast<int>(end));
        ASSERT_TRUE(rig.StartLevel(0));
        auto& log = rig.gm().gameObject().AddComponent<EventLog>();
        engine::GameObject* coin = CoinAt(rig.gm(), 0);
        ASSERT_NE(coin, nullptr);
        const glm::vec3 coinAt = coin->transform().position();
        engine::Transform* coinParent = coin->transform().parent();
        const PlayerData before = rig.player();
        Roll(6.0f);
        rig.Run(1.0);
        rig.car().OnTriggerEnter(*coin->GetComponent<engine::Collider>());
        rig.Run(1.0);  // the coin has flown into the HUD and gone
        ASSERT_EQ(rig.gm().coinCount, 1);
        ASSERT_FALSE(coin->activeSelf());
        if (end == End::Finish) rig.Touch("Finish");
        if (end == End::Crash) rig.Touch("Kill Volume");
        if (end != End::MidRun) rig.Run(2.5);  // the result screen is up
        const PlayerData scored = rig.player();

        engine::Ref<IngameManager> manager = &rig.gm();
        engine::Ref<CarController> oldCar = &rig.car();
        const std::string scene = rig.scene();
        rig.gm().Restart();

        IngameManager& gm = rig.gm();
        EXPECT_EQ(&gm, manager.Get()) << "no scene load";
        EXPECT_EQ(rig.scene(), scene);
        EXPECT_EQ(gm.runs(), 2);
        EXPECT_EQ(gm.outcome(), IngameManager::Outcome::Running);
        EXPECT_FALSE(gm.finish);
        EXPECT_FALSE(gm.countTimePlay) << "the clock waits for the start line";
        EXPECT_EQ(gm.clock().steps, 0);
        EXPECT_EQ(gm.timeRun, 0.0f);
        EXPECT_EQ(gm.coinCount, 0);
        EXPECT_EQ(gm.coinsArrived(), 0);
        EXPECT_TRUE(gm.splits().empty());
        EXPECT_NE(&rig.car(), oldCar.Get()) << "a new car";
        EXPECT_FALSE(oldCar->gameObject().activeSelf()) << "the old one is out of the physics at once";
        EXPECT_NEAR(glm::distance(rig.car().transform().position(), gm.currentLevel->startPosition), 0.1f, 1e-4f);
        EXPECT_TRUE(rig.car().gameObject().activeSelf());
        EXPECT_TRUE(coin->activeSelf());
        EXPECT_TRUE(coin->GetComponent<engine::Collider>()->enabled()) << "the coin can be picked up again";
        EXPECT_EQ(coin->transform().parent(), coinParent);
        EXPECT_EQ(coin->transform().position(), coinAt);
        EXPECT_FALSE(LevelEnd::ins->objFxFirework->activeSelf());
        EXPECT_EQ(log.heard.back(), RunEvent::Restarted);
        EXPECT_EQ(rig.player().maxLevel, scored.maxLevel) << "the restart itself records nothing";
        EXPECT_EQ(rig.player().gold, scored.gold);
        if (end == End::MidRun) {
            EXPECT_EQ(rig.player().maxLevel, before.maxLevel) << "nor does the run it left";
        }

        rig.Frames(2);
        EXPECT_FALSE(oldCar) << "the old car is gone";
        rig.Run(2.5);
        EXPECT_FALSE(rig.IsOpenedUI(UIID::UICVictory)) << "no result of the run before opens over the new one";
        EXPECT_FALSE(rig.IsOpenedUI(UIID::UICFail));
        EXPECT_TRUE(rig.IsOpenedUI(UIID::UICGamePlay));
        Roll(6.0f);
        rig.Run(0.5);
        EXPECT_GT(rig.gm().clock().steps, 20) << "the new run's clock starts at the line";
        rig.car().OnTriggerEnter(*coin->GetComponent<engine::Collider>());
        EXPECT_EQ(rig.gm().coinCount, 1) << "the coin counts again";
    }
}

// A finish of the first level kept as the best run, the car rolling at `speed`.
void KeepABestRun(gametest::LevelRig& rig, float speed, double seconds) {
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Touch("Start");
    rig.car().rb->SetVelocity(rig.car().transform().forward() * speed);
    rig.Run(seconds);
    rig.Touch("Finish");
    rig.Frames(2);
}

TEST_F(RestartAndGhostTest, TheGhostDrivesTheKeptBestRunsPosesOnThePlayersClock) {
    KeepABestRun(rig, 7.0f, 2.0);
    const Replay best = Replay::Load(dir / BestRunFileName(0, rig.car().carType), "test");
    ASSERT_TRUE(best.HasPoses());
    ASSERT_GT(best.startStep, 0);
    rig.gm().Restart();
    const auto* ghost = rig.gm().GetComponent<GhostCar>();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(rig.gm().rival().source, RunSource::Best) << "the run just kept";
    rig.Frames(3);
    EXPECT_FALSE(ghost->shown()) << "it waits for the player's start line";

    rig.Touch("Start");
    ASSERT_TRUE(ghost->shown()) << "it appears with the player";
    EXPECT_EQ(ghost->step(), best.startStep);
    EXPECT_EQ(ghost->model()->transform().position(), best.poses[static_cast<std::size_t>(best.startStep)].position);
    for (int i = 0; i < 40; ++i) {
        rig.Frames(1);
        const int clock = rig.gm().clock().steps;
        ASSERT_EQ(ghost->step(), best.startStep + clock);
        ASSERT_EQ(ghost->model()->transform().position(), best.poses[static_cast<std::size_t>(ghost->step())].position) << clock;
    }
    EXPECT_NE(ghost->model()->transform().position(), best.poses.front().position) << "it moved";
    EXPECT_EQ(ghost->model()->GetComponentInChildren<engine::Collider>(true), nullptr) << "no collider";
    EXPECT_EQ(ghost->model()->GetComponentInChildren<engine::AudioSource>(true), nullptr) << "no sound";

    GhostCar::SetEnabled(false);
    EXPECT_FALSE(ghost->shown()) << "switched off at once";
    EXPECT_EQ(engine::Prefs::GetInt(GhostCar::kPrefsKey, 1), 0) << "its own key";
    GhostCar::SetEnabled(true);
    EXPECT_TRUE(ghost->shown());

    rig.Run(5.0);  // the player stands still past the best run's finish
    EXPECT_FALSE(ghost->shown()) << "it goes at its own finish";
}

TEST_F(RestartAndGhostTest, ABestRunThatDoesNotReadIsLeftOutOnceAndTheLevelStarts) {
    fs::create_directories(dir);
    const fs::path file = dir / BestRunFileName(0, IngameManager::ChosenCar());
    std::ofstream(file) << "starlap-replay 2\nnot really";
    engine::Log::ClearHistory();
    ASSERT_TRUE(rig.StartLevel(0));
    EXPECT_EQ(rig.gm().rival().source, RunSource::Reference) << "the shipped reference run stands in";
    rig.gm().Restart();
    rig.gm().Restart();
    int said = 0;
    for (const auto& line : engine::Log::Since(0)) said += line.text.find(file.string()) != std::string::npos;
    EXPECT_EQ(said, 1) << "one log line, however often the level starts";
    rig.Touch("Start");
    rig.Frames(1);
    EXPECT_EQ(rig.gm().outcome(), IngameManager::Outcome::Running);

    // Watching the reference run, the rival is the player's best alone: without it, no ghost.
    EXPECT_EQ(RivalRun::Find(0, IngameManager::ChosenCar(), rig.gm().currentLevel->splits, RunSource::Reference).source,
              RunSource::None);
}

}  // namespace

// The ghost keeps out of the player's way: not drawn over the car it keeps level with, nor
// between the camera and the car; in full once it is a few metres clear of both.
TEST(GhostFade, TheGhostShowsOnlyClearOfTheCarAndOfTheCameraView) {
    const glm::vec3 eye{0, 3, 8}, car{0, 0, 0};
    struct Row {
        const char* name;
        glm::vec3 ghost;
        float share;  // of the full tint
    };
    for (const Row& r : {Row{"on the car", car, 0.0f}, Row{"half a metre ahead", {0, 0, -0.5f}, 0.0f},
                         Row{"two metres beside", {2.25f, 0, 0}, 0.5f}, Row{"ten metres ahead", {0, 0, -10}, 1.0f},
                         Row{"ten metres behind the car, at the camera", {0, 1, 6}, 0.0f},
                         Row{"far to the side", {12, 0, -4}, 1.0f}}) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(GhostCar::Alpha(eye, car, r.ghost), GhostCar::kTint.a * r.share, 0.02f);
    }
}
