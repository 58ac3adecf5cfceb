// Component: behaviour attached to a scene object. The runtime calls the hooks below in the
// order documented in engine/core/README.md; a component overrides only what it needs.
// Timed routines and delayed calls started here belong to this component and stop, without
// running further, when it is destroyed or its object is deactivated.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;
class Collider;   // engine/physics
struct Collision; // engine/physics

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy: the state in which hooks run.
    bool isActiveAndEnabled() const;

    // --- lifecycle hooks -------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that a component has no such hook, and the runtime stops calling it
    // (a level's thousands of colliders, renderers and rectangles cost no frame time). An
    // override must therefore not call them.
    virtual void Update() { skips_ |= kSkipsUpdate; }
    virtual void LateUpdate() { skips_ |= kSkipsLateUpdate; }
    virtual void FixedUpdate() { skips_ |= kSkipsFixedUpdate; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // paused = true when the application goes to the background, false when it comes back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // hasFocus = false when the window loses the keyboard focus but stays on screen (alt-tab on a
    // desktop); true when it gets it back. Going to the background is OnApplicationPause.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    // --- timed routines --------------------------------------------------------------------
    // Runs the routine at once up to its first wait. Returns an empty handle if the object is
    // inactive (a routine cannot start there) or the routine finished without waiting.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    // Stops every routine of this component; delayed calls (Invoke) are not affected.
    void StopAllCoroutines();

    // --- delayed calls by name -------------------------------------------------------------
    // A subclass registers the operations it wants callable by name, then Invoke(name, delay)
    // calls it once after `delay` seconds of scaled time.
    void RegisterInvokable(const std::string& name, std::function<void()> action);
    void Invoke(const std::string& name, float delay);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Typed lookups on the same object, for convenience.
    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;

    static constexpr std::size_t kNotQueued = static_cast<std::size_t>(-1);
    static constexpr std::uint8_t kSkipsUpdate = 1, kSkipsLateUpdate = 2, kSkipsFixedUpdate = 4;

    GameObject* gameObject_ = nullptr;
    std::uint64_t order_ = 0;               // creation number: frame hooks run in this order
    std::size_t startSlot_ = kNotQueued;    // place in the runtime's pending-start list
    mutable RoutineScheduler::Entry* routines_ = nullptr;  // this component's live routines
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet balanced it
    std::uint8_t skips_ = 0;     // the frame hooks found not overridden (kSkips*)
    std::unordered_map<std::string, std::function<void()>> invokables_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
