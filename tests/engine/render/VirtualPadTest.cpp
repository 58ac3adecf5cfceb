// The pad device fed by a pad of SDL's own virtual joystick driver: plugged in, its buttons and
// axes set as hardware would set them, read back through SDL's controller events as the game
// reads a real pad; the game's rumble reaches its motors; unplugging it lets go of everything.
#include "engine/core/Gamepads.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/window/GamepadDevice.h"
#include "engine/window/KeySources.h"
#include "engine/window/VirtualPad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::Input;
using engine::KeyCode;

class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Open());
        std::string error;
        pad = engine::VirtualPad::Attach(&error);
        ASSERT_NE(pad, nullptr) << error;
        Pump();
        ASSERT_EQ(device.connected(), 1) << "the device opened the plugged-in pad";
    }
    void TearDown() override {
        pad.reset();
        Input::Reset();
    }
    // One frame's worth of SDL events, as the window's event pump hands them on.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) device.Handle(e);
    }
    void Button(const char* name, bool down) {
        std::string error;
        ASSERT_TRUE(pad->SetButton(name, down, &error)) << error;
        Pump();
    }
    void Axis(const char* name, float value) {
        std::string error;
        ASSERT_TRUE(pad->SetAxis(name, value, &error)) << error;
        Pump();
    }

    engine::Runtime rt;
    engine::KeySources keys;
    engine::GamepadDevice device{keys};
    std::unique_ptr<engine::VirtualPad> pad;
};

TEST_F(VirtualPadTest, ButtonsAndAxesArriveAsThePadsKeysAndSteering) {
    struct Row {
        const char* button;
        KeyCode key;
    };
    for (Row r : {Row{"a", KeyCode::PadA}, Row{"B", KeyCode::PadB}, Row{"start", KeyCode::PadStart},
                  Row{"back", KeyCode::PadBack}, Row{"select", KeyCode::PadBack}, Row{"dpup", KeyCode::PadUp},
                  Row{"leftshoulder", KeyCode::PadLeftShoulder}}) {
        SCOPED_TRACE(r.button);
        Button(r.button, true);
        EXPECT_TRUE(Input::GetKey(r.key));
        rt.Frame(0.016f);
        Button(r.button, false);
        EXPECT_FALSE(Input::GetKey(r.key));
        rt.Frame(0.016f);
    }
    EXPECT_EQ(Input::lastDevice(), engine::InputDevice::Pad);

    Axis("righttrigger", 0.2f);
    EXPECT_FALSE(Input::GetKey(KeyCode::PadRightTrigger)) << "short of the trigger's threshold";
    Axis("righttrigger", 1.0f);
    EXPECT_TRUE(Input::GetKey(KeyCode::PadRightTrigger));
    rt.Frame(0.016f);  // each change its own frame: a press and release inside one is a tap
    Axis("righttrigger", 0.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::PadRightTrigger)) << "a trigger at rest is let go";

    Axis("leftx", -0.4f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), engine::GamepadDevice::Shape(static_cast<Sint16>(-0.4f * 32767)), 1e-3f);
    EXPECT_LT(Input::GetAxisSource("Horizontal", "gamepad"), -0.25f);
    Axis("leftx", 0.9f);
    EXPECT_TRUE(Input::GetKey(KeyCode::PadStickRight)) << "leaning past half way";
    Button("dpleft", true);
    EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f) << "the d-pad steers over the stick";
}

TEST_F(VirtualPadTest, TheGamesRumbleReachesThePadsMotorsAndStopsByItself) {
    EXPECT_FALSE(engine::Gamepads::hasMotionSensor()) << "SDL's virtual pads have no sensor";
    EXPECT_EQ(engine::Gamepads::Rumble(0.0f, 0.0f, 0.3f), 0) << "nothing to ask for";
    EXPECT_EQ(engine::Gamepads::Rumble(0.75f, 2.0f, 0.05f), 1);
    EXPECT_EQ(pad->rumble().count, 1);
    EXPECT_NEAR(pad->rumble().low, 0.75f, 1e-3f);
    EXPECT_NEAR(pad->rumble().high, 1.0f, 1e-3f) << "strengths are limited to 1";
    EXPECT_TRUE(pad->rumble().running);
    SDL_Delay(80);
    Pump();  // SDL's joystick update ends a rumble whose time is up
    EXPECT_FALSE(pad->rumble().running);
}

TEST_F(VirtualPadTest, UnpluggingThePadLetsGoOfWhatItHeld) {
    Button("a", true);
    Axis("leftx", -1.0f);
    ASSERT_TRUE(Input::GetKey(KeyCode::PadA));
    rt.Frame(0.016f);
    pad.reset();
    Pump();
    EXPECT_EQ(device.connected(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::PadA));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(engine::Gamepads::Rumble(1.0f, 1.0f, 0.2f), 0) << "no pad left to rumble";
}

TEST_F(VirtualPadTest, UnknownNamesAndValuesOutOfRangeAreRefused) {
    std::string error;
    EXPECT_FALSE(pad->SetButton("turbo", true, &error));
    EXPECT_NE(error.find("turbo"), std::string::npos) << error;
    EXPECT_FALSE(pad->SetAxis("leftz", 0.0f, &error));
    EXPECT_FALSE(pad->SetAxis("leftx", 1.5f, &error));
    EXPECT_FALSE(pad->SetAxis("lefttrigger", -0.5f, &error)) << "a trigger does not go below rest";
    EXPECT_FALSE(pad->SetAxis("lefty", std::nanf(""), &error));
}

}  // namespace
