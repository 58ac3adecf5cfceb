// VirtualPad: a game pad made by SDL's own virtual joystick driver (SDL_JoystickAttachVirtualEx),
// for tests and the test driver. Its buttons and axes are set as a pad's hardware sets them, so
// they reach the game through SDL's controller events exactly as a real pad's do (opened by
// GamepadDevice, mapped by SDL, dead zones and thresholds and all). It has motors: the rumbles SDL
// hands it are counted. SDL 2.26's virtual pads have no motion sensor.
//
// SDL's game controller subsystem must be up (GamepadDevice::Open) before one is attached; the pad
// is unplugged when it is destroyed. Attaching one lets pads be heard without the keyboard focus
// for the rest of the process (SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS): an offscreen window
// never has the focus, and SDL would drop every pad event.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class VirtualPad {
public:
    // What the pad's motors were asked: how many rumbles, the strengths 0..1 of the last one, and
    // whether they run now (SDL stops them itself when the rumble's time is up).
    struct RumbleSeen {
        int count = 0;
        float low = 0.0f, high = 0.0f;
        bool running = false;
    };

    // Null, with the reason in `error`, when SDL cannot make one.
    static std::unique_ptr<VirtualPad> Attach(std::string* error);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Buttons by SDL's controller names, any case: a, b, x, y, back (or select), guide, start,
    // leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright.
    bool SetButton(std::string_view name, bool down, std::string* error);
    // Axes: leftx, lefty, rightx, righty from -1 to 1 (y down is positive, as SDL has it);
    // lefttrigger, righttrigger from 0 (at rest) to 1.
    bool SetAxis(std::string_view name, float value, std::string* error);

    const RumbleSeen& rumble() const { return rumble_; }
    SDL_JoystickID instanceId() const { return id_; }

private:
    VirtualPad() = default;
    static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high);

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
    RumbleSeen rumble_;
};

}  // namespace engine
