// A game pad as a first-class device in a level: it rumbles when the car blows up and when it lands
// hard (harder landings harder, soft ones not at all), and "calibrate tilt" makes the attitude the
// pad is held in read as straight ahead, kept under its own prefs key.
#include "engine/core/Gamepads.h"
#include "engine/core/PrefsStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/core/TiltCalibration.h"
#include "game/gameplay/PadRumble.h"
#include "game/ui/CanvasSetting.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace starlap;

namespace {

// Runs a booted game with a fake pad backend behind engine::Gamepads and checks which rumbles the
// game asks for and how tilt calibration behaves. Drops and crashes are played on a real level
// through the rig, and the resulting requests pile up in FakePads::asked. The calibration tests
// call TiltCalibration directly or press its button on the settings page, whose visibility follows
// the fake pad's motion flag. Backend, calibration and acceleration are shared by the whole
// process, so the fixture puts them back after each test.
constexpr const char* kCalibrate = "UIManager/CanvasParent/UICSetting/Panel/btn_calibrateTilt";

// The pads as the game sees them through engine::Gamepads: what was asked of their motors.
class FakePads : public engine::Gamepads::Backend {
public:
    // Records the request instead of driving a motor. The tests index an entry as [0] low, [1]
    // high and [2] seconds, so this order must stay.
    int Rumble(float low, float high, float seconds) override {
        asked.push_back({low, high, seconds});
        return 1;
    }
    bool HasMotionSensor() const override { return motion; }
    std::vector<std::array<float, 3>> asked;
    // Tests flip this while a page is open, to stand for a pad being connected or taken away.
    bool motion = false;
};

class PadFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rig boots in its constructor, before the backend is set. Without a booted game the
        // test bodies would have nothing to act on, hence the fatal check.
        ASSERT_TRUE(rig.booted);
        engine::Gamepads::SetBackend(&pads);
        TiltCalibration::Reset();
    }
    void TearDown() override {
        // Gamepads holds a plain pointer to the fixture's member, so it must let go before the
        // fixture is destroyed.
        engine::Gamepads::SetBackend(nullptr);
        TiltCalibration::Reset();
        // Otherwise an attitude set by one test would steer the car in the next.
        engine::Input::SetAcceleration(glm::vec3(0.0f));
    }
    // Lifts the car `height` metres above where it stands on the straight and lets it fall.
    void DropFrom(float height) {
        auto& t = rig.car().transform();
        // The height counts from where the car is now, not from the road, so the car must have
        // come to rest first. The -6 in z puts each drop on a fresh spot further along.
        t.SetPosition(t.position() + glm::vec3(0.0f, height, -6.0f));
        // With the speed cleared, the height alone decides how hard the car lands.
        rig.car().rb->SetVelocity(glm::vec3(0.0f));
        rig.Run(2.0);
    }
    // Read from the running component, so the expectations follow whatever values the game is set
    // up with.
    const RumbleTuning& tuning() { return rig.gm().GetComponent<PadRumble>()->tuning; }

    // Declared before the rig and so destroyed after it: the pads outlive the game that may call
    // them.
    FakePads pads;
    gametest::LevelRig rig;
};

TEST_F(PadFeedbackTest, AHardLandingRumblesByHowHardASoftOneDoesNot) {
    ASSERT_TRUE(rig.StartLevel(0));
    // Lets the car settle on the road, so that DropFrom measures its heights from a resting
    // position.
    rig.Run(1.0);
    ASSERT_TRUE(pads.asked.empty()) << "the drop onto the road at the start is no landing";
    DropFrom(0.4f);
    EXPECT_TRUE(pads.asked.empty()) << "a bump";
    DropFrom(1.2f);
    // The list is not cleared between drops, so its size also proves that one fall gives one
    // rumble and that no bounce adds another.
    ASSERT_EQ(pads.asked.size(), 1u);
    const auto middling = pads.asked.back();
    DropFrom(4.0f);
    ASSERT_EQ(pads.asked.size(), 2u);
    const auto hard = pads.asked.back();
    EXPECT_LT(middling[0], hard[0]) << "a harder landing rumbles harder";
    EXPECT_GT(middling[0], 0.0f);
    EXPECT_NEAR(hard[0], tuning().landing.low, 1e-4f) << "a fall of 3 m and more gives the whole pulse";
    EXPECT_NEAR(hard[2], tuning().landing.seconds, 1e-4f);
}

TEST_F(PadFeedbackTest, ACrashRumblesOnceAndTheEndedRunNoMore) {
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Run(1.0);
    rig.Touch("Kill Volume");
    ASSERT_EQ(pads.asked.size(), 1u);
    // Exact comparison, unlike the landings: the crash pulse is passed on without scaling.
    EXPECT_EQ(pads.asked[0][0], tuning().crash.low);
    EXPECT_EQ(pads.asked[0][1], tuning().crash.high);
    EXPECT_EQ(pads.asked[0][2], tuning().crash.seconds);
    DropFrom(4.0f);
    EXPECT_EQ(pads.asked.size(), 1u) << "the wreck's fall is no landing";
}

// Switched off on the controls page: the record's vibration setting, then no rumble at all.
TEST_F(PadFeedbackTest, WithVibrationOffThePadNeverRumbles) {
    const std::string button = "UIManager/CanvasParent/UICKeyBindings/Panel/Btn_rumble";
    rig.ui().OpenUI(UIID::UICKeyBindings);
    rig.Frames(1);
    // Looks the label up on each call, so it reads the text as it stands after the click.
    auto label = [&] { return rig.Find(button + "/Label")->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(label(), "RUMBLE ON");
    ASSERT_TRUE(rig.Click(button));
    EXPECT_EQ(label(), "RUMBLE OFF");
    EXPECT_FALSE(rig.player().isVibrate);
    rig.ui().CloseUI(UIID::UICKeyBindings);
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Run(1.0);
    // The drop has to come before the crash. A wrecked car's fall asks for no rumble in any case,
    // so the other order would prove nothing about landings.
    DropFrom(4.0f);
    rig.Touch("Kill Volume");
    EXPECT_TRUE(pads.asked.empty()) << "neither the hard landing nor the crash";
}

TEST_F(PadFeedbackTest, LandingStrengthRisesFromTheThresholdToTheWholePulse) {
    const RumbleTuning t;
    struct Row {
        float speed;
        float share;  // of the whole landing pulse
    };
    // Below landingFrom the share is 0; at it, the share jumps to weakest and then climbs in a
    // straight line to 1 at landingFull, so the midpoint speed gives (weakest + 1) / 2. Faster
    // landings stay at 1, and a NaN speed must give no rumble instead of passing NaN to the
    // motors.
    for (Row r : {Row{0.0f, 0.0f}, Row{t.landingFrom - 0.01f, 0.0f}, Row{t.landingFrom, t.weakest},
                  Row{(t.landingFrom + t.landingFull) / 2, (t.weakest + 1.0f) / 2}, Row{t.landingFull, 1.0f}, Row{40.0f, 1.0f},
                  Row{std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(r.speed);
        EXPECT_NEAR(t.Landing(r.speed).low, t.landing.low * r.share, 1e-4f);
        EXPECT_NEAR(t.Landing(r.speed).high, t.landing.high * r.share, 1e-4f);
    }
}

TEST_F(PadFeedbackTest, CalibratingMakesTheHeldAttitudeStraightAheadAndIsKept) {
    const glm::vec3 rolled{0.26f, -0.94f, 0.22f};  // rolled right and tipped toward the player
    EXPECT_EQ(TiltCalibration::Apply(rolled), rolled) << "uncalibrated, the tilt reads as it comes";
    ASSERT_TRUE(TiltCalibration::Calibrate(rolled));
    const glm::vec3 zero = TiltCalibration::Apply(rolled);
    EXPECT_NEAR(zero.x, 0.0f, 1e-4f);
    // The held attitude is turned to point straight down with its length kept, here about 0.9998.
    EXPECT_NEAR(zero.y, -glm::length(rolled), 1e-4f);
    // Rolling further right from the held attitude still steers right, and left steers left.
    const glm::quat more = glm::angleAxis(0.2f, glm::vec3(0, 0, 1));
    EXPECT_GT(TiltCalibration::Apply(more * rolled).x, 0.1f);
    // This reading still has a raw x of about 0.07 (0.26 * cos 0.2 - 0.94 * sin 0.2), a slight
    // roll to the right. Measured from the calibrated zero it must come out as left.
    EXPECT_LT(TiltCalibration::Apply(glm::inverse(more) * rolled).x, -0.1f);

    // A device held still reads a length of about 1. These have lengths 0, 0.1 and 3, and one
    // holds a NaN.
    for (glm::vec3 bad : {glm::vec3(0.0f), glm::vec3(0.1f, 0.0f, 0.0f), glm::vec3(0.0f, -3.0f, 0.0f),
                          glm::vec3(std::nanf(""), -1.0f, 0.0f)}) {
        EXPECT_FALSE(TiltCalibration::Calibrate(bad)) << "no still hold to take as the zero";
    }
    EXPECT_NEAR(TiltCalibration::Apply(rolled).x, 0.0f, 1e-4f) << "a refused calibration changes nothing";

    TiltCalibration::Reset();
    // Reset forgets the zero in memory but leaves the stored one, so Reload can bring it back as a
    // restart would.
    TiltCalibration::Reload();
    EXPECT_NEAR(TiltCalibration::Apply(rolled).x, 0.0f, 1e-4f) << "kept in the prefs store for the next start";
    EXPECT_EQ(rig.player().ToJson().dump().find("0.26"), std::string::npos) << "not in the player record";
    // Well-formed JSON of the wrong shape: two entries, one of them a string, where a direction
    // needs three numbers.
    rig.h.prefs->SetString(TiltCalibration::kPrefsKey, "[1, \"x\"]");
    TiltCalibration::Reload();
    EXPECT_FALSE(TiltCalibration::calibrated()) << "a damaged zero is ignored";
}

// The pad's motion sensor is what counts, not the scheme: the on-screen schemes and tilt steering alike.
TEST_F(PadFeedbackTest, TheSettingsOfferCalibrationWhileAPadHasAMotionSensorWhateverTheScheme) {
    const std::string keys = "UIManager/CanvasParent/UICSetting/Panel/Btn_openKeyBindings";
    for (int scheme : {0, 3, 20}) {
        SCOPED_TRACE(scheme);
        rig.player().steeringControll = scheme;
        // The previous pass left this true.
        pads.motion = false;
        rig.Open<CanvasSetting>(UIID::UICSetting);
        rig.Frames(1);
        EXPECT_FALSE(rig.Find(kCalibrate)->activeInHierarchy()) << "no pad with a sensor";
        pads.motion = true;
        // The page stays open: the button has to appear within a frame, without reopening.
        rig.Frames(1);
        ASSERT_TRUE(rig.Find(kCalibrate)->activeInHierarchy()) << "a pad with a sensor came";
        // Needed before the click, because calibrating from a zero vector is refused.
        engine::Input::SetAcceleration({0.0f, -1.0f, 0.0f});
        ASSERT_TRUE(rig.Click(kCalibrate));
        EXPECT_EQ(rig.Find(std::string(kCalibrate) + "/Label")->GetComponent<engine::Text>()->text(), "STRAIGHT AHEAD NOW");
        EXPECT_TRUE(TiltCalibration::calibrated());
        // Without this the next pass would find calibrated() already true, whether or not its own
        // click worked.
        TiltCalibration::Reset();
        rig.ui().CloseUI(UIID::UICSetting);
    }
    rig.Open<CanvasSetting>(UIID::UICSetting);
    rig.Frames(1);
    EXPECT_TRUE(rig.Click(keys)) << "KEYS & PAD is still pressable beside it";
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICKeyBindings));
}

TEST_F(PadFeedbackTest, TheSettingsOfferCalibrationWhileAPadHasAMotionSensorAndTheCarSteersFromIt) {
    rig.player().steeringControll = 20;  // tilt steering
    ASSERT_TRUE(rig.StartLevel(0));
    rig.Open<CanvasSetting>(UIID::UICSetting);
    rig.Frames(1);
    EXPECT_FALSE(rig.Find(kCalibrate)->activeInHierarchy()) << "no pad with a sensor";
    pads.motion = true;
    rig.Frames(1);
    ASSERT_TRUE(rig.Find(kCalibrate)->activeInHierarchy()) << "a pad with a sensor came";

    // Rolled right, with x at 0.3, so uncalibrated it would not read as straight ahead.
    const glm::vec3 held{0.3f, -0.95f, 0.0f};
    engine::Input::SetAcceleration(held);
    ASSERT_TRUE(rig.Click(kCalibrate));
    EXPECT_EQ(rig.Find(std::string(kCalibrate) + "/Label")->GetComponent<engine::Text>()->text(), "STRAIGHT AHEAD NOW");
    EXPECT_TRUE(rig.h.prefs->HasKey(TiltCalibration::kPrefsKey));
    rig.ui().CloseUI(UIID::UICSetting);
    rig.Run(0.2);
    EXPECT_NEAR(rig.car().steerAngle, 0.0f, 1e-3f) << "held as calibrated, the car goes straight";
    // A further 0.15 rad, about 8.6 degrees, on top of the held attitude.
    engine::Input::SetAcceleration(glm::angleAxis(0.15f, glm::vec3(0, 0, 1)) * held);
    rig.Run(0.2);
    EXPECT_GT(rig.car().steerAngle, 5.0f) << "rolled right of it, it turns right";

    pads.motion = false;
    rig.Open<CanvasSetting>(UIID::UICSetting);
    rig.Frames(1);
    EXPECT_FALSE(rig.Find(kCalibrate)->activeInHierarchy()) << "the pad went";
}

}  // namespace
