// GameObject: a named, tagged node of the scene with a transform and components. Objects are
// created through GameObject::Create (or a template) and destroyed with Destroy, which takes
// effect at the end of the frame.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

class GameObject : public Object {
public:
    // Creates an object under `parent` (a root object when null). Objects built inactive get
    // their components' Awake only when first activated, which lets a builder fill in fields
    // before any hook runs.
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true);
    // Destroys an object (with its children) or a component at the end of the frame.
    static void Destroy(Object* target);
    static void Destroy(Object& target) { Destroy(&target); }
    // Keeps the object's root alive across scene loads.
    static void DontDestroyOnLoad(GameObject& object);
    // Finds a root-level path such as "UIManager/CanvasParent/UICVictory".
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date on every SetActive and SetParent, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool survivesSceneLoad() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Runtime;
    friend class Component;
    explicit GameObject(std::string n);

    Component& Attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy for this subtree after its own or its parent's state changed.
    void RefreshHierarchyActive();
    void OnHierarchyActiveChanged(bool wasActive);
    void Activate();    // runs Awake/OnEnable for this subtree (already active in hierarchy)
    void Deactivate();  // runs OnDisable and stops routines for this subtree

    Transform transform_;
    std::uint64_t order_ = 0;  // creation number: roots and the UI draw in this order
    std::size_t slot_ = 0;     // place in the runtime's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsAlive() && !c->IsDestroyPending()) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->IsAlive() && !c->IsDestroyPending()) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
