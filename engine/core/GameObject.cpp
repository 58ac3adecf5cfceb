/*
 * Creates and finds scene objects, and turns changes of their active state into component hooks.
 * Each object caches whether it is active in the hierarchy. A change first refreshes that cache
 * down the whole subtree, and only then walks it again to run Awake and OnEnable, or to stop
 * routines and run OnDisable. Components added to an active object go through the same steps at
 * once; on an inactive one they wait for Activate.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Tween.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    auto& rt = Runtime::Current();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& go = *object;
    go.activeSelf_ = active;
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
    }
    // No hooks are due here, as the object has no components yet; only the cached state must match
    // the parent's.
    go.activeInHierarchy_ = active && (!parent || parent->gameObject().activeInHierarchy_);
    rt.Adopt(std::move(object));
    return &go;
}

void GameObject::Destroy(Object* target) {
    if (target) Runtime::Current().QueueDestroy(target);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    object.transform_.root().gameObject().dontDestroyOnLoad_ = true;
}

bool GameObject::survivesSceneLoad() const {
    return const_cast<GameObject*>(this)->transform_.root().gameObject().dontDestroyOnLoad_;
}

// Splits at the first slash: "A/B/C" looks for a root named "A", then asks its transform for
// "B/C". If that fails, the search goes on to the next root of the same name.
GameObject* GameObject::Find(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    const auto& roots = Runtime::Current().roots_;
    for (std::size_t i = 0; i < roots.slots().size(); ++i) {
        GameObject* root = roots.slots()[i].item;
        if (!root || root->IsDestroyPending() || root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform_.Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Reads the parent's cached state, so a parent must be refreshed before its children; the
// recursion keeps that order.
void GameObject::RefreshHierarchyActive() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = now;
    for (Transform* child : transform_.children()) child->gameObject().RefreshHierarchyActive();
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Taken before the refresh overwrites it. Under an inactive parent both states are false, so
    // no hook runs, and the object's own flag takes effect when the parent is activated.
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = value;
    RefreshHierarchyActive();
    OnHierarchyActiveChanged(wasActive);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
    const bool nowActive = activeInHierarchy_;
    if (wasActive == nowActive || IsDestroyPending()) return;
    if (nowActive) Activate();
    else Deactivate();
}

// Parents run their hooks before their children, in the children's sibling order. A hook may
// change what is active; the cached state follows at once, so each step asks it afresh.
void GameObject::Activate() {
    auto& rt = Runtime::Current();
    // Loops by index because a hook may add components, and growing the vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_) {
            // Set before the call, so that Awake runs once even if it throws or leads back here.
            c.awoken_ = true;
            try {
                c.Awake();
            } catch (const std::exception& e) {
                Log::Error("Awake of a component on '{}' failed: {}", name, e.what());
            }
        }
        // Awake may have disabled the component, already enabled it through SetEnabled,
        // deactivated the object or queued a destroy, so each is tested after it.
        if (c.enabled_ && !c.enableCalled_ && activeInHierarchy_ && !c.IsDestroyPending()) rt.EnableComponent(c);
    }
    for (std::size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        if (child.activeSelf_ && activeInHierarchy_) child.Activate();
    }
}

void GameObject::Deactivate() {
    auto& rt = Runtime::Current();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Passing true stops delayed calls as well as routines, unlike StopAllCoroutines, and does
        // so before OnDisable runs.
        rt.routines().StopAll(c, true);
        if (c.enableCalled_) rt.DisableComponent(c);
    }
    for (std::size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        if (child.activeSelf_) child.Deactivate();
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    if (IsDestroyPending()) throw std::logic_error("AddComponent on '" + name + "', which is being destroyed");
    Component& ref = *c;
    // The owner must be set before registration and Awake, since the component reaches its object
    // and transform through this pointer.
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    auto& rt = Runtime::Current();
    rt.Register(ref);
    if (activeInHierarchy_) {
        ref.awoken_ = true;
        try {
            ref.Awake();
        } catch (const std::exception& e) {
            Log::Error("Awake of a component on '{}' failed: {}", name, e.what());
        }
        if (ref.enabled_ && !ref.enableCalled_ && activeInHierarchy_ && !ref.IsDestroyPending()) rt.EnableComponent(ref);
    }
    return ref;
}

}  // namespace engine
