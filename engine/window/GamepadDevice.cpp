/*
 * Keeps a small state record per controller and merges the records into one steering axis and five
 * held keys. Handle updates a record from an SDL event, and Apply then recomputes the merged
 * result from the whole map, so no single event has to know what other pads hold. Removed and
 * ReleaseAll end in Apply too, which is how their keys get let go. Acceleration bypasses the
 * records and goes straight to Input.
 */
#include "engine/window/GamepadDevice.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

GamepadDevice::~GamepadDevice() {
    for (auto& [_, p] : pads_) {
        if (p.controller) SDL_GameControllerClose(p.controller);
    }
    // Runs after the handles are closed, since they belong to the subsystem, and only to balance a
    // successful Open.
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

bool GamepadDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning("Game controllers are unavailable: {}", SDL_GetError());
        return false;
    }
    opened_ = true;
    return true;
}

// Subtracting the dead zone before rescaling avoids a jump at its edge: raw 16384 is about 0.5,
// giving (0.5 - 0.15) / 0.85, about 0.41. The clamp matters for -32768, which would otherwise land
// just below -1.
float GamepadDevice::Shape(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float mag = std::abs(v);
    if (mag < kDeadZone) return 0.0f;
    return std::copysign((mag - kDeadZone) / (1.0f - kDeadZone), v);
}

void GamepadDevice::Added(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning("Controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    // A record may already exist without a handle, made by an earlier event; it is kept and given
    // this one. Opening an open controller again only raises SDL's reference count, so the close
    // drops the extra reference and leaves the first in use.
    if (pads_.count(id) && pads_[id].controller) {
        SDL_GameControllerClose(gc);  // already open (SDL reports pads present at start twice)
        return;
    }
    pads_[id].controller = gc;
    // SDL sends sensor events only once the sensor is enabled; 0 means success.
    const bool motion = SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
                        SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    const char* name = SDL_GameControllerName(gc);
    Log::Info("Controller connected: {}{}", name ? name : "unnamed", motion ? " (with motion sensor)" : "");
}

void GamepadDevice::Removed(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    Log::Info("Controller disconnected");
    Apply();
}

bool GamepadDevice::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Added(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Removed(e.cdevice.which); return true;
        case SDL_CONTROLLERAXISMOTION: {
            Pad& p = pads_[e.caxis.which];
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p.stick = Shape(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) p.rightTrigger = v > kTriggerThreshold;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) p.leftTrigger = v > kTriggerThreshold;
            Apply();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad& p = pads_[e.cbutton.which];
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: p.dpadLeft = down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: p.dpadRight = down; break;
                case SDL_CONTROLLER_BUTTON_B: p.back = down; break;
                case SDL_CONTROLLER_BUTTON_BACK: p.select = down; break;
                case SDL_CONTROLLER_BUTTON_A: p.confirm = down; break;
                // Unmapped buttons are still consumed, but change nothing worth merging.
                default: return true;
            }
            Apply();
            return true;
        }
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // The sensor measures the push against gravity; the game wants gravity's pull.
                const glm::vec3 a(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
                Input::SetAcceleration(-a / SDL_STANDARD_GRAVITY);
            }
            return true;
        default: return false;
    }
}

// The strongest stick wins; a key is held while any controller holds it.
void GamepadDevice::Apply() {
    float steer = 0.0f;
    bool w = false, s = false, back = false, confirm = false, select = false;
    for (const auto& [_, p] : pads_) {
        // The d-pad adds to the stick before the clamp: stick 0.5 with right held makes 1.5,
        // stored as 1. On equal strength the pad earlier in the map stays.
        const float pad = p.stick + (p.dpadRight ? 1.0f : 0.0f) - (p.dpadLeft ? 1.0f : 0.0f);
        if (std::abs(pad) > std::abs(steer)) steer = std::clamp(pad, -1.0f, 1.0f);
        w = w || p.rightTrigger;
        s = s || p.leftTrigger;
        back = back || p.back;
        confirm = confirm || p.confirm;
        select = select || p.select;
    }
    Input::SetAxisSource("Horizontal", "gamepad", steer);
    keys_.Set(KeyCode::W, KeySources::Gamepad, w);
    keys_.Set(KeyCode::S, KeySources::Gamepad, s);
    keys_.Set(KeyCode::Escape, KeySources::Gamepad, back);
    keys_.Set(KeyCode::Return, KeySources::Gamepad, confirm);
    keys_.Set(KeyCode::R, KeySources::Gamepad, select);
}

void GamepadDevice::ReleaseAll() {
    for (auto& [_, p] : pads_) {
        // Clears the state but keeps the handle, which must survive to be closed later.
        SDL_GameController* gc = p.controller;
        p = Pad{};
        p.controller = gc;
    }
    Apply();
}

}  // namespace engine
