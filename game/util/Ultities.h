// Ultities: small static helpers — a linear remap, the closed-form throw under gravity and a
// steady horizontal wind (2-D: x across, y up), a case-blind enum parser and a shuffle.
//
// The throw helpers scale a throw's speed (keeping its direction) so that its path passes through
// a target. They do not guard the impossible cases: a target that cannot be reached along that
// direction gives a flight time that is not a number, and a target on the straight line of the
// throw gives time 0 and a ratio that is not finite. Callers that aim at arbitrary points test
// the results with std::isfinite.
#pragma once

#include "game/util/EnumNames.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace starlap {

class Ultities {
public:
    // Maps `value` from [floor, ceiling] onto [min, max], without clamping; 0 when the source
    // range is empty (ceiling equals floor).
    static float GetValue(float value, float floor, float ceiling, float min, float max);

    // Where a throw from `throwPoint` with velocity `force` is after `t` seconds.
    static glm::vec2 CalculateLinePoint(glm::vec2 throwPoint, glm::vec2 force, float wind, float t);
    // The flight time to `targetPoint` once the throw's speed is scaled to pass through it.
    static float TimeToTarget(glm::vec2 throwPoint, glm::vec2 force, glm::vec2 targetPoint, float wind);
    // The factor the throw's speed is scaled by to pass through `targetPoint`.
    static float CaculateRatioVelocity(glm::vec2 throwPoint, glm::vec2 force, glm::vec2 targetPoint, float wind);

    // The member of E whose name matches `value` in any letter case; E needs EnumNames<E>.
    // Throws std::invalid_argument naming the text and the type for anything else.
    template <class E>
    static E ParseEnum(std::string_view value);

    // A new list with the same items in a random order; `list` is left as it was.
    template <class T>
    static std::vector<T> SortOrder(const std::vector<T>& list);

private:
    static constexpr float gravity = 10.0f;
    static float FlightTime(glm::vec2 throwPoint, glm::vec2 force, glm::vec2 targetPoint, float wind);
    static std::mt19937_64& Random();
};

template <class E>
E Ultities::ParseEnum(std::string_view value) {
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    for (const auto& [name, member] : EnumNames<E>::members) {
        if (name.size() == value.size() && std::equal(name.begin(), name.end(), value.begin(),
                                                      [&](char a, char b) { return lower(a) == lower(b); })) {
            return member;
        }
    }
    throw std::invalid_argument("'" + std::string(value) + "' is not a member of " + std::string(EnumNames<E>::type));
}

template <class T>
std::vector<T> Ultities::SortOrder(const std::vector<T>& list) {
    // Each item gets a fresh 128-bit random key; ordering by the keys shuffles uniformly (two
    // equal keys are as good as impossible).
    struct Keyed {
        std::uint64_t hi, lo;
        std::size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) keys.push_back({Random()(), Random()(), i});
    std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) { return std::tie(a.hi, a.lo) < std::tie(b.hi, b.lo); });
    std::vector<T> out;
    out.reserve(list.size());
    for (const Keyed& k : keys) out.push_back(list[k.index]);
    return out;
}

}  // namespace starlap
