// Start-up half of FirebaseManager: the dependency check, the remote-configuration fetch, the
// application of its values, and user properties. Continuations of the service's tasks arrive on
// its worker thread; each hands its work to the main loop as one step, keeping the order of the
// steps, so game state is only ever touched on the main loop.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/DataManager.h"
#include "sdk/analytics/AnalyticsApp.h"

namespace starlap {

namespace {

// Runs `work` on the main loop at the start of the next frame, if the manager still exists then.
// The continuations hold the queue's poster, never the runtime: the service's worker outlives the
// runtime, and a continuation that arrives after it is gone is dropped.
using Poster = engine::MainThreadQueue::Poster;
void OnMainLoop(const Poster& main, engine::Ref<FirebaseManager> self, std::function<void(FirebaseManager&)> work) {
    main.Post([self, work = std::move(work)] {
        if (self) work(*self);
    });
}

std::int32_t Low32(const sdk::RemoteValue& v) { return static_cast<std::int32_t>(v.LongValue()); }

std::shared_ptr<sdk::AnalyticsApp> App() {
    auto app = sdk::AnalyticsApp::Current();
    if (!app) throw std::runtime_error("the analytics service was not started");
    return app;
}

}  // namespace

void FirebaseManager::Awake() {
    if (!RegisterSingleton()) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    firebaseIniting = true;
}

void FirebaseManager::Start() {
    if (ins.Get() == this) StartCoroutine(StartRoutine());
}

engine::Routine FirebaseManager::StartRoutine() {
    CheckFireBase();
    auto checked = [this] { return !firebaseIniting; };
    co_await engine::WaitUntil{checked};
    if (fireBaseReady) {
        App()->SetLogLevel(sdk::SdkLogLevel::Verbose);
        fetch([](bool) {});
    } else {
        engine::Log::Error("Not Setup Firebase Complete");
    }
}

void FirebaseManager::CheckFireBase() {
    try {
        auto task = App()->CheckAndFixDependenciesAsync();
        const Poster main = engine::Runtime::Current().mainThread().poster();
        engine::Ref<FirebaseManager> self = this;
        task.ContinueWith([main, self](sdk::Task<sdk::DependencyStatus> t) {
            const sdk::DependencyStatus status = t.IsCompletedSuccessfully() ? t.Result() : sdk::DependencyStatus::UnavailableOther;
            OnMainLoop(main, self, [status](FirebaseManager& m) {
                m.firebaseIniting = false;
                if (status == sdk::DependencyStatus::Available) {
                    m.fireBaseReady = true;
                } else {
                    engine::Log::Error("Dependencies Firebase Error: {}", sdk::DependencyStatusName(status));
                }
            });
        });
    } catch (const std::exception& e) {
        firebaseIniting = false;
        engine::Log::Error("Firebase Init Error:{}", e.what());
    }
}

// An outside request starts a new cycle, so restarts left over from an earlier one do not count.
void FirebaseManager::fetch(std::function<void(bool)> completionHandler) {
    refetches_ = 0;
    StartFetch(std::move(completionHandler));
}

// Each fetch carries its own handler: a restart begun while the values are applied must not
// replace the handler of the fetch that is still finishing.
void FirebaseManager::StartFetch(std::function<void(bool)> completionHandler) {
    try {
        auto task = App()->remoteConfig().FetchAsync(0.0);
        const Poster main = engine::Runtime::Current().mainThread().poster();
        engine::Ref<FirebaseManager> self = this;
        task.ContinueWith([main, self, handler = std::move(completionHandler)](sdk::Task<void> t) {
            const bool failed = t.IsCanceled() || t.IsFaulted();
            OnMainLoop(main, self, [failed, handler](FirebaseManager& m) { m.OnFetchEnded(failed, handler); });
        });
    } catch (const std::exception& e) {
        Refetch();
        is_remote_config_done = true;
        engine::Log::Info("{}", e.what());
    }
}

void FirebaseManager::OnFetchEnded(bool failed, const std::function<void(bool)>& completionHandler) {
    is_remote_config_done = true;
    if (failed) {
        engine::Log::Warning("fetchTask Firebase Fail");
        is_remote_config_success = false;
        refetches_ = 0;
        if (completionHandler) completionHandler(false);
        return;
    }
    engine::Log::Info("fetchTask Firebase Commplete");
    if (auto app = sdk::AnalyticsApp::Current()) app->remoteConfig().ActivateAsync();
    RefrectProperties();
    if (completionHandler) completionHandler(true);
}

// A fetch whose start or application keeps failing would start over for ever; after a few
// immediate restarts in a row the manager gives up for this run and keeps the values it has.
void FirebaseManager::Refetch() {
    if (refetches_ >= kMaxImmediateRefetches) {
        engine::Log::Error("remote configuration: giving up after {} immediate restarts", refetches_);
        return;
    }
    ++refetches_;
    StartFetch([](bool) {});
}

void FirebaseManager::RefrectProperties() {
    try {
        auto app = App();
        auto& rc = app->remoteConfig();
        if (onRemoteValues.read) onRemoteValues.read(rc);
        if (!engine::Prefs::HasKey("FirsSetup")) {
            engine::Prefs::SetInt("FirsSetup", 1);
            auto* dm = DataManager::ins.Get();
            std::int32_t control = dm && dm->playerData ? dm->playerData->steeringControll : 0;
            const bool given = ApplyRemote(rc, "control", control, Low32);
            if (given && !PlayerData::IsControlScheme(control)) {
                engine::Log::Warning("remote configuration: control {} is no control scheme (0 to 3, or 20 and up to steer by "
                                     "tilt); using 0",
                                     control);
                control = 0;
            }
            if (!given) {
                // nothing to hand over: the record keeps its own scheme
            } else if (dm && dm->playerData) {
                dm->playerData->steeringControll = control;
            } else {
                // The record is not loaded yet: keep the value and hand it over once it is, so a
                // device's first control scheme is never lost to start-up timing.
                StartCoroutine(WaitForRecordThenApplyControl(control));
            }
        }
        is_remote_config_success = true;
        refetches_ = 0;
        if (onRemoteValues.applied) onRemoteValues.applied();
    } catch (const std::exception& e) {
        Refetch();
        engine::Log::Info("Error RefrectProperties: {}", e.what());
    }
}

engine::Routine FirebaseManager::WaitForRecordThenApplyControl(std::int32_t control) {
    auto loaded = [] { return DataManager::ins && DataManager::ins->playerData; };
    co_await engine::WaitUntil{loaded};
    DataManager::ins->playerData->steeringControll = control;
    engine::Log::Info("remote control scheme {} applied once the player record was loaded", control);
}

void FirebaseManager::SetProperty(const std::string& key, const std::string& value) {
    try {
        App()->analytics().SetUserProperty(key, value);
    } catch (const std::exception& e) {
        engine::Log::Error("Error UserProperty Firebase: {} _ {}", key, e.what());
    }
}

void FirebaseManager::OnSetUserProperty() { StartCoroutine(ie_OnSetUserProperty()); }

engine::Routine FirebaseManager::ie_OnSetUserProperty() {
    if (engine::Platform::isEditor()) co_return;
    auto ready = [this] { return fireBaseReady; };
    co_await engine::WaitUntil{ready};
    // The ad settings listen for the fetched values while they exist.
    if (!onRemoteValues.read) engine::Log::Error("Firebase: (Userproperties) Error: the ad settings do not exist");
}

}  // namespace starlap
