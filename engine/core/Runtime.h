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
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_set>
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
    std::size_t ComponentCount() const { return components_.size(); }

private:
    friend class GameObject;
    friend class Component;

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    void Register(Component& c);
    void QueueDestroy(Object* target);
    void RunPendingStarts();
    void FixedSteps();
    template <class Fn>
    void ForEachRunning(Fn fn);
    template <class Fn>
    void ForEachSystem(Fn fn);
    void ProcessDestroys();
    void DestroyNow(GameObject& object, std::unordered_set<const Object*>& gone);
    void DestroyComponentNow(Component& c);
    void ProcessSceneLoad();
    void UnloadCurrentScene();

    TimeState time_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    MainThreadQueue mainThread_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::map<std::type_index, RuntimeSystem*> systemIndex_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStart_;
    std::vector<Object*> pendingDestroy_;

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
