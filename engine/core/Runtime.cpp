/*
 * Drives a game run frame by frame and keeps the books on its objects. Adopt and Register hand out
 * rising order numbers, the keys under which the root, running and hook lists hold their entries.
 * Enabling a component for the first time queues its Start, and RunPendingStarts then enters it in
 * the lists that Frame walks. Destruction is deferred: QueueDestroy marks and queues,
 * ProcessDestroys runs the farewell hooks late in the frame, and the memory goes when the
 * outermost pass ends. Hooks may create, disable or destroy things during a walk, so the loops
 * around them go by index.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Written on the main thread; other threads may read it (they should rather keep the runtime
// they were given), so it is atomic.
std::atomic<Runtime*> g_current{nullptr};
// The current runtime's unscaled time, readable from any thread (the fake wall clock uses it).
std::atomic<double> g_publishedUnscaled{0.0};
// Slack for rounding in summed times. Fifty frames of 0.02f add up to about 0.99999998, so without
// it RunFor(1.0, 0.02f) would run a 51st frame.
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

// Runtimes nest like a stack: the one that was current is remembered here and made current again
// by the destructor, so they have to be destroyed in reverse order of creation.
Runtime::Runtime() : tweens_(std::make_unique<TweenManager>()), previous_(g_current) {
    g_current = this;
    g_publishedUnscaled.store(0.0);
    Input::Reset();
}

Runtime::~Runtime() {
    // Tear down without running game hooks: the run is over.
    g_current = this;
    // The lists of raw pointers are emptied before the objects they point to are freed.
    routines_.Clear();
    tweens_->Clear();
    pendingStart_.clear();
    pendingDestroy_.clear();
    running_.Clear();
    for (auto& list : hooked_) list.Clear();
    roots_.Clear();
    // Free in creation order, as the objects were listed before they kept their own slots.
    std::sort(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) { return a->order_ < b->order_; });
    objects_.clear();
    deadComponents_.clear();
    deadObjects_.clear();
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

// Walks the components that get frame hooks. Only those are listed (parked objects cost
// nothing here); components that join during the walk wait for the next one.
template <class Fn>
void Runtime::ForEachRunning(Fn fn) {
    // Guarded lets exceptions through that do not derive from std::exception; the destructor of
    // Hold unlocks the list even then.
    struct Hold {
        OrderedSlots<Component>& list;
        explicit Hold(OrderedSlots<Component>& l) : list(l) { list.Lock(); }
        ~Hold() { list.Unlock(); }
    } hold(running_);
    const std::size_t count = running_.slots().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = running_.slots()[i].item;
        if (!c || c->IsDestroyPending()) continue;
        fn(*c);
    }
}

namespace {
// UpdatingCount in the header reads hooked_[0] directly, so the Update list has to keep index 0.
constexpr std::size_t kUpdateList = 0, kLateUpdateList = 1, kFixedUpdateList = 2;
}  // namespace

template <class Fn>
void Runtime::ForEachHooked(std::size_t which, std::uint8_t skipBit, Fn hook) {
    OrderedSlots<Component>& list = hooked_[which];
    list.Lock();
    const std::size_t count = list.slots().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.slots()[i].item;
        if (!c || c->IsDestroyPending()) continue;
        hook(*c);
        // The skip bit is looked at after the call because the first call is what reveals that the
        // component has no hook of its own. The bit stays set, so StartRunning leaves the
        // component out of this list when it is enabled again.
        if (c->skips_ & skipBit) list.Remove(c->order_);
    }
    list.Unlock();
}

void Runtime::StartRunning(Component& c) {
    running_.Insert(c.order_, &c);
    if (!(c.skips_ & Component::kSkipsUpdate)) hooked_[kUpdateList].Insert(c.order_, &c);
    if (!(c.skips_ & Component::kSkipsLateUpdate)) hooked_[kLateUpdateList].Insert(c.order_, &c);
    if (!(c.skips_ & Component::kSkipsFixedUpdate)) hooked_[kFixedUpdateList].Insert(c.order_, &c);
}

void Runtime::StopRunning(Component& c) {
    running_.Remove(c.order_);
    for (auto& list : hooked_) list.Remove(c.order_);
}

void Runtime::Frame(float unscaledDt) {
    // Another runtime may have become current since the last frame; hooks that ask for Current()
    // must get the one that is running them.
    if (g_current.load() != this) g_current = this;
    // Written as a negated comparison so that NaN ends up as zero too, not just negative lengths.
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;
    auto& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDt;
    // The cap applies before the scale, and to scaled time alone. A frame of 1.0 s with the
    // default cap of 1/3 and a timeScale of 0.5 gives a deltaTime of about 0.167, while
    // unscaledTime still advances by 1.0.
    t.deltaTime = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.unscaledTime += unscaledDt;
    t.time += t.deltaTime;
    g_publishedUnscaled.store(t.unscaledTime);

    ForEachSystem([](RuntimeSystem& s) { s.BeginFrame(); });
    // Queued work runs before the starts, so a component it enables gets its Start in this same
    // frame, and the starts run before the fixed steps, so FixedUpdate does not come ahead of
    // Start.
    mainThread_.Drain();
    RunPendingStarts();
    FixedSteps();

    // A component first enabled from here on waits for the next frame's RunPendingStarts.
    ForEachHooked(kUpdateList, Component::kSkipsUpdate, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    routines_.ResumeFrame(t.frameCount, t.time, t.unscaledTime);
    tweens_->Update(t.deltaTime, t.unscaledDeltaTime);
    ForEachHooked(kLateUpdateList, Component::kSkipsLateUpdate,
                  [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    ForEachSystem([](RuntimeSystem& s) { s.Render(); });
    routines_.ResumeEndOfFrame();

    // Objects destroyed during the frame stay in memory up to this point, so the walks above can
    // test their pending mark without risking a freed pointer.
    ProcessDestroys();
    ProcessSceneLoad();
    ForEachSystem([](RuntimeSystem& s) { s.EndFrame(); });
    Input::EndFrame();
}

void Runtime::FixedSteps() {
    auto& t = time_;
    // Catches up with scaled time in whole steps and carries the remainder over. With a step of
    // 0.02 and time at 0.05, steps run for 0.02 and 0.04, and the last 0.01 waits for a later
    // frame. The cap in Frame bounds the work: at default settings a frame holds 16 or at most 17
    // steps. The loop relies on fixedDeltaTime being positive.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + kTimeEpsilon) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachHooked(kFixedUpdateList, Component::kSkipsFixedUpdate,
                      [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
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
    // Start may create further components; they start in the same pass, up to a depth of 16.
    std::size_t begin = 0;
    // Each round takes the entries that were queued when it began. If A in slot 0 enables B from
    // its Start, B lands in slot 1 and is started by the second round.
    for (int round = 0; round < 16 && begin < pendingStart_.size(); ++round) {
        const std::size_t end = pendingStart_.size();
        for (std::size_t i = begin; i < end; ++i) {
            Component* c = pendingStart_[i];
            if (!c) continue;
            // The slot is released before the hook runs, so a DropStart from inside Start finds
            // nothing to clear. Null slots met above are those DropStart has emptied.
            pendingStart_[i] = nullptr;
            c->startSlot_ = Component::kNotQueued;
            // Disabled again since it was queued: it queues anew when next enabled.
            if (c->started_ || c->IsDestroyPending() || !c->enableCalled_) continue;
            // Both steps come before the hook. If Start disables its own component, StopRunning
            // can take it out of the lists again, and if it is then re-enabled, started_ keeps it
            // from being queued for a second Start.
            c->started_ = true;
            StartRunning(*c);
            Guarded(*c, "Start", [&] { c->Start(); });
        }
        begin = end;
    }
    if (begin >= pendingStart_.size()) {
        pendingStart_.clear();
        return;
    }
    // Still starting after 16 rounds: the rest waits for the next frame.
    pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(begin));
    // The erase moved the remaining entries down, so their recorded slots must follow or DropStart
    // would null the wrong one: with begin at 20, the component in slot 23 is now in slot 3.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        if (pendingStart_[i]) pendingStart_[i]->startSlot_ = i;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] notices

void Runtime::SendApplicationPause(bool paused) {
    ForEachSystem([&](RuntimeSystem& s) { s.ApplicationPaused(paused); });
    // Walks running_ and not the hook lists, so components without any frame hook still hear the
    // notice.
    ForEachRunning([&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void Runtime::SendApplicationFocus(bool hasFocus) {
    ForEachRunning([&](Component& c) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); }); });
}

template <class Fn>
void Runtime::ForEachInHierarchy(GameObject& object, Fn& fn) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) fn(*object.components_[i]);
    for (std::size_t i = 0; i < object.transform_.children().size(); ++i) {
        ForEachInHierarchy(object.transform_.children()[i]->gameObject(), fn);
    }
}

void Runtime::SendApplicationQuit() {
    auto quit = [](Component& c) {
        // Goes through the object tree instead of running_, so that disabled components and those
        // still waiting for Start are told as well, provided they are awoken and their object is
        // active.
        if (c.awoken_ && !c.IsDestroyPending() && c.gameObject().activeInHierarchy()) {
            Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
        }
    };
    for (std::size_t i = 0; i < roots_.slots().size(); ++i) {
        if (GameObject* root = roots_.slots()[i].item) ForEachInHierarchy(*root, quit);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] objects and destruction

void Runtime::Adopt(std::unique_ptr<GameObject> object) {
    GameObject& go = *object;
    // Objects and components draw from one counter that only rises, so an order number is not
    // reused within a runtime.
    go.order_ = nextOrder_++;
    go.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (!go.transform_.parent()) roots_.Insert(go.order_, &go);
}

void Runtime::Register(Component& c) {
    c.order_ = nextOrder_++;
    ++componentCount_;
}

void Runtime::EnableComponent(Component& c) {
    // Records that OnEnable is owed an OnDisable; the destroy code reads it to keep the two
    // paired. It is set, and the component listed, before the hook, so a hook that disables the
    // component again undoes a complete state.
    c.enableCalled_ = true;
    if (c.started_) StartRunning(c);
    else QueueStart(c);
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Runtime::DisableComponent(Component& c) {
    c.enableCalled_ = false;
    StopRunning(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::QueueStart(Component& c) {
    // Disabling leaves the queue entry in place, so a component switched off and on before its
    // Start is still queued and must not be entered twice.
    if (c.started_ || c.startSlot_ != Component::kNotQueued) return;
    c.startSlot_ = pendingStart_.size();
    pendingStart_.push_back(&c);
}

void Runtime::DropStart(Component& c) {
    if (c.startSlot_ == Component::kNotQueued) return;
    // Nulled and not erased, because erasing would shift the slots other components have recorded
    // and upset a RunPendingStarts that is walking the queue.
    pendingStart_[c.startSlot_] = nullptr;
    c.startSlot_ = Component::kNotQueued;
}

void Runtime::NoteParentChanged(GameObject& object, const Transform* oldParent) {
    const bool wasRoot = oldParent == nullptr;
    const bool isRoot = object.transform_.parent() == nullptr;
    if (wasRoot && !isRoot) roots_.Remove(object.order_);
    if (!wasRoot && isRoot) roots_.Insert(object.order_, &object);
}

void Runtime::QueueDestroy(Object* target) {
    // The pending mark makes repeated requests harmless, and also drops a request for a child
    // whose parent is already going.
    if (!target || target->IsDestroyPending() || !target->IsAlive()) return;
    target->MarkDestroyPending();
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // Children go with their parent; mark them so lookups skip them from now on.
        markStack_.assign(go->transform().children().begin(), go->transform().children().end());
        while (!markStack_.empty()) {
            Transform* t = markStack_.back();
            markStack_.pop_back();
            t->gameObject().MarkDestroyPending();
            for (auto& c : t->gameObject().components_) c->MarkDestroyPending();
            markStack_.insert(markStack_.end(), t->children().begin(), t->children().end());
        }
        for (auto& c : go->components_) c->MarkDestroyPending();
    }
    pendingDestroy_.push_back(target);
}

void Runtime::ProcessDestroys() {
    ++destroyDepth_;
    // OnDisable and OnDestroy may queue further destroys, which the next round picks up. After
    // eight rounds the rest stays queued for a later call.
    for (int guard = 0; guard < 8 && !pendingDestroy_.empty(); ++guard) {
        std::vector<Object*> batch;
        // The two swaps take the queued entries into a local batch and leave the spare buffer as
        // the new queue, so requests made by hooks do not alter the list being walked.
        batch.swap(destroyBatch_);
        batch.swap(pendingDestroy_);
        for (Object* o : batch) {
            // Freed already with its parent or its object: the memory waits in the dead lists.
            if (!o->IsAlive()) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
        batch.clear();
        destroyBatch_.swap(batch);  // keeps the capacity for the next frame
    }
    // A hook can get here again by loading a scene at once. The outer batch may still point at
    // what the inner pass destroyed, so freeing waits for the outermost.
    if (--destroyDepth_ == 0) {
        deadComponents_.clear();
        deadObjects_.clear();
    }
}

// Everything a component is listed in, dropped without a search.
void Runtime::Forget(Component& c) {
    // Called after OnDestroy, so that whatever the hook itself started or enabled is dropped too.
    routines_.StopAll(c, true);
    DropStart(c);
    StopRunning(c);
    --componentCount_;
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c.enableCalled_) DisableComponent(c);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    Forget(c);
    c.Expire();
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Ownership moves to the dead list because the batch in ProcessDestroys may name this
        // component again and ask whether it is alive.
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Runtime::DestroyNow(GameObject& root) {
    // Collect the subtree, children after their parents.
    std::vector<GameObject*> order{&root};
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (Transform* child : order[i]->transform().children()) order.push_back(&child->gameObject());
    }
    // Two passes over the subtree: all of its components are disabled before the first OnDestroy
    // runs.
    for (GameObject* go : order) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.enableCalled_) DisableComponent(c);
        }
    }
    for (GameObject* go : order) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
            Forget(c);
        }
    }
    const Transform* oldParent = root.transform_.parent();
    root.transform_.DetachFromParent();
    // DetachFromParent does not report to NoteParentChanged, so the root list is updated by hand,
    // and only if the object was in it.
    if (!oldParent) roots_.Remove(root.order_);
    // Every farewell of the subtree has run: only now do references to it read absent.
    for (GameObject* go : order) {
        for (auto& c : go->components_) c->Expire();
        go->transform_.parent_ = nullptr;
        go->transform_.children_.clear();
        go->transform_.Expire();
        go->Expire();
        // Swap the last object into its slot.
        const std::size_t slot = go->slot_;
        deadObjects_.push_back(std::move(objects_[slot]));
        // With five objects and slot 2 leaving, the object from slot 4 moves to slot 2 and records
        // that, then the vector shrinks to four. The last object needs no move.
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
    }
}

std::vector<GameObject*> Runtime::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& slot : roots_.slots()) {
        if (slot.item && !slot.item->IsDestroyPending()) roots.push_back(slot.item);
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
    // Emptied before loading, so a LoadScene call made by the builder stays pending for the next
    // frame. Of several requests in one frame the last wins.
    name.swap(pendingScene_);
    LoadSceneImmediate(name);
}

void Runtime::UnloadCurrentScene() {
    for (std::size_t i = 0; i < roots_.slots().size(); ++i) {
        GameObject* root = roots_.slots()[i].item;
        if (root && !root->dontDestroyOnLoad_) QueueDestroy(root);
    }
    ProcessDestroys();
    ForEachSystem([](RuntimeSystem& s) { s.SceneUnloaded(); });
}

void Runtime::LoadSceneImmediate(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) throw ResourceError("no scene named '" + name + "' is registered");
    // Reached only once the name is found: an unknown scene throws with the old one untouched.
    // Name and load time are set before the builder runs, so code it calls sees the new scene's
    // values.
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
