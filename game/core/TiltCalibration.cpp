/*
 * Holds one rotation for the whole process and turns acceleration readings by it. Calibrate builds
 * the rotation from the current reading and stores the reading itself; Reload rebuilds the
 * rotation from that stored reading under the same range check. While no zero is set, Apply hands
 * readings back unchanged.
 */
#include "game/core/TiltCalibration.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

#include <cmath>
#include <optional>
#include <string>

namespace starlap {

namespace {

// Upright, as a phone held in front of the player reads gravity.
constexpr glm::vec3 kUpright{0.0f, -1.0f, 0.0f};

struct Zero {
    bool set = false;
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
};

Zero& Current() {
    static Zero z;
    return z;
}

bool Usable(const glm::vec3& g) {
    const float len = glm::length(g);
    // A length of zero fails here too, so ZeroFor never normalises a zero vector.
    return std::isfinite(len) && len >= TiltCalibration::kLeastGravity && len <= TiltCalibration::kMostGravity;
}

// The rotation that takes the held attitude to upright (glm builds it from two unit vectors; a
// hold upside down turns about an axis at right angles).
Zero ZeroFor(const glm::vec3& g) { return {true, glm::quat(glm::normalize(g), kUpright)}; }

std::optional<glm::vec3> Read(const std::string& text) {
    const auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_array() || parsed->size() != 3) return std::nullopt;
    glm::vec3 g{0.0f};
    for (int i = 0; i < 3; ++i) {
        const auto& e = (*parsed)[static_cast<std::size_t>(i)];
        if (!e.is_number()) return std::nullopt;
        g[i] = e.get<float>();
    }
    // Stored text may hold three numbers and still be no usable gravity, such as [0, 0, 0], so it
    // passes the same check as a live reading.
    return Usable(g) ? std::optional<glm::vec3>(g) : std::nullopt;
}

}  // namespace

glm::vec3 TiltCalibration::Apply(const glm::vec3& acceleration) {
    const Zero& z = Current();
    // A rotation keeps the length: calibrated at (0, -0.6, -0.8), that same reading comes out as
    // (0, -1, 0).
    return z.set ? z.turn * acceleration : acceleration;
}

bool TiltCalibration::Calibrate(const glm::vec3& now) {
    if (!Usable(now)) return false;
    Current() = ZeroFor(now);
    engine::Json j = engine::Json::array({engine::json::FromFloat(now.x), engine::json::FromFloat(now.y), engine::json::FromFloat(now.z)});
    engine::Prefs::SetString(kPrefsKey, engine::json::Dump(j));
    engine::Log::Info("controls: tilt calibrated at ({:.3f}, {:.3f}, {:.3f}) g", now.x, now.y, now.z);
    return true;
}

bool TiltCalibration::calibrated() { return Current().set; }

void TiltCalibration::Reload() {
    // Clearing first means an absent or damaged stored zero leaves no earlier one in force.
    Reset();
    if (!engine::Prefs::HasKey(kPrefsKey)) return;
    const std::string stored = engine::Prefs::GetString(kPrefsKey);
    if (auto g = Read(stored)) {
        Current() = ZeroFor(*g);
    } else {
        engine::Log::Warning("controls: the stored tilt zero \"{}\" is not [x, y, z] near 1 g; tilt reads uncalibrated", stored);
    }
}

void TiltCalibration::Reset() { Current() = Zero{}; }

}  // namespace starlap
