/*
 * Keeps one shared record of keys, axes and device state, which devices write and game code reads.
 * Key changes set the held state along with down and up edges; the edges last until EndFrame,
 * while held keys and axis values stay until they are fed again or Reset clears them.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct InputState {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up{};
    // Axis name, then source name, to that source's latest value. The transparent comparison lets
    // the outer map be searched by string_view without building a string.
    std::map<std::string, std::map<std::string, float>, std::less<>> axes;
    glm::vec3 acceleration{0.0f};
    bool multiTouch = false;
    InputDevice lastDevice = InputDevice::None;
};

InputState& S() {
    static InputState s;
    return s;
}

// KeyCode::Count is not a key: it would index one past the end of the arrays.
size_t Index(KeyCode k) { return static_cast<size_t>(k); }

}  // namespace

// The down edge counts too: after a press and release within one frame, held is already false but
// down is still set.
bool Input::GetKey(KeyCode key) { return S().held[Index(key)] || S().down[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[Index(key)]; }
void Input::UseKeyDown(KeyCode key) { S().down[Index(key)] = false; }

float Input::GetAxis(std::string_view axis) {
    auto it = S().axes.find(axis);
    if (it == S().axes.end()) return 0.0f;
    float sum = 0.0f;
    for (const auto& [_, v] : it->second) sum += v;
    // A source at 1 and another at 0.5 sum to 1.5 and read as 1, while 1 and -1 cancel to 0.
    return std::clamp(sum, -1.0f, 1.0f);
}

float Input::GetAxisSource(std::string_view axis, std::string_view source) {
    auto it = S().axes.find(axis);
    if (it == S().axes.end()) return 0.0f;
    auto v = it->second.find(std::string(source));
    return v == it->second.end() ? 0.0f : v->second;
}

glm::vec3 Input::acceleration() { return S().acceleration; }

InputDevice Input::lastDevice() { return S().lastDevice; }
void Input::NoteDevice(InputDevice device) { S().lastDevice = device; }

void Input::SetKey(KeyCode key, bool isDown) {
    auto& s = S();
    const size_t i = Index(key);
    // Only a change from up to down makes an edge, so repeated presses of a held key neither fire
    // again nor change the last device.
    if (isDown && !s.held[i]) {
        s.down[i] = true;
        s.lastDevice = IsPadKey(key) ? InputDevice::Pad : InputDevice::Keyboard;
    }
    if (!isDown && s.held[i]) s.up[i] = true;
    s.held[i] = isDown;
}

void Input::LetGo(KeyCode key) {
    auto& s = S();
    const size_t i = Index(key);
    if (s.held[i]) s.up[i] = true;
    s.held[i] = false;
    // Clearing the down edge is what sets this apart from SetKey: GetKey reads false at once, even
    // if the key went down this frame.
    s.down[i] = false;
}

void Input::SetAxisSource(std::string_view axis, std::string_view source, float value) {
    auto& sources = S().axes[std::string(axis)];
    // Replaces only this source's share, which then persists across frames, so a device has to
    // feed 0 when its control returns to rest.
    sources[std::string(source)] = value;
}

void Input::SetAcceleration(const glm::vec3& value) { S().acceleration = value; }

namespace {

// One name per key, in KeyCode order.
constexpr std::string_view kKeyNames[] = {
    "Escape", "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "Return", "Tab", "F3", "F11",
    "B", "C", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "T", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Backspace", "Comma", "Period", "Slash",
    "F1", "F2", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F12",
    "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadLeftShoulder", "PadRightShoulder", "PadLeftTrigger",
    "PadRightTrigger", "PadUp", "PadDown", "PadLeft", "PadRight", "PadStickUp", "PadStickDown", "PadStickLeft",
    "PadStickRight",
};
// This catches a missing or extra name but not a swapped pair; the order must be kept by hand, as
// both lookups use the position as the key's value.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(KeyCode::Count), "one name per key");

}  // namespace

// Matches the exact spelling, case included, and leaves `out` untouched when no name fits.
bool Input::KeyFromName(std::string_view name, KeyCode& out) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    return false;
}

std::string_view Input::KeyName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : std::string_view();
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool value) { S().multiTouch = value; }

void Input::EndFrame() {
    auto& s = S();
    s.down.fill(false);
    s.up.fill(false);
}

void Input::Reset() { S() = InputState{}; }

}  // namespace engine
