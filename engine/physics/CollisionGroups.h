// Bullet filter groups for the kinds of things in the world. Each kind lists the kinds it meets;
// the lists are symmetric, so a pair either meets from both sides or not at all.
//   dynamic bodies meet everything; kinematic bodies meet dynamic bodies and triggers (a mover
//   passing through a static wall reports nothing, as in most engines); static solids meet
//   dynamic bodies and body triggers; static triggers meet bodies only.
#pragma once

#include <cstdint>

namespace engine::groups {

constexpr int kDynamic = 1 << 6;
constexpr int kKinematic = 1 << 7;
constexpr int kStatic = 1 << 8;
constexpr int kStaticTrigger = 1 << 9;
constexpr int kBodyTrigger = 1 << 10;

constexpr int kSolid = kDynamic | kKinematic | kStatic;
constexpr int kTriggers = kStaticTrigger | kBodyTrigger;

constexpr int MaskOf(int group) {
    switch (group) {
    case kDynamic: return kSolid | kTriggers;
    case kKinematic: return kDynamic | kTriggers;
    case kStatic: return kDynamic | kBodyTrigger;
    case kStaticTrigger: return kDynamic | kKinematic;
    case kBodyTrigger: return kDynamic | kKinematic | kStatic;
    default: return 0;
    }
}

// What a Bullet collision object stands for: its user index holds one of these and its user
// pointer the matching component.
enum class Owner : int { None = 0, Collider = 1, Body = 2 };

}  // namespace engine::groups
