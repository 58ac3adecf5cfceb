// Fast, allocation-free lookups of an object's live components by type. The UI walks every
// widget every frame and asks each object for several component types; GameObject's lookups
// build vectors and run a dynamic_cast per component per question, which showed up as most of
// the cost of a draw list. Here the answer "is this concrete class a T" is remembered per class.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <array>
#include <cstdint>
#include <typeinfo>

namespace engine {

// Main thread only, like the rest of the UI. The answer per concrete class sits in a small
// direct-mapped table: a hit is one compare, a miss (a class not seen yet, or two classes sharing
// a slot) asks dynamic_cast again, so the answer is always right.
template <class T>
T* AsComponent(Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool isA = false;
    };
    static std::array<Slot, 64> known;
    const std::type_info* type = &typeid(*c);
    Slot& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
    if (slot.type != type) {
        slot.isA = dynamic_cast<T*>(c) != nullptr;
        slot.type = type;
    }
    // Components derive without virtual bases, so a checked downcast is a static one.
    return slot.isA ? static_cast<T*>(c) : nullptr;
}

template <class T, class Fn>
void ForEachComponent(const GameObject& object, Fn fn) {
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || c->IsDestroyPending()) continue;
        if (T* t = AsComponent<T>(c.get())) fn(*t);
    }
}

// True if any live component of type T satisfies `pred`.
template <class T, class Pred>
bool AnyComponent(const GameObject& object, Pred pred) {
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || c->IsDestroyPending()) continue;
        if (T* t = AsComponent<T>(c.get()); t && pred(*t)) return true;
    }
    return false;
}

// The first live component of type T, like GameObject::GetComponent.
template <class T>
T* FindComponent(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || c->IsDestroyPending()) continue;
        if (T* t = AsComponent<T>(c.get())) return t;
    }
    return nullptr;
}

}  // namespace engine
