#include "engine/window/GamepadDevice.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

GamepadDevice::~GamepadDevice() {
    if (Gamepads::backend() == this) Gamepads::SetBackend(nullptr);
    for (auto& [_, p] : pads_) {
        if (p.controller) SDL_GameControllerClose(p.controller);
    }
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

bool GamepadDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning("Game controllers are unavailable: {}", SDL_GetError());
        return false;
    }
    opened_ = true;
    Gamepads::SetBackend(this);
    return true;
}

int GamepadDevice::Rumble(float low, float high, float seconds) {
    const auto strength = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
    const auto ms = static_cast<Uint32>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
    int took = 0;
    for (auto& [_, p] : pads_) {
        // Pads without motors answer -1; that is no fault.
        if (p.controller && SDL_GameControllerRumble(p.controller, strength(low), strength(high), ms) == 0) ++took;
    }
    return took;
}

bool GamepadDevice::HasMotionSensor() const {
    return std::any_of(pads_.begin(), pads_.end(), [](const auto& kv) { return kv.second.motion; });
}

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
    if (pads_.count(id) && pads_[id].controller) {
        SDL_GameControllerClose(gc);  // already open (SDL reports pads present at start twice)
        return;
    }
    pads_[id].controller = gc;
    const bool motion = pads_[id].motion = SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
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
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p.stickY = Shape(e.caxis.value);  // down is positive
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) p.held[KeyCode::PadRightTrigger] = v > kTriggerThreshold;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) p.held[KeyCode::PadLeftTrigger] = v > kTriggerThreshold;
            p.held[KeyCode::PadStickLeft] = p.stick <= -kStickKeyLean;
            p.held[KeyCode::PadStickRight] = p.stick >= kStickKeyLean;
            p.held[KeyCode::PadStickUp] = p.stickY <= -kStickKeyLean;
            p.held[KeyCode::PadStickDown] = p.stickY >= kStickKeyLean;
            if (p.stick != 0.0f || p.stickY != 0.0f) Input::NoteDevice(InputDevice::Pad);
            Apply();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad& p = pads_[e.cbutton.which];
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) p.dpadLeft = down;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) p.dpadRight = down;
            if (auto key = ButtonKey(e.cbutton.button)) p.held[*key] = down;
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

std::optional<KeyCode> GamepadDevice::ButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PadBack;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
        default: return std::nullopt;
    }
}

// The strongest stick wins; a key is held while any controller holds it.
void GamepadDevice::Apply() {
    float steer = 0.0f;
    std::map<KeyCode, bool> held;
    for (const auto& [_, p] : pads_) {
        const float pad = p.stick + (p.dpadRight ? 1.0f : 0.0f) - (p.dpadLeft ? 1.0f : 0.0f);
        if (std::abs(pad) > std::abs(steer)) steer = std::clamp(pad, -1.0f, 1.0f);
        for (const auto& [key, down] : p.held) held[key] = held[key] || down;
    }
    Input::SetAxisSource("Horizontal", "gamepad", steer);
    for (int k = static_cast<int>(KeyCode::PadA); k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        auto it = held.find(key);
        keys_.Set(key, KeySources::Gamepad, it != held.end() && it->second);
    }
}

void GamepadDevice::ReleaseAll() {
    for (auto& [_, p] : pads_) {
        SDL_GameController* gc = p.controller;
        const bool motion = p.motion;
        p = Pad{};
        p.controller = gc;
        p.motion = motion;
    }
    Apply();
}

}  // namespace engine
