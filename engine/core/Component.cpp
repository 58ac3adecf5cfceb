/*
 * Turns requests on a component into lifecycle hooks, timed routines and delayed calls, which the
 * current Runtime and its scheduler carry out. An inactive or dying object is turned away here
 * first, so nothing starts on it. A delayed call is a routine too, started under its operation's
 * name, and that name is how it is later cancelled or looked up.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && awoken_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // The flag is stored even when no hook may run yet; GameObject::Activate reads it later and
    // enables the component then.
    if (!awoken_ || !gameObject_->activeInHierarchy() || IsDestroyPending()) return;
    auto& rt = Runtime::Current();
    if (value && !enableCalled_) rt.EnableComponent(*this);
    else if (!value && enableCalled_) rt.DisableComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || IsDestroyPending()) {
        Log::Warning("routine not started: '{}' is inactive", gameObject_->name);
        return {};
    }
    return Runtime::Current().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) Runtime::Current().routines().Stop(handle);
}

void Component::StopAllCoroutines() { Runtime::Current().routines().StopAll(*this, false); }

void Component::RegisterInvokable(const std::string& name, std::function<void()> action) {
    invokables_[name] = std::move(action);
}

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame through the wait;
// registering the name again meanwhile leaves a pending call unchanged.
Routine InvokeAfter(float delay, std::function<void()> action) {
    co_await WaitForSeconds{delay};
    action();
}
}  // namespace

void Component::Invoke(const std::string& name, float delay) {
    auto it = invokables_.find(name);
    if (it == invokables_.end()) {
        Log::Error("Invoke: '{}' on '{}' is not a registered operation", name, gameObject_->name);
        return;
    }
    if (!gameObject_->activeInHierarchy() || IsDestroyPending()) return;
    Runtime::Current().routines().Start(*this, InvokeAfter(delay, it->second), name);
}

void Component::CancelInvoke(const std::string& name) { Runtime::Current().routines().StopInvokes(*this, name); }

bool Component::IsInvoking(const std::string& name) const {
    return Runtime::Current().routines().HasInvoke(*this, name);
}

}  // namespace engine
