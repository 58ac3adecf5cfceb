// Logical input as game code reads it: keys held or pressed this frame, named axes such as
// "Horizontal", and the device acceleration used for tilt steering. Devices (keyboard, gamepad,
// on-screen joystick, the test driver) feed it; each axis sums its named sources, limited to -1..1.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {

// Keyboard keys by their place on the keyboard (letters as on a US layout), then the buttons of a
// game pad (Pad*), which the pad device presses as keys so every action can be bound to either.
// The pad's stick also presses PadStick* once it leans past half way (menus move on them).
enum class KeyCode {
    Escape, W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, Tab, F3, F11,
    B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, Backspace, Comma, Period, Slash,
    F1, F2, F4, F5, F6, F7, F8, F9, F10, F12,
    PadA, PadB, PadX, PadY, PadStart, PadBack, PadLeftShoulder, PadRightShoulder, PadLeftTrigger, PadRightTrigger,
    PadUp, PadDown, PadLeft, PadRight, PadStickUp, PadStickDown, PadStickLeft, PadStickRight,
    Count
};

// What the player touched last: the on-screen controls of a level show for touch and hide for
// keys and pads (the game decides; this only remembers).
enum class InputDevice { None, Keyboard, Pad, Mouse, Touch };

class Input {
public:
    // Held down this frame. A press and release that both came between two frames count as held
    // for the frame they came before, so a quick tap is never lost (its down and up edges are
    // seen too).
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    // The press has done its work: GetKeyDown reads false for the rest of this frame, so a screen
    // that the press itself opened cannot take it for a press of its own. A key still held stays held.
    static void UseKeyDown(KeyCode key);
    static float GetAxis(std::string_view axis);
    // One source's share of an axis (0 when it never fed it): "gamepad" on "Horizontal" is the stick.
    static float GetAxisSource(std::string_view axis, std::string_view source);
    static glm::vec3 acceleration();

    static void SetKey(KeyCode key, bool down);
    // Lets go of `key` without it counting as a tap: a key that was down when the window lost
    // the focus (its release happens elsewhere) is simply up from now on.
    static void LetGo(KeyCode key);
    static void SetAxisSource(std::string_view axis, std::string_view source, float value);
    static void SetAcceleration(const glm::vec3& value);

    // The device of the player's latest press: a key going down notes the keyboard or the pad
    // (by the key's kind), a pointer press the mouse or a finger; a pad's stick leaning notes the
    // pad through NoteDevice.
    static InputDevice lastDevice();
    static void NoteDevice(InputDevice device);
    // The names the driver, the controls page and the stored bindings use: "W", "Up", "Space",
    // "PadA", "PadRightTrigger"... KeyName of a key that has none is empty.
    static bool KeyFromName(std::string_view name, KeyCode& out);
    static std::string_view KeyName(KeyCode key);
    static bool IsPadKey(KeyCode key) { return key >= KeyCode::PadA && key < KeyCode::Count; }

    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);

    // Called by the runtime after every frame: clears the went-down / went-up edges.
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
