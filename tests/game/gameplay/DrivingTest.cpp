// One level driven in the booted game: what the in-game manager sets up, the pedals, the car's
// physics step (steering input, torque, drag, engine sound) and what it does at the end.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "game/audio/SoundManager.h"
#include "game/core/LevelIndex.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/LevelFile.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

// Drives a real level through the rig and checks what the car, the cameras, the HUD and the sounds
// do. A test picks the car, the level or the button layout on the player first, then starts the
// level. It then acts through pedal handlers, engine input, a touch on a named object or a direct
// call to a collision handler. Frames, seconds or physics steps must pass before results that
// depend on them are read. Steering input, the physics step counter and the sound manager are
// reached through globals rather than the rig.
constexpr const char* kTestAxis = "test";

class DrivingTest : public ::testing::Test {
protected:
    // Zeroes both steering inputs so a test begins going straight. A failed boot is fatal here,
    // and gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        ASSERT_TRUE(rig.booted);
        engine::Input::SetAxisSource("Horizontal", kTestAxis, 0.0f);
        engine::Input::SetAcceleration(glm::vec3(0.0f));
    }
    // The axis source and the tilt are set through static calls and do not belong to the rig, so
    // values left by the steering test could turn the car in the next one.
    void TearDown() override {
        engine::Input::SetAxisSource("Horizontal", kTestAxis, 0.0f);
        engine::Input::SetAcceleration(glm::vec3(0.0f));
    }

    // Runs frames until `n` more physics steps have been taken.
    void Steps(int n) {
        // The target is counted from the current step, because a frame need not contain a physics
        // step. The loop runs whole frames, so it stops at the first frame end with at least n new
        // steps.
        const auto target = engine::PhysicsSystem::Get().stepCount() + n;
        while (engine::PhysicsSystem::Get().stepCount() < target) rig.Frames(1);
    }
    std::vector<engine::WheelCollider*> Wheels() {
        auto& c = rig.car();
        return {c.front_leftCol.Get(), c.front_rightCol.Get(), c.back_leftCol.Get(), c.back_rightCol.Get()};
    }
    // Searches the direct children of the Scenery node first, then those of the level root; deeper
    // objects are not found. A level without a Scenery node just skips the first pass. A missing
    // name throws, which fails the test instead of handing back a null reference.
    engine::GameObject& FirstWithName(const std::string& name) {
        for (auto* t : {rig.gm().currentLevel->transform().Find("Scenery"), &rig.gm().currentLevel->transform()}) {
            for (int i = 0; t && i < t->childCount(); ++i) {
                if (t->GetChild(i)->gameObject().name == name) return t->GetChild(i)->gameObject();
            }
        }
        throw std::runtime_error("the level has no " + name);
    }

    // gtest builds a new fixture for each test, so each test gets its own rig, constructed before
    // SetUp runs.
    gametest::LevelRig rig;
};

TEST_F(DrivingTest, TheRecordsLevelPicksTheLevelFile) {
    struct Row {
        int level;
        const char* path;
    };
    // In both rows the file number is the level index plus two: index 0 gives level2 and index 4
    // gives level6.
    for (Row r : {Row{0, "level/level2"}, Row{4, "level/level6"}}) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(LevelIndex::AssetPath(r.level), r.path);
        ASSERT_TRUE(rig.StartLevel(r.level));
        // The expected title and coin count are read from the level file itself, so editing the
        // level does not break the test.
        const auto file = LevelFile::Load(LevelAssetFile(r.path));
        ASSERT_TRUE(file);
        EXPECT_EQ(rig.gm().currentLevel->title, file->title);
        EXPECT_EQ(rig.gm().currentLevel->cointAmount, file->cointAmount);
        EXPECT_EQ(rig.hud().txt_coinEarned->text(), "0/" + std::to_string(file->cointAmount));
    }
}

TEST_F(DrivingTest, OnlyTheChosenCarIsOnAndEveryCameraFollowsIt) {
    // Two different cars in turn, so the second start has to follow the new choice and cannot pass
    // on what the first one set up.
    for (int skin : {3, 1}) {
        SCOPED_TRACE(skin);
        rig.player().idSkin = skin;
        ASSERT_TRUE(rig.StartLevel(0));
        auto& gm = rig.gm();
        ASSERT_EQ(gm.carControllers.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(gm.carControllers[static_cast<std::size_t>(i)]->gameObject().activeSelf(), i == skin);
        EXPECT_EQ(gm.currentCar.Get(), gm.carControllers[static_cast<std::size_t>(skin)].Get());
        auto* car = &gm.currentCar->transform();
        EXPECT_EQ(gm.cameraFollow->transToFollow.Get(), car);
        EXPECT_EQ(gm.virtualFollowCamera->follow.Get(), car);
        EXPECT_EQ(gm.virtualFollowCamera->lookAt.Get(), car);
        // The chase camera's target is checked only after two frames. It is the car's "focus"
        // child, unlike the other cameras, which hold the car's own transform.
        rig.Frames(2);
        auto* chase = gm.mainCamera->gameObject().GetComponent<cameraController>();
        ASSERT_NE(chase->target(), nullptr);
        EXPECT_EQ(chase->target(), car->Find("focus"));
    }
}

// The centre of mass is the car's own setup, in the body's frame, wherever the car stands.
TEST_F(DrivingTest, CentreOfMassComesFromTheCarsSetupInTheBodysFrame) {
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Frames(2);
    auto& body = *rig.car().rb;
    const glm::vec3 expected = CarCatalog::Find(rig.car().carType)->centerOfMass;
    EXPECT_NEAR(glm::length(body.centerOfMass() - expected), 0.0f, 1e-5f);
    // The same point taken through the car's transform must match the body's world value. The
    // tolerance is wider than for the local check, as world coordinates carry more rounding.
    const glm::vec3 world = rig.car().transform().TransformPoint(expected);
    EXPECT_NEAR(glm::length(body.worldCenterOfMass() - world), 0.0f, 1e-3f);
}

TEST_F(DrivingTest, ThreeCoinsWithinATenthOfASecondCountAtOnceAndTheLabelJumpsToThree) {
    ASSERT_TRUE(rig.StartLevel(0));
    auto& row = *rig.gm().currentLevel->transform().Find("Coins");
    const int total = rig.gm().currentLevel->cointAmount;
    std::vector<engine::GameObject*> coins;
    for (int i = 0; i < 3; ++i) coins.push_back(&row.GetChild(i)->gameObject());
    for (auto* coin : coins) {
        // The trigger handler is called directly, so the spacing of the coins depends on the
        // frames run here and not on how the car drives.
        rig.car().OnTriggerEnter(*coin->GetComponent<engine::Collider>());
        rig.Frames(2);  // 2/64 s apart: all three within 0.1 s
    }
    EXPECT_EQ(rig.gm().coinCount, 3);
    EXPECT_EQ(rig.hud().txt_coinEarned->text(), "0/" + std::to_string(total)) << "the label waits for the first coin to arrive";
    for (auto* coin : coins) {
        EXPECT_FALSE(coin->GetComponent<engine::Collider>()->enabled()) << "a coin counts once";
        EXPECT_EQ(coin->transform().parent(), &rig.gm().mainCamera->transform()) << "it flies glued to the camera";
    }
    // Six frames have passed since the first coin was taken, so this stops one frame after its
    // flight ends. The second and third coins were taken 2/64 and 4/64 s later and are still
    // flying, yet the label must already show 3.
    rig.Run(CoinFlight::kSeconds - 6.0 / 64.0 + 1.0 / 64.0);
    EXPECT_EQ(rig.hud().txt_coinEarned->text(), "3/" + std::to_string(total));
    // The last two coins need only 1/64 and 3/64 s more, so 0.2 s leaves room for all three to be
    // switched off.
    rig.Run(0.2);
    for (auto* coin : coins) EXPECT_FALSE(coin->activeSelf()) << coin->name << " flew into the icon";
}

TEST_F(DrivingTest, PedalsDoNothingOnceTheLevelHasEnded) {
    for (const char* end : {"Finish", "Kill Volume"}) {
        SCOPED_TRACE(end);
        ASSERT_TRUE(rig.StartLevel(0));
        auto& gm = rig.gm();
        // The throttle is still held when the end is touched, so the test covers a level that ends
        // with a pedal down.
        gm.StartDragCarAccelerator_up();
        rig.Frames(1);
        rig.Touch(end);
        EXPECT_TRUE(gm.finish);
        EXPECT_EQ(rig.car().v, 0.0f);
        using Handler = void (IngameManager::*)();
        // Releases are tried as well as presses, and the value is checked after each call, so one
        // handler cannot hide what another did.
        for (Handler press : {&IngameManager::StartDragCarAccelerator_up, &IngameManager::StartDragCarAccelerator_down,
                              &IngameManager::EndDragCarAccelerator_up, &IngameManager::EndDragCarAccelerator_down}) {
            (gm.*press)();
            EXPECT_EQ(rig.car().v, 0.0f);
        }
    }
}

TEST_F(DrivingTest, APressedPedalsPictureShrinksToNineTenthsAndComesBackOnRelease) {
    // The layout is chosen before the level starts, and the assertion below confirms that it was
    // taken. It is also the index into each button list used further down.
    rig.player().steeringControll = 2;
    ASSERT_TRUE(rig.StartLevel(0));
    auto& gm = rig.gm();
    ASSERT_EQ(gm.currentOptionControl(), 2);
    struct Row {
        void (IngameManager::*press)();
        void (IngameManager::*release)();
        std::vector<engine::Ref<engine::Transform>> IngameManager::*buttons;
    };
    for (Row r : {Row{&IngameManager::StartDragCarAccelerator_up, &IngameManager::EndDragCarAccelerator_up, &IngameManager::controls_up},
                  Row{&IngameManager::StartDragCarAccelerator_left, &IngameManager::EndDragCarAccelerator_left,
                      &IngameManager::controls_left}}) {
        // The button's first child is what scales. Entry 2 belongs to the layout in use; entry 0
        // is the same button in another layout and must stay at full size.
        engine::Transform& picture = *(gm.*r.buttons)[2]->GetChild(0);
        (gm.*r.press)();
        // Runs slightly past the scaling time, so the final size is measured and not a point on
        // the way.
        rig.Run(PedalTuning::kScaleSeconds + 0.05);
        EXPECT_NEAR(picture.localScale.x, PedalTuning::kPressedScale, 1e-4f);
        EXPECT_NEAR((gm.*r.buttons)[0]->GetChild(0)->localScale.x, 1.0f, 1e-4f) << "only the layout in use";
        (gm.*r.release)();
        rig.Run(PedalTuning::kScaleSeconds + 0.05);
        EXPECT_NEAR(picture.localScale.x, 1.0f, 1e-4f);
    }
}

TEST_F(DrivingTest, ThrottleIsElevenTenthsOfTheMotorForceOnEveryWheel) {
    ASSERT_TRUE(rig.StartLevel(0));
    auto& gm = rig.gm();
    const float full = rig.car()._motorForce * PedalTuning::kForward;
    ASSERT_FLOAT_EQ(rig.car()._motorForce, 500.0f) << "car 0 keeps the default motor force";
    struct Row {
        void (IngameManager::*press)();
        float torque;
        bool coasting;
    };
    // The second pedal goes down while the first has not been released, so the last press must
    // win: the torque goes from 550 to -550.
    for (Row r : {Row{&IngameManager::StartDragCarAccelerator_up, full, false},
                  Row{&IngameManager::StartDragCarAccelerator_down, -full, true}}) {
        (gm.*r.press)();
        // Torque is read after a physics step, since pressing the pedal alone is not expected to
        // have reached the wheels.
        Steps(1);
        for (auto* w : Wheels()) EXPECT_FLOAT_EQ(w->motorTorque, r.torque);
        if (r.coasting) {
            EXPECT_FLOAT_EQ(rig.car().rb->drag(), CarEndTuning::kCoastDrag);
        }
    }
    EXPECT_FLOAT_EQ(full, 550.0f);
    // Only the down pedal is released, though the up pedal never was; the wheels must still drop
    // to zero torque and not return to forward drive.
    gm.EndDragCarAccelerator_down();
    Steps(1);
    for (auto* w : Wheels()) EXPECT_FLOAT_EQ(w->motorTorque, 0.0f);
}

TEST_F(DrivingTest, SchemesUpTo19SteerByTheAxisFrom20ByTilt) {
    ASSERT_TRUE(rig.StartLevel(0));
    auto& car = rig.car();
    ASSERT_FLOAT_EQ(car._steerAngle, 30.0f);
    struct Row {
        int scheme;
        float axis, tilt;
        float h;
    };
    // The expected values fit three times the input. On the axis the result stops at 1, so 0.5
    // gives 1.0 and not 1.5, while 0.1 gives 0.3. Tilt goes past 1, so 0.5 gives 1.5. The second
    // and fourth rows also set the input that the scheme must ignore, 0.9 of tilt or of axis,
    // which would show at once if it were mixed in.
    for (Row r : {Row{19, 0.5f, 0.0f, 1.0f}, Row{19, 0.1f, 0.9f, 0.3f}, Row{20, 0.0f, 0.5f, 1.5f}, Row{20, 0.9f, -0.2f, -0.6f}}) {
        SCOPED_TRACE(r.scheme);
        rig.player().steeringControll = r.scheme;
        engine::Input::SetAxisSource("Horizontal", kTestAxis, r.axis);
        engine::Input::SetAcceleration({r.tilt, 0.0f, 0.0f});
        Steps(1);
        EXPECT_NEAR(car.h, r.h, 1e-5f);
        EXPECT_NEAR(car.steerAngle, 30.0f * r.h, 1e-4f);
        EXPECT_NEAR(car.front_leftCol->steerAngle, 30.0f * r.h, 1e-4f);
    }
    // Left over from the last row: -0.6 times the 30 degree steering angle.
    EXPECT_NEAR(car.steerAngle, -18.0f, 1e-4f);
    rig.player().steeringControll = 20;
    engine::Input::SetAcceleration({0.5f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(car.steerAngle, 45.0f, 1e-4f) << "tilt 0.5 turns the wheels 45 degrees";
}

TEST_F(DrivingTest, AfterTheFinishTheEngineSoundFadesAFractionDtEachStep) {
    ASSERT_TRUE(rig.StartLevel(0));
    rig.gm().StartDragCarAccelerator_up();
    rig.Run(2.0);
    auto& engineSound = *rig.car().audio_engine;
    EXPECT_GT(engineSound.pitch(), 1.5f) << "the pitch rose with the speed";
    rig.Touch("Finish");
    // The starting values are taken after the finish, so the prediction covers only the fade. From
    // here both sides advance one physics step at a time; a frame with two steps would put them
    // out of line.
    float pitch = engineSound.pitch(), volume = engineSound.volume();
    for (int i = 0; i < 3; ++i) {
        Steps(1);
        // Each step closes a dt share of the gap that is left, so the fade slows as it nears its
        // goal of 1 for pitch and 0 for volume. With a dt of 0.02, for example, a pitch of 2.0
        // would go to 1.98.
        pitch += (1.0f - pitch) * engine::Time::fixedDeltaTime();
        volume += (0.0f - volume) * engine::Time::fixedDeltaTime();
        EXPECT_NEAR(engineSound.pitch(), pitch, 1e-5f);
        EXPECT_NEAR(engineSound.volume(), volume, 1e-5f);
    }
}

TEST_F(DrivingTest, AFenceSoundsOnlyWhileTheLevelIsBeingDriven) {
    ASSERT_TRUE(rig.StartLevel(0));
    engine::Collision hit;
    hit.gameObject = &FirstWithName("Rail");
    ASSERT_EQ(hit.gameObject->tag, "fence");
    auto& efx = *SoundManager::ins->efxSound;
    struct Row {
        const char* before;  // what happened first ("" for nothing)
        bool sounds;
    };
    // The order matters: the driving case must come first, because touching the finish ends the
    // level for the rest of the loop.
    for (Row r : {Row{"", true}, Row{"Finish", false}}) {
        SCOPED_TRACE(r.before);
        if (*r.before) rig.Touch(r.before);
        // Silences effects already playing, such as any started by the finish, so that isPlaying
        // answers for the collision alone.
        SoundManager::StopAllEfxSound();
        rig.car().OnCollisionEnter(hit);
        EXPECT_EQ(efx.isPlaying(), r.sounds);
    }
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Touch("Kill Volume");
    SoundManager::StopAllEfxSound();
    rig.car().OnCollisionEnter(hit);
    EXPECT_FALSE(efx.isPlaying()) << "after a crash";
}

// Until a crash the loose tyres take no part in the physics; then each flies off with the car's
// motion where it sits, and in the air (nothing else touches them) gets its one push on top: 0
// or -500 N on each axis for one step, 0 or -0.5 m/s on its 20 kg.
TEST_F(DrivingTest, ACrashThrowsTheLooseTyresWithPushesOfZeroOrMinus500) {
    ASSERT_TRUE(rig.StartLevel(0));
    auto& car = rig.car();
    car.transform().SetPosition(car.transform().position() + glm::vec3(0, 30, 0));
    // A moving car makes the inherited motion differ from zero, so tyres that started from rest
    // would fail the check.
    car.rb->SetVelocity({3.0f, 0.0f, -12.0f});
    Steps(3);
    ASSERT_EQ(car.tirerbs.size(), 4u);
    for (auto& tyre : car.tirerbs) EXPECT_FALSE(tyre->enabled());
    rig.Touch("Kill Volume");
    std::vector<glm::vec3> thrown;  // the car's motion where each tyre sat as it crashed
    // Must be read before the next step, which moves the car and pushes the tyres. The velocity at
    // a point includes the body's spin, so it can differ from tyre to tyre.
    for (auto& tyre : car.tirerbs) thrown.push_back(car.rb->GetPointVelocity(tyre->transform().position()));
    Steps(1);
    const float dv = CarEndTuning::kTyrePush / car.tirerbs[0]->mass() * engine::Time::fixedDeltaTime();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto& tyre = *car.tirerbs[i];
        EXPECT_TRUE(tyre.enabled());
        EXPECT_FALSE(tyre.isKinematic());
        EXPECT_TRUE(tyre.useGravity());
        EXPECT_TRUE(car.tireColliders[i]->enabled());
        EXPECT_EQ(car.tireColliders[i]->attachedRigidbody(), &tyre) << "its own body's, not the car's";
        const glm::vec3 v = tyre.velocity() - thrown[i];
        // Only x and z are compared, because gravity also changes y during the step. Each axis
        // must be near 0 or near -dv; with dv at 0.5 the 0.05 tolerance keeps the two cases apart.
        for (float c : {v.x, v.z}) EXPECT_TRUE(std::abs(c) < 0.05f || std::abs(c + dv) < 0.05f) << c;
    }
    for (auto* w : Wheels()) EXPECT_FALSE(w->enabled()) << "the body drops onto its own colliders";
}

// A car driven off the road falls into the sea and crashes there; the chase camera that drives
// the view then stays above the sea, looking down where the car went in. After a finish the
// cameras go wherever the car goes (here under the kill volume, which it never touches).
TEST_F(DrivingTest, AfterACrashByFallingTheCamerasStayAboveTheSea) {
    struct Row {
        bool chase;     // cameraController drives the view, else CameraFollow
        bool finished;  // the run reached the finish, then the car was put deep under the sea
    };
    for (Row r : {Row{true, false}, Row{false, false}, Row{true, true}, Row{false, true}}) {
        SCOPED_TRACE(std::string(r.chase ? "chase" : "follow") + (r.finished ? ", finished" : ", fell"));
        ASSERT_TRUE(rig.StartLevel(0));
        auto& gm = rig.gm();
        auto& cam = gm.mainCamera->transform();
        // Exactly one of the two camera scripts is left on, so they cannot both move the view and
        // each row tests one of them.
        cam.gameObject().GetComponent<cameraController>()->SetEnabled(r.chase);
        gm.cameraFollow->SetEnabled(!r.chase);
        rig.Frames(2);
        auto& car = rig.car();
        const float sea = gm.currentLevel->seaLevel;
        if (r.finished) {
            rig.Touch("Finish");
            car.transform().SetPosition(glm::vec3(gm.currentLevel->startPosition.x, sea - 40.0f, gm.currentLevel->startPosition.z));
            rig.Run(3.0);
            EXPECT_FALSE(car.crashed());
            // The camera has followed the car down, which shows that the height floor belongs to a
            // crash and not to the sea level alone.
            EXPECT_LT(cam.position().y, sea - 30.0f);
            continue;
        }
        // Puts the car 40 units to the side of the start and 3 above it, clear of the road, so it
        // falls by itself.
        car.transform().SetPosition(gm.currentLevel->startPosition + glm::vec3(40, 3, 0));
        ASSERT_TRUE(rig.RunUntil([&] { return car.crashed(); }, 5.0, "the crash in the sea"));
        rig.Run(4.0);
        // The car must be well under the surface first; otherwise a camera that merely followed it
        // could pass the height check.
        ASSERT_LT(car.transform().position().y, sea - CrashHeightFloor::kAboveSea) << "the car sank";
        EXPECT_GE(cam.position().y, sea + CrashHeightFloor::kAboveSea - 0.05f);
        // The downward part of the view direction, which is the sine of the angle below the
        // horizon: 0.1 is about 6 degrees and 0.9 about 64.
        const float down = -glm::dot(cam.forward(), glm::vec3(0, 1, 0));
        EXPECT_GT(down, 0.1f) << "looks down at the sea";
        EXPECT_LT(down, 0.9f) << "not straight down at the sunk car";
    }
}

TEST_F(DrivingTest, AMissingLevelIsLoggedByNameAndTheGameGoesHome) {
    ASSERT_TRUE(rig.booted);
    // Index 40 leads to level42 by the same offset of two as the levels that exist, and that is
    // the name looked for in the log.
    rig.player().level = 40;
    rig.h.rt.LoadScene("GamePlay");
    // Waiting for the level scene first keeps the wait for Home from passing at once if the game
    // is still there when the load is requested.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "GamePlay"; }, 1.0, "the level scene"));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.scene() == "Home"; }, 5.0, "the way back to Home"));
    EXPECT_TRUE(engine::Log::Contains("level/level42"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICGamePlay));
}

}  // namespace
