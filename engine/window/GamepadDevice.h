// GamepadDevice: game controllers through SDL_GameController. The left stick (and the d-pad)
// steer on the axis "Horizontal" (source "gamepad"), the right trigger holds W and the left
// trigger S once pulled past a threshold, B is the back key, A is Return, and the Back (select)
// button holds R, the level's restart. A controller
// with a motion sensor reports the direction of gravity in its frame as engine::Input's
// acceleration, in g, like a phone: held upright it reads (0, -1, 0), rolling it to the right
// makes x positive.
//
// SDL hands out a device index when a controller is added and an instance id in every later
// event; controllers are kept by instance id so unplugging one never confuses another.
#pragma once

#include "engine/window/KeySources.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <map>

namespace engine {

class GamepadDevice {
public:
    static constexpr float kDeadZone = 0.15f;
    static constexpr float kTriggerThreshold = 0.35f;

    explicit GamepadDevice(KeySources& keys) : keys_(keys) {}
    ~GamepadDevice();
    GamepadDevice(const GamepadDevice&) = delete;
    GamepadDevice& operator=(const GamepadDevice&) = delete;

    // Starts SDL's controller support; false (logged) when it is unavailable.
    bool Open();
    bool Handle(const SDL_Event& e);
    void ReleaseAll();
    int connected() const { return static_cast<int>(pads_.size()); }

    // Stick value with the dead zone removed and the rest stretched back to -1..1.
    static float Shape(Sint16 raw);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;  // null for pads known only from their events
        float stick = 0.0f;
        bool dpadLeft = false, dpadRight = false;
        bool rightTrigger = false, leftTrigger = false;
        bool back = false, confirm = false, select = false;
    };
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);
    void Apply();

    KeySources& keys_;
    std::map<SDL_JoystickID, Pad> pads_;
    bool opened_ = false;
};

}  // namespace engine
