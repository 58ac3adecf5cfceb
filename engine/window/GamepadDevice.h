// GamepadDevice: game controllers through SDL_GameController. The left stick (and the d-pad)
// steer on the axis "Horizontal" (source "gamepad"); every button is a key of its own (PadA,
// PadB, PadStart, PadBack, the shoulders, the d-pad), the triggers hold PadLeftTrigger and
// PadRightTrigger once pulled past a threshold, and the stick leaning past half way holds
// PadStick* (for moving through menus); what they do is the game's bindings. A controller
// with a motion sensor reports the direction of gravity in its frame as engine::Input's
// acceleration, in g, like a phone: held upright it reads (0, -1, 0), rolling it to the right
// makes x positive.
//
// It is also the backend of engine::Gamepads while it is open: the game's rumbles go to every
// open pad that has motors (SDL_GameControllerRumble), and it says whether one has a motion sensor.
//
// SDL hands out a device index when a controller is added and an instance id in every later
// event; controllers are kept by instance id so unplugging one never confuses another.
#pragma once

#include "engine/core/Gamepads.h"
#include "engine/window/KeySources.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <map>
#include <optional>

namespace engine {

class GamepadDevice : private Gamepads::Backend {
public:
    static constexpr float kDeadZone = 0.15f;
    static constexpr float kTriggerThreshold = 0.35f;

    explicit GamepadDevice(KeySources& keys) : keys_(keys) {}
    ~GamepadDevice() override;
    GamepadDevice(const GamepadDevice&) = delete;
    GamepadDevice& operator=(const GamepadDevice&) = delete;

    // Starts SDL's controller support; false (logged) when it is unavailable.
    bool Open();
    bool Handle(const SDL_Event& e);
    void ReleaseAll();
    int connected() const { return static_cast<int>(pads_.size()); }

    // Gamepads::Backend
    int Rumble(float low, float high, float seconds) override;
    bool HasMotionSensor() const override;

    // Stick value with the dead zone removed and the rest stretched back to -1..1.
    static float Shape(Sint16 raw);

private:
    static constexpr float kStickKeyLean = 0.5f;  // stick past this holds a PadStick* key

    struct Pad {
        SDL_GameController* controller = nullptr;  // null for pads known only from their events
        bool motion = false;                        // its accelerometer reports to Input
        float stick = 0.0f, stickY = 0.0f;
        bool dpadLeft = false, dpadRight = false;
        std::map<KeyCode, bool> held;  // the pad's buttons and triggers as keys
    };
    static std::optional<KeyCode> ButtonKey(Uint8 button);
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);
    void Apply();

    KeySources& keys_;
    std::map<SDL_JoystickID, Pad> pads_;
    bool opened_ = false;
};

}  // namespace engine
