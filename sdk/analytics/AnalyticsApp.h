// The analytics service as the game links it: the event client, the remote-configuration client,
// the dependency check, the service's log level, and the machinery behind their tasks (a worker
// thread for continuations and a game-time clock for answers). The runner creates one, adds an
// AnalyticsPump to the runtime so answers arrive, and publishes it with Use() for game code.
//
// Repeatable timing: the pump completes due tasks at the start of a frame and then waits, at
// most `continuationWaitSeconds` of real time, until their continuations have run on the worker.
// So whatever a continuation hands to the main loop runs in that same frame, on every run, even
// though continuations never run on the main thread.
#pragma once

#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/DependencyStatus.h"
#include "sdk/analytics/RemoteConfig.h"
#include "sdk/analytics/SdkLog.h"

#include <filesystem>
#include <memory>

namespace sdk {

struct AnalyticsAppOptions {
    std::filesystem::path storePath = ":memory:";  // a run uses <dataDir>/analytics.db
    RemoteTemplateSource remoteTemplate = RemoteTemplateSource::DefaultAsset();
    StoreDurability durability = StoreDurability::Full;
    double continuationWaitSeconds = 1.0;
};

class AnalyticsApp {
public:
    explicit AnalyticsApp(AnalyticsAppOptions options);
    // Runs continuations already handed to the worker, then drains the event queue.
    ~AnalyticsApp();
    AnalyticsApp(const AnalyticsApp&) = delete;
    AnalyticsApp& operator=(const AnalyticsApp&) = delete;

    // Checks (and, on a phone, would repair) what the service needs; the status arrives after
    // the profile's latency. Throws ServiceError when the profile makes the start fail.
    Task<DependencyStatus> CheckAndFixDependenciesAsync();
    void SetLogLevel(SdkLogLevel level) { SdkLog::SetLevel(level); }

    Analytics& analytics() { return *analytics_; }
    RemoteConfig& remoteConfig() { return *remoteConfig_; }

    // Main loop, once per frame (AnalyticsPump does it): answers due by `gameSeconds` (unscaled
    // game time) arrive, then the bounded wait for their continuations.
    void Pump(double gameSeconds);
    // Answers every pending task now, whatever its latency, and waits as Pump does (tests).
    std::size_t CompletePending();
    std::size_t PendingTasks() const { return clock_->Pending(); }
    std::thread::id workerThread() const { return worker_->threadId(); }

    // The instance game code reaches; empty until the runner publishes one.
    static void Use(std::shared_ptr<AnalyticsApp> app);
    static std::shared_ptr<AnalyticsApp> Current();

private:
    void AwaitContinuations();

    std::chrono::milliseconds continuationWait_;
    std::unique_ptr<LatencyClock> clock_;
    std::unique_ptr<TaskWorker> worker_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
};

}  // namespace sdk
