// Logical input as game code reads it: keys held or pressed this frame, named axes such as
// "Horizontal", and the device acceleration used for tilt steering. Devices (keyboard, gamepad,
// on-screen joystick, the test driver) feed it; each axis sums its named sources, limited to -1..1.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {

enum class KeyCode { Escape, W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, Tab, F3, F11, R, Count };

class Input {
public:
    // Held down this frame. A press and release that both came between two frames count as held
    // for the frame they came before, so a quick tap is never lost (its down and up edges are
    // seen too).
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static float GetAxis(std::string_view axis);
    static glm::vec3 acceleration();

    static void SetKey(KeyCode key, bool down);
    // Lets go of `key` without it counting as a tap: a key that was down when the window lost
    // the focus (its release happens elsewhere) is simply up from now on.
    static void LetGo(KeyCode key);
    static void SetAxisSource(std::string_view axis, std::string_view source, float value);
    static void SetAcceleration(const glm::vec3& value);
    static bool KeyFromName(std::string_view name, KeyCode& out);

    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);

    // Called by the runtime after every frame: clears the went-down / went-up edges.
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
