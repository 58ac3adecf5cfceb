// The window layer's devices fed with hand-made SDL events (no window, no real devices): the
// application notices from window events, touch without double counting, several fingers,
// HiDPI mouse coordinates, and keyboard and controller sharing the game's keys.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/window/SdlEventPump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::KeyCode;

// Writes the application callbacks down in the order they arrive, so a test can compare the whole
// sequence and notice extra or missing calls.
class NoticeLog : public engine::Component {
public:
    // Not owned. It must be set right after the component is added, because the callbacks use it
    // without a null check.
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool has) override { log->push_back(has ? "focus" : "blur"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

// The remaining fields, the window id included, stay zero. The pump under test is built without a
// window.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Only the scancode is filled in, so keys must be recognised by their physical position and not by
// `keysym.sym`, which stays zero.
SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// `which` tells a real mouse, the default 0 here, from SDL_TOUCH_MOUSEID, the id SDL gives to
// mouse events it makes from touches.
SDL_Event Mouse(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger positions are fractions of the window, not pixels: on the fixture's 1000x500 screen,
// (0.2, 0.3) is the pixel (200, 150).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `value` is SDL's raw range: -32768 to 32767 for sticks, 0 to 32767 for triggers. No controller
// is opened for `pad`; the id only keeps the pads apart.
SDL_Event Axis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Shares its name with the UI widget, which is why the tests spell that one `engine::Button`.
SDL_Event Button(SDL_JoystickID pad, Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

class DevicesTest : public ::testing::Test {
protected:
    DevicesTest() {
        engine::Screen::SetSize(1000, 500);
        GameObject* holder = engine::GameObject::Create("notices");
        holder->AddComponent<NoticeLog>().log = &notices;
        canvas = engine::GameObject::Create("canvas");
        canvas->AddComponent<engine::Canvas>();
        // One pixel per window point, with the same size as the screen set above, so mouse and
        // finger positions land on the widgets' pixel rectangles.
        pump.pointer().SetScale({1, 1}, {1000, 500});
    }
    ~DevicesTest() override {
        // Lets go of pointers a test left pressed. This runs in the destructor body, while the
        // runtime and its widgets still exist.
        engine::UiInput::CancelAll();
        engine::Screen::SetSize(1280, 720);
    }
    using GameObject = engine::GameObject;
    // A widget whose rectangle covers [x0, x1) x [y0, y1) in screen pixels.
    GameObject* Widget(const char* name, float x0, float y0, float x1, float y1) {
        GameObject* go = GameObject::Create(name, &canvas->transform());
        auto& r = engine::RectTransform::Of(*go);
        // Both anchors sit on the parent's top left corner, so `sizeDelta` is the widget's full
        // size rather than a difference from the parent's.
        r.anchorMin = r.anchorMax = {0, 1};
        r.pivot = {0, 1};
        // Screen y grows downwards but layout y grows upwards, hence the minus sign. A widget from
        // (100, 100) to (300, 200) gets position (100, -100) and size (200, 100).
        r.anchoredPosition = {x0, -y0};
        r.sizeDelta = {x1 - x0, y1 - y0};
        go->AddComponent<engine::Image>();
        return go;
    }
    // A pedal fills the bottom band of the screen, y from 300 to 500. `held` counts presses minus
    // releases, so a doubled press shows as 2 and a doubled release as -1. The listeners keep the
    // raw pointer, so the int must live as long as the pedal can receive events.
    engine::PointerHandler& Pedal(const char* name, float x0, float x1, int* held) {
        auto& p = Widget(name, x0, 300, x1, 500)->AddComponent<engine::PointerHandler>();
        p.onPointerDown.AddListener([held] { ++*held; });
        p.onPointerUp.AddListener([held] { --*held; });
        return p;
    }
    // Events go straight to the pump, in order and without SDL's queue. No frame runs between
    // them, so one call is input within a single frame; tests call `rt.Frame` where they need a
    // new one.
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) pump.Handle(e);
    }

    // Declared before the pump, which is constructed from it and must be destroyed first.
    engine::Runtime rt;
    std::vector<std::string> notices;
    GameObject* canvas = nullptr;
    engine::SdlEventPump pump{rt, nullptr};
};

TEST_F(DevicesTest, OnlyLeavingTheScreenIsTheBackgroundAFocusLossIsAFocusNotice) {
    using V = std::vector<std::string>;
    rt.Frame(0.016f);  // components start
    // The notice is sent twice but expected once: only a change of focus counts.
    Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(notices, (V{"blur"})) << "alt-tab: on screen, not in the background";
    Feed({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(notices, (V{"blur", "focus"}));
    notices.clear();
    // Focus and visibility are tracked apart, so losing both gives two notices, and each one comes
    // back on its own below.
    Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(notices, (V{"blur", "pause"}));
    Feed({Window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(notices, (V{"blur", "pause", "resume"})) << "restored: back on screen, focus still elsewhere";
    // The window is already on screen since it was restored, so being shown adds no second
    // "resume".
    Feed({Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_SHOWN)});
    EXPECT_EQ(notices, (V{"blur", "pause", "resume", "focus"}));
    notices.clear();
    Feed({Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)});
    EXPECT_EQ(notices, (V{"pause", "resume"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Closing the window and SDL_QUIT both ask to quit, but only the first is reported. The focus
    // loss and the minimising that follow would otherwise add "blur" and "pause".
    Feed({Window(SDL_WINDOWEVENT_CLOSE), quit, Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(notices, (V{"pause", "resume", "quit"})) << "one quit, nothing after it";
    EXPECT_TRUE(pump.quit());
}

TEST_F(DevicesTest, ATapCountsOnceThoughSdlAlsoSendsItAsAMouseClick) {
    int clicks = 0;
    Widget("button", 100, 100, 300, 200)->AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
    // The finger at (0.2, 0.3) and the mouse events at (200, 150) are the same point on the
    // button. Were the copies marked SDL_TOUCH_MOUSEID handled too, the count would be 2.
    Feed({Finger(SDL_FINGERDOWN, 7, 0.2f, 0.3f), Mouse(true, 200, 150, SDL_TOUCH_MOUSEID), Mouse(false, 200, 150, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 7, 0.2f, 0.3f)});
    EXPECT_EQ(clicks, 1);
    Feed({Mouse(true, 200, 150), Mouse(false, 200, 150)});
    EXPECT_EQ(clicks, 2) << "a real mouse still clicks";
}

TEST_F(DevicesTest, TwoFingersHoldTwoPedalsAtOnce) {
    // The setting is static, so the test sets the value it depends on instead of trusting what an
    // earlier one left.
    Input::SetMultiTouchEnabled(true);
    int gas = 0, brake = 0;
    Pedal("brake", 0, 200, &brake);
    Pedal("gas", 800, 1000, &gas);
    // Finger 1 lands at (900, 400) on the gas and finger 2 at (100, 400) on the brake.
    Feed({Finger(SDL_FINGERDOWN, 1, 0.9f, 0.8f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.8f)});
    EXPECT_EQ(gas, 1);
    EXPECT_EQ(brake, 1);
    Feed({Finger(SDL_FINGERUP, 2, 0.1f, 0.8f)});
    EXPECT_EQ(brake, 0);
    EXPECT_EQ(gas, 1) << "lifting one finger leaves the other pedal held";
    Feed({Finger(SDL_FINGERUP, 1, 0.9f, 0.8f)});
    EXPECT_EQ(gas, 0);
}

TEST_F(DevicesTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    int gas = 0, brake = 0;
    Pedal("brake", 0, 200, &brake);
    Pedal("gas", 800, 1000, &gas);
    Feed({Finger(SDL_FINGERDOWN, 1, 0.9f, 0.8f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.8f)});
    EXPECT_EQ(gas, 1);
    EXPECT_EQ(brake, 0);
    // The ignored finger lifts first. `gas` must end at exactly 0: if both lifts reached the pedal
    // it would read -1.
    Feed({Finger(SDL_FINGERUP, 2, 0.1f, 0.8f), Finger(SDL_FINGERUP, 1, 0.9f, 0.8f)});
    EXPECT_EQ(gas, 0);
}

TEST_F(DevicesTest, MousePointsAreScaledToPixelsOnHighDensityScreens) {
    int clicks = 0;
    Widget("button", 600, 300, 700, 400)->AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
    // With the scale left at 1, the click at (325, 175) would miss the button, which starts at
    // (600, 300).
    pump.pointer().SetScale({2, 2}, {1000, 500});
    Feed({Mouse(true, 325, 175), Mouse(false, 325, 175)});  // window points: (650, 350) in pixels
    EXPECT_EQ(clicks, 1);
}

TEST_F(DevicesTest, LosingFocusLetsGoOfHeldPedals) {
    int gas = 0;
    Pedal("gas", 800, 1000, &gas);
    Feed({Finger(SDL_FINGERDOWN, 1, 0.9f, 0.8f), Key(SDL_SCANCODE_W, true)});
    ASSERT_EQ(gas, 1);
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    // Neither a finger-up nor a key-up is sent: the focus loss alone must release everything,
    // since the real releases may go to another window.
    Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(gas, 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(pump.pointer().fingersDown(), 0);
}

struct SteerCase {
    const char* name;
    // Key events in the order they are fed, true for down and false for up. The axis is read once
    // after the last of them.
    std::vector<std::pair<SDL_Scancode, bool>> keys;
    float axis;
};

class KeyboardSteering : public DevicesTest, public ::testing::WithParamInterface<SteerCase> {};

// No frame runs between the keys and the reading, so the axis must jump to its full value at once,
// without smoothing.
TEST_P(KeyboardSteering, ArrowsAndLettersSteerOnTheHorizontalAxis) {
    for (auto [sc, down] : GetParam().keys) pump.Handle(Key(sc, down));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), GetParam().axis);
}

// The axis follows the keys still held, not the latest event: opposite keys cancel to 0, and
// releasing one of two left keys leaves it at -1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardSteering,
    ::testing::Values(SteerCase{"Left", {{SDL_SCANCODE_LEFT, true}}, -1.0f}, SteerCase{"D", {{SDL_SCANCODE_D, true}}, 1.0f},
                      SteerCase{"BothWays", {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_RIGHT, true}}, 0.0f},
                      SteerCase{"OneOfTwoLeftKeysReleased", {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_LEFT, false}}, -1.0f},
                      SteerCase{"Released", {{SDL_SCANCODE_D, true}, {SDL_SCANCODE_D, false}}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicesTest, KeysGoDownOnceAndEscapeIsTheBackKey) {
    Feed({Key(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The frame ends the "went down" state, so the repeat below would be noticed if it counted as
    // a new press.
    rt.Frame(0.016f);
    Feed({Key(SDL_SCANCODE_ESCAPE, true, true)});  // auto-repeat
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Feed({Key(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(DevicesTest, TriggersPressTheSameKeysAsTheKeyboardWithoutStealingThem) {
    // 8000 is about a quarter of the trigger's travel and 30000 about nine tenths, so the
    // threshold lies somewhere between them.
    Feed({Axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000)});
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "below the threshold";
    Feed({Axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)});
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    rt.Frame(0.016f);  // each step its own frame: a press and release inside one frame is a tap
    // W now has two holders, the trigger and the keyboard. Letting go of the trigger must not
    // release the key while the other still holds it.
    Feed({Key(SDL_SCANCODE_W, true), Axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)});
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "the keyboard still holds W";
    rt.Frame(0.016f);
    Feed({Key(SDL_SCANCODE_W, false)});
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    Feed({Axis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)});
    EXPECT_TRUE(Input::GetKey(KeyCode::S));
}

TEST_F(DevicesTest, PadButtonsHoldTheirKeysAndBackRestartsWithoutBeingTheBackKey) {
    struct Row {
        Uint8 button;
        KeyCode key;
    };
    // B is the pad's way back, through Escape, and A confirms, through Return. The button SDL
    // calls BACK is R instead, so it must leave Escape alone.
    for (Row r : {Row{SDL_CONTROLLER_BUTTON_B, KeyCode::Escape}, Row{SDL_CONTROLLER_BUTTON_A, KeyCode::Return},
                  Row{SDL_CONTROLLER_BUTTON_BACK, KeyCode::R}}) {
        SCOPED_TRACE(static_cast<int>(r.button));
        Feed({Button(4, r.button, true)});
        EXPECT_TRUE(Input::GetKey(r.key));
        for (KeyCode other : {KeyCode::Escape, KeyCode::Return, KeyCode::R}) {
            if (other != r.key) {
                EXPECT_FALSE(Input::GetKey(other)) << "only its own key";
            }
        }
        // Puts the press and the release in different frames, because a release within the same
        // frame would be treated as a tap. The frame after the release gives the next row a fresh
        // start.
        rt.Frame(0.016f);
        Feed({Button(4, r.button, false)});
        EXPECT_FALSE(Input::GetKey(r.key));
        rt.Frame(0.016f);
    }
    Feed({Key(SDL_SCANCODE_R, true)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R)) << "the keyboard's R is the same key";
    // Starts as a different key, so that finding R afterwards proves the lookup wrote it.
    KeyCode named = KeyCode::Escape;
    EXPECT_TRUE(Input::KeyFromName("R", named));
    EXPECT_EQ(named, KeyCode::R);
}

TEST_F(DevicesTest, TheStickSteersPastItsDeadZoneAndTheStrongestPadWins) {
    // 3000 is about 9 % of full travel, inside the dead zone, and must read as exactly 0.
    Feed({Axis(1, SDL_CONTROLLER_AXIS_LEFTX, 3000)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // Pad 2 moves last and the other way, so a result of 1 rules out both adding the pads and
    // letting the latest event win.
    Feed({Axis(1, SDL_CONTROLLER_AXIS_LEFTX, 32767), Axis(2, SDL_CONTROLLER_AXIS_LEFTX, -16000)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-4f);
    // Pad 2 sends nothing new here. Its earlier value must have been kept, to take over once pad 1
    // is centred.
    Feed({Axis(1, SDL_CONTROLLER_AXIS_LEFTX, 0)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), engine::GamepadDevice::Shape(-16000), 1e-4f);
    // The check above compares against the engine's own `Shape`; this one pins the direction and a
    // minimum strength independently of it.
    EXPECT_LT(Input::GetAxis("Horizontal"), -0.3f);
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // Pads are removed by the same id their axis events carry. Pad 2 is still deflected and never
    // reports a return to centre, so its removal has to clear the value.
    gone.cdevice.which = 2;
    Feed({gone});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "an unplugged pad stops steering";
}

TEST_F(DevicesTest, AMotionSensorTiltedRightReadsAsPositiveX) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    // Held upright and rolled to the right: the sensor's push against gravity leans to -x.
    const float g = SDL_STANDARD_GRAVITY;
    // A roll of 30 degrees: sin 30 is 0.5 and cos 30 is 0.866. SDL reports metres per second
    // squared, while the game reads multiples of gravity with the opposite sign, so -0.5 g becomes
    // 0.5 and 0.866 g becomes -0.866.
    e.csensor.data[0] = -0.5f * g;
    e.csensor.data[1] = 0.866f * g;
    e.csensor.data[2] = 0.0f;
    Feed({e});
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Input::acceleration().y, -0.866f, 1e-4f);
}

}  // namespace
