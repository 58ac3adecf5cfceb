// Ref<T>: a weak reference to a scene object or component. It reads as absent (false, nullptr)
// once its target is destroyed, so "the manager exists" is `if (Manager::ins)`. Dereferencing an
// absent Ref throws MissingReferenceError rather than touching freed memory.
#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            life_ = static_cast<const Object*>(target)->LifeToken();
        } else {
            life_.reset();
        }
    }

    T* Get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) {
            throw MissingReferenceError(std::string("reference to a destroyed or unset ") + typeid(T).name());
        }
        return *p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
