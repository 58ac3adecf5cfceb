#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct InputState {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up{};
    std::map<std::string, std::map<std::string, float>, std::less<>> axes;
    glm::vec3 acceleration{0.0f};
    bool multiTouch = false;
};

InputState& S() {
    static InputState s;
    return s;
}

size_t Index(KeyCode k) { return static_cast<size_t>(k); }

}  // namespace

bool Input::GetKey(KeyCode key) { return S().held[Index(key)] || S().down[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[Index(key)]; }

float Input::GetAxis(std::string_view axis) {
    auto it = S().axes.find(axis);
    if (it == S().axes.end()) return 0.0f;
    float sum = 0.0f;
    for (const auto& [_, v] : it->second) sum += v;
    return std::clamp(sum, -1.0f, 1.0f);
}

glm::vec3 Input::acceleration() { return S().acceleration; }

void Input::SetKey(KeyCode key, bool isDown) {
    auto& s = S();
    const size_t i = Index(key);
    if (isDown && !s.held[i]) s.down[i] = true;
    if (!isDown && s.held[i]) s.up[i] = true;
    s.held[i] = isDown;
}

void Input::LetGo(KeyCode key) {
    auto& s = S();
    const size_t i = Index(key);
    if (s.held[i]) s.up[i] = true;
    s.held[i] = false;
    s.down[i] = false;
}

void Input::SetAxisSource(std::string_view axis, std::string_view source, float value) {
    auto& sources = S().axes[std::string(axis)];
    sources[std::string(source)] = value;
}

void Input::SetAcceleration(const glm::vec3& value) { S().acceleration = value; }

bool Input::KeyFromName(std::string_view name, KeyCode& out) {
    static const std::map<std::string, KeyCode, std::less<>> names = {
        {"Escape", KeyCode::Escape}, {"W", KeyCode::W},          {"A", KeyCode::A},
        {"S", KeyCode::S},           {"D", KeyCode::D},          {"Up", KeyCode::UpArrow},
        {"Down", KeyCode::DownArrow}, {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow},
        {"Space", KeyCode::Space},   {"Return", KeyCode::Return}, {"Tab", KeyCode::Tab},
        {"F3", KeyCode::F3},
        {"F11", KeyCode::F11},       {"R", KeyCode::R},
    };
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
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
