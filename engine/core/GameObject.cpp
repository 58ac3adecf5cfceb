/*
 * Builds scene objects and carries active-state changes down the tree as component hooks. A change
 * in activeSelf_ matters only if it alters activeInHierarchy; then Activate or Deactivate walks
 * the components and after them the active children. Attach runs the same first hooks for a
 * component added to an object that is already active. Hooks may change the scene while these
 * walks run, so state is checked again between steps, and a std::exception from a hook is logged
 * without stopping the walk.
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
    GameObject& go = rt.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    go.activeSelf_ = active;
    if (parent) {
        // Linked directly, without hooks, as the new object has no components yet.
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
    }
    return &go;
}

void GameObject::Destroy(Object* target) {
    if (target) Runtime::Current().QueueDestroy(target);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    // The mark is kept on the root, and survivesSceneLoad reads it there, so an object moved under
    // another root follows that root's mark.
    object.transform_.root().gameObject().dontDestroyOnLoad_ = true;
}

bool GameObject::survivesSceneLoad() const {
    return const_cast<GameObject*>(this)->transform_.root().gameObject().dontDestroyOnLoad_;
}

// For "UIManager/CanvasParent/UICVictory" the root name is "UIManager" and the rest is searched
// below it. If that fails, later roots of the same name are tried too.
GameObject* GameObject::Find(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : Runtime::Current().RootObjects()) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform_.Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Must be read before the flag changes, or the before and after states could not be compared.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    OnHierarchyActiveChanged(wasActive);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    // Switching on a child under an inactive parent gives false before and after, so no hook runs;
    // the parent's own activation reaches the child later.
    if (wasActive == nowActive || IsDestroyPending()) return;
    if (nowActive) Activate();
    else Deactivate();
}

// Parents run their hooks before their children, in the children's sibling order.
void GameObject::Activate() {
    // Indexed because a hook may add components and reallocate the vector. Such an addition has
    // already been woken by Attach, and the flags keep this loop from repeating its hooks.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            try {
                c.Awake();
            } catch (const std::exception& e) {
                Log::Error("Awake of a component on '{}' failed: {}", name, e.what());
            }
        }
        // Awake may have switched off the component or the object, so both are checked afresh.
        if (c.enabled_ && !c.enableCalled_ && activeInHierarchy()) {
            c.enableCalled_ = true;
            try {
                c.OnEnable();
            } catch (const std::exception& e) {
                Log::Error("OnEnable of a component on '{}' failed: {}", name, e.what());
            }
        }
    }
    // A copy, since hooks in the children may change the child list.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* child : kids) {
        if (child->gameObject().activeSelf_ && activeInHierarchy()) child->gameObject().Activate();
    }
}

void GameObject::Deactivate() {
    auto& rt = Runtime::Current();
    for (auto& cp : components_) {
        Component& c = *cp;
        // Stops delayed calls as well as routines, before OnDisable runs.
        rt.routines().StopAll(c, true);
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            try {
                c.OnDisable();
            } catch (const std::exception& e) {
                Log::Error("OnDisable of a component on '{}' failed: {}", name, e.what());
            }
        }
    }
    std::vector<Transform*> kids = transform_.children();
    for (Transform* child : kids) {
        if (child->gameObject().activeSelf_) child->gameObject().Deactivate();
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    if (IsDestroyPending()) throw std::logic_error("AddComponent on '" + name + "', which is being destroyed");
    Component& ref = *c;
    // Set before Awake so that hooks can reach their object.
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    Runtime::Current().Register(ref);
    // On an inactive object the component stays unawoken until Activate reaches it.
    if (activeInHierarchy()) {
        ref.awoken_ = true;
        try {
            ref.Awake();
        } catch (const std::exception& e) {
            Log::Error("Awake of a component on '{}' failed: {}", name, e.what());
        }
        // Awake may also have queued this component for destruction, in which case OnEnable is
        // skipped.
        if (ref.enabled_ && activeInHierarchy() && !ref.IsDestroyPending()) {
            ref.enableCalled_ = true;
            try {
                ref.OnEnable();
            } catch (const std::exception& e) {
                Log::Error("OnEnable of a component on '{}' failed: {}", name, e.what());
            }
        }
    }
    return ref;
}

}  // namespace engine
