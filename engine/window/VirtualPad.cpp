/*
 * Plugs a software game pad into SDL and plays the part of its hardware. Attach describes the pad,
 * attaches it, then opens it; SetButton and SetAxis translate names and values into raw joystick
 * state, and SDL's own update turns that state into events. Rumble travels the opposite way, from
 * SDL through OnRumble into rumble_. The destructor closes the joystick and then detaches the
 * device.
 */
#include "engine/window/VirtualPad.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// SDL_GameControllerGetButtonFromString knows "back"; a pad's box may print Select on it.
SDL_GameControllerButton ButtonFromName(std::string_view name) {
    // A string_view need not end in a null character, which SDL's C functions rely on, so the name
    // is copied.
    std::string n(name);
    if (SDL_strcasecmp(n.c_str(), "select") == 0) return SDL_CONTROLLER_BUTTON_BACK;
    return SDL_GameControllerGetButtonFromString(n.c_str());
}

bool IsTrigger(SDL_GameControllerAxis a) {
    return a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

}  // namespace

std::unique_ptr<VirtualPad> VirtualPad::Attach(std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<VirtualPad> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return fail("SDL's game controller support is not running");
    // SDL drops pad events while a window lacks the keyboard focus, as the offscreen one always does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::unique_ptr<VirtualPad> pad(new VirtualPad());
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Every controller axis and button, in SDL's own order: SDL maps such a pad one to one.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Starlap virtual pad";
    // SDL keeps this raw pointer and hands it to OnRumble, so the object must stay at one address
    // while attached. Moving the unique_ptr does not move the object.
    desc.userdata = pad.get();
    desc.Rumble = &VirtualPad::OnRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return fail(std::string("SDL could not attach a virtual pad: ") + SDL_GetError());
    pad->id_ = SDL_JoystickGetDeviceInstanceID(index);
    pad->joystick_ = SDL_JoystickOpen(index);
    if (!pad->joystick_) {
        // The reason is copied before the detach, which could replace SDL's error text. The pad's
        // destructor then finds no device with its id and has nothing left to detach.
        const std::string why = std::string("SDL could not open its virtual pad: ") + SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        return fail(why);
    }
    return pad;
}

VirtualPad::~VirtualPad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    // Device indexes shift as pads come and go: find this one's by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id_ && SDL_JoystickIsVirtual(i)) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

// A request with both motors at 0 is a stop: it clears running but leaves count and the last
// strengths readable. Otherwise the 16-bit strengths are scaled to 0..1, so 65535 becomes 1.0.
// Returning 0 tells SDL the rumble worked.
int SDLCALL VirtualPad::OnRumble(void* self, Uint16 low, Uint16 high) {
    auto& seen = static_cast<VirtualPad*>(self)->rumble_;
    seen.running = low != 0 || high != 0;
    if (seen.running) {
        ++seen.count;
        seen.low = static_cast<float>(low) / 65535.0f;
        seen.high = static_cast<float>(high) / 65535.0f;
    }
    return 0;
}

bool VirtualPad::SetButton(std::string_view name, bool down, std::string* error) {
    const SDL_GameControllerButton b = ButtonFromName(name);
    if (b == SDL_CONTROLLER_BUTTON_INVALID) {
        if (error) {
            *error = "unknown pad button \"" + std::string(name) +
                     "\" (a, b, x, y, back or select, guide, start, leftstick, rightstick, leftshoulder, rightshoulder, "
                     "dpup, dpdown, dpleft, dpright)";
        }
        return false;
    }
    // The controller button value doubles as the joystick button index because Attach declares the
    // buttons in SDL's order. SDL samples the state on its next joystick update, so a press and
    // release set before that update go unnoticed.
    if (SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED) != 0) {
        if (error) *error = std::string("SDL refused the button: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool VirtualPad::SetAxis(std::string_view name, float value, std::string* error) {
    const std::string n(name);
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(n.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID) {
        if (error) *error = "unknown pad axis \"" + n + "\" (leftx, lefty, rightx, righty, lefttrigger, righttrigger)";
        return false;
    }
    const bool trigger = IsTrigger(a);
    const float lo = trigger ? 0.0f : -1.0f;
    // NaN passes both range comparisons, so the finite check is what stops it from reaching
    // lround.
    if (!std::isfinite(value) || value < lo || value > 1.0f) {
        if (error) *error = "\"" + n + "\" takes a value from " + (trigger ? "0" : "-1") + " to 1";
        return false;
    }
    // A trigger's whole travel is the axis's whole range: at rest it reads the lowest value.
    const float raw = trigger ? -32768.0f + value * 65535.0f : value * 32767.0f;
    // A trigger at 0 gives -32768, at 0.5 gives -0.5 rounded to -1, and at 1 gives 32767. A stick
    // runs from -32767 to 32767, with 0 at exact centre.
    const auto v = static_cast<Sint16>(std::clamp(std::lround(raw), -32768L, 32767L));
    if (SDL_JoystickSetVirtualAxis(joystick_, a, v) != 0) {
        if (error) *error = std::string("SDL refused the axis: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
