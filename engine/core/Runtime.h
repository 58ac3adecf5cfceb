// Runtime: the main loop of one game run. It owns every scene object, the component lists, the
// routine scheduler, tweens, the main-thread queue, the scene and template registries and the
// subsystems, and advances them one frame at a time with a frame length given by its runner.
// Exactly one Runtime is current at a time (tests make a fresh one per case).
//
// Order within Frame(dt):
//   main-thread queue -> pending Start() -> fixed steps (FixedUpdate, systems' FixedStep with
//   contacts, WaitForFixedUpdate routines) x N -> Update -> routines (frame, delay, condition)
//   -> tweens -> LateUpdate -> Render -> end-of-frame routines -> destroys -> scene load.
#pragma once

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedSlots.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Time.h"

#include <functional>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;
class TweenManager;
class Transform;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();
    // The current runtime's unscaled time as of the last frame start; safe from any thread.
    static double PublishedUnscaledTime();

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    // --- frames --------------------------------------------------------------------------------
    void Frame(float unscaledDt);
    void RunFrames(int count, float dt);
    // Runs whole frames of `dt` until `seconds` of unscaled time have passed.
    void RunFor(double seconds, float dt);

    // --- application notices -------------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- systems ------------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        systemIndex_[std::type_index(typeid(T))] = sys.get();
        systems_.push_back(std::move(sys));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- scenes ----------------------------------------------------------------------------------
    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, SceneBuilder build);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    // Loads at the end of the current frame; throws at once for an unknown scene.
    void LoadScene(const std::string& name);
    // Loads right now (start-up, tests): unloads the current scene and builds the new one.
    void LoadSceneImmediate(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    std::vector<std::string> sceneNames() const;

    // --- templates (resource paths) --------------------------------------------------------------
    using TemplateBuilder = std::function<GameObject*(Transform* parent)>;
    void RegisterTemplate(const std::string& path, TemplateBuilder build);
    bool HasTemplate(const std::string& path) const { return templates_.count(path) != 0; }
    GameObject* Instantiate(const std::string& path, Transform* parent);

    // --- objects -------------------------------------------------------------------------------
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t ComponentCount() const { return componentCount_; }
    // Components that get frame hooks now (started, enabled, on an active object).
    std::size_t RunningCount() const { return running_.size(); }
    // Of those, the ones still called every frame (Update), once the others have been found out.
    std::size_t UpdatingCount() const { return hooked_[0].size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Life-cycle bookkeeping: each of these costs O(1) or O(log n), never a scan of the scene.
    void Adopt(std::unique_ptr<GameObject> object);
    void Register(Component& c);
    void EnableComponent(Component& c);   // runs OnEnable; the component joins the frame hooks
    void DisableComponent(Component& c);  // runs OnDisable; it leaves them
    void QueueStart(Component& c);
    void DropStart(Component& c);
    void NoteParentChanged(GameObject& object, const Transform* oldParent);
    void QueueDestroy(Object* target);
    void RunPendingStarts();
    void FixedSteps();
    template <class Fn>
    void ForEachRunning(Fn fn);
    // Calls `hook` on each component of hooked_[which]; those whose hook was the base's leave.
    template <class Fn>
    void ForEachHooked(std::size_t which, std::uint8_t skipBit, Fn hook);
    void StartRunning(Component& c);
    void StopRunning(Component& c);
    template <class Fn>
    void ForEachSystem(Fn fn);
    template <class Fn>
    void ForEachInHierarchy(GameObject& object, Fn& fn);
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void Forget(Component& c);
    void ProcessSceneLoad();
    void UnloadCurrentScene();

    TimeState time_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    MainThreadQueue mainThread_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::map<std::type_index, RuntimeSystem*> systemIndex_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // any order; each knows its slot
    OrderedSlots<GameObject> roots_;                   // root objects, in creation order
    OrderedSlots<Component> running_;                  // started and enabled, in creation order: notices
    // Of those, the ones that have the frame hook (Update, LateUpdate, FixedUpdate): a component
    // whose hook turns out to be the base's leaves that list at its first call.
    std::array<OrderedSlots<Component>, 3> hooked_;
    std::vector<Component*> pendingStart_;             // each knows its slot; gaps are null
    std::vector<Object*> pendingDestroy_;
    std::vector<Object*> destroyBatch_;
    std::vector<Transform*> markStack_;
    // Destroyed this frame: kept until the last destroy is done, so an entry that went with its
    // parent can still be asked IsAlive() instead of being looked up.
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    int destroyDepth_ = 0;
    std::uint64_t nextOrder_ = 1;
    std::size_t componentCount_ = 0;

    std::map<std::string, SceneBuilder> scenes_;
    std::map<std::string, TemplateBuilder> templates_;
    std::string activeScene_;
    std::string pendingScene_;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
};

// A resource path that names no template, or a scene name that names no scene.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
