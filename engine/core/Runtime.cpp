#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace engine {

namespace {
// Written on the main thread; other threads may read it (they should rather keep the runtime
// they were given), so it is atomic.
std::atomic<Runtime*> g_current{nullptr};
// The current runtime's unscaled time, readable from any thread (the fake wall clock uses it).
std::atomic<double> g_publishedUnscaled{0.0};
constexpr double kTimeEpsilon = 1e-6;

// Hooks are game code: an error in one component must not take the frame down with it.
template <class Fn>
void Guarded(Component& c, const char* hook, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{} of a component on '{}' failed: {}", hook, c.gameObject().name, e.what());
    }
}
}  // namespace

Runtime::Runtime() : tweens_(std::make_unique<TweenManager>()), previous_(g_current) {
    g_current = this;
    g_publishedUnscaled.store(0.0);
    Input::Reset();
}

Runtime::~Runtime() {
    // Tear down without running game hooks: the run is over.
    g_current = this;
    routines_.Clear();
    tweens_->Clear();
    components_.clear();
    pendingStart_.clear();
    pendingDestroy_.clear();
    objects_.clear();
    systems_.clear();
    g_current = previous_;
}

Runtime& Runtime::Current() {
    Runtime* current = g_current.load();
    if (!current) throw std::logic_error("no engine Runtime exists: create one before using scene objects or Time");
    return *current;
}

bool Runtime::HasCurrent() { return g_current.load() != nullptr; }

double Runtime::PublishedUnscaledTime() { return g_publishedUnscaled.load(); }

// By index: a system hook may add another system.
template <class Fn>
void Runtime::ForEachSystem(Fn fn) {
    for (std::size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frame

template <class Fn>
void Runtime::ForEachRunning(Fn fn) {
    const std::size_t count = components_.size();  // components added now wait for their Start
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

void Runtime::Frame(float unscaledDt) {
    if (g_current.load() != this) g_current = this;
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;
    auto& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDt;
    t.deltaTime = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.unscaledTime += unscaledDt;
    t.time += t.deltaTime;
    g_publishedUnscaled.store(t.unscaledTime);

    ForEachSystem([](RuntimeSystem& s) { s.BeginFrame(); });
    mainThread_.Drain();
    RunPendingStarts();
    FixedSteps();

    ForEachRunning([](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    routines_.ResumeFrame(t.frameCount, t.time, t.unscaledTime);
    tweens_->Update(t.deltaTime, t.unscaledDeltaTime);
    ForEachRunning([](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    ForEachSystem([](RuntimeSystem& s) { s.Render(); });
    routines_.ResumeEndOfFrame();

    ProcessDestroys();
    ProcessSceneLoad();
    ForEachSystem([](RuntimeSystem& s) { s.EndFrame(); });
    Input::EndFrame();
}

void Runtime::FixedSteps() {
    auto& t = time_;
    while (t.fixedTime + t.fixedDeltaTime <= t.time + kTimeEpsilon) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachRunning([](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        ForEachSystem([&](RuntimeSystem& s) { s.FixedStep(t.fixedDeltaTime); });
        routines_.ResumeFixedUpdate();
        t.inFixedStep = false;
    }
}

void Runtime::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void Runtime::RunFor(double seconds, float dt) {
    const double end = time_.unscaledTime + seconds - kTimeEpsilon;
    while (time_.unscaledTime < end && !quitRequested_) Frame(dt);
}

void Runtime::RunPendingStarts() {
    // Start may create further components; they start in the same pass.
    for (std::size_t round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (c->started_ || c->IsDestroyPending()) continue;
            if (!c->isActiveAndEnabled()) {
                pendingStart_.push_back(c);  // starts once it is first active and enabled
                continue;
            }
            c->started_ = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
        if (pendingStart_.size() == batch.size()) break;  // only waiting components left
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] notices

void Runtime::SendApplicationPause(bool paused) {
    ForEachSystem([&](RuntimeSystem& s) { s.ApplicationPaused(paused); });
    ForEachRunning([&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void Runtime::SendApplicationFocus(bool hasFocus) {
    ForEachRunning([&](Component& c) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); }); });
}

void Runtime::SendApplicationQuit() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->IsDestroyPending() && c->gameObject().activeInHierarchy()) {
            Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] objects and destruction

GameObject& Runtime::Adopt(std::unique_ptr<GameObject> object) {
    objects_.push_back(std::move(object));
    return *objects_.back();
}

void Runtime::Register(Component& c) {
    components_.push_back(&c);
    pendingStart_.push_back(&c);
}

void Runtime::QueueDestroy(Object* target) {
    if (!target || target->IsDestroyPending() || !target->IsAlive()) return;
    target->MarkDestroyPending();
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // Children go with their parent; mark them so lookups skip them from now on.
        std::vector<Transform*> stack(go->transform().children().begin(), go->transform().children().end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().MarkDestroyPending();
            for (auto& c : t->gameObject().components_) c->MarkDestroyPending();
            stack.insert(stack.end(), t->children().begin(), t->children().end());
        }
        for (auto& c : go->components_) c->MarkDestroyPending();
    }
    pendingDestroy_.push_back(target);
}

void Runtime::ProcessDestroys() {
    // Everything freed so far, so an entry already freed with its parent (or its object) is
    // skipped without searching the object list for it.
    std::unordered_set<const Object*> gone;
    for (int guard = 0; guard < 8 && !pendingDestroy_.empty(); ++guard) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroy_);
        for (Object* o : batch) {
            if (gone.count(o)) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go, gone);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                gone.insert(c);
                DestroyComponentNow(*c);
            }
        }
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    routines_.StopAll(c, true);
    tweens_->KillOwnedBy(c);
    std::replace(components_.begin(), components_.end(), &c, static_cast<Component*>(nullptr));
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), &c), pendingStart_.end());
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);  // frees the component
}

void Runtime::DestroyNow(GameObject& root, std::unordered_set<const Object*>& gone) {
    // Collect the subtree, children after their parents.
    std::vector<GameObject*> order{&root};
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (Transform* child : order[i]->transform().children()) order.push_back(&child->gameObject());
    }
    for (GameObject* go : order) {
        for (auto& c : go->components_) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* go : order) {
        for (auto& c : go->components_) {
            if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            routines_.StopAll(*c, true);
            tweens_->KillOwnedBy(*c);
            std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
            pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c.get()), pendingStart_.end());
        }
    }
    root.transform().DetachFromParent();
    std::unordered_set<GameObject*> doomed(order.begin(), order.end());
    for (GameObject* go : order) {
        go->transform_.parent_ = nullptr;
        go->transform_.children_.clear();
        gone.insert(go);
        for (auto& c : go->components_) gone.insert(c.get());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [&](const auto& p) { return doomed.count(p.get()) != 0; }),
                   objects_.end());
}

std::vector<GameObject*> Runtime::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->transform().parent() && !o->IsDestroyPending()) roots.push_back(o.get());
    }
    return roots;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] scenes and templates

void Runtime::RegisterScene(const std::string& name, SceneBuilder build) { scenes_[name] = std::move(build); }

std::vector<std::string> Runtime::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [n, _] : scenes_) names.push_back(n);
    return names;
}

void Runtime::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw ResourceError("no scene named '" + name + "' is registered");
    pendingScene_ = name;
}

void Runtime::ProcessSceneLoad() {
    if (pendingScene_.empty()) return;
    std::string name;
    name.swap(pendingScene_);
    LoadSceneImmediate(name);
}

void Runtime::UnloadCurrentScene() {
    for (GameObject* root : RootObjects()) {
        if (!root->dontDestroyOnLoad_) QueueDestroy(root);
    }
    ProcessDestroys();
    ForEachSystem([](RuntimeSystem& s) { s.SceneUnloaded(); });
}

void Runtime::LoadSceneImmediate(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) throw ResourceError("no scene named '" + name + "' is registered");
    UnloadCurrentScene();
    activeScene_ = name;
    time_.sceneLoadTime = time_.time;
    Log::Info("scene '{}' loaded", name);
    it->second();
}

void Runtime::RegisterTemplate(const std::string& path, TemplateBuilder build) { templates_[path] = std::move(build); }

GameObject* Runtime::Instantiate(const std::string& path, Transform* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) throw ResourceError("no template at resource path '" + path + "'");
    return it->second(parent);
}

}  // namespace engine
