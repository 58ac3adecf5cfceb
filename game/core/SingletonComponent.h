// Base for managers of which only the first instance counts: a later instance removes its own
// scene object at creation and leaves `ins` alone. Subclasses with creation work of their own
// call SingletonComponent<T>::Awake() first and stop if it returned false.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace starlap {

template <class T>
class SingletonComponent : public engine::Component {
public:
    static inline engine::Ref<T> ins;

    void Awake() override { RegisterSingleton(); }

protected:
    // True when this instance became (or already is) `ins`.
    bool RegisterSingleton() {
        T* self = static_cast<T*>(this);
        if (!ins || ins.Get() == self) {
            ins = self;
            return true;
        }
        engine::GameObject::Destroy(gameObject());
        return false;
    }
};

// A plain lazily created holder.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }
    static void ResetKey() { instance = std::make_unique<T>(); }
    static inline std::unique_ptr<T> instance;
};

}  // namespace starlap
