/*
 * Couples a game-time clock to a worker thread so that delayed answers arrive at a known point in
 * the frame. A dependency check puts its answer on the clock. Pump or CompletePending then fires
 * what is due and waits a bounded time for the worker, but only if something fired. A mutex guards
 * the shared current instance.
 */
#include "sdk/analytics/AnalyticsApp.h"

#include "sdk/analytics/ServiceError.h"

#include <fmt/format.h>

#include <cmath>
#include <mutex>

namespace sdk {

namespace {
std::mutex g_currentMutex;
std::shared_ptr<AnalyticsApp> g_current;

std::chrono::milliseconds ToWait(double seconds) {
    // The negated comparison also catches NaN, which fails every ordering test. So -2, NaN and
    // infinity all become 1 second, while 0.25 gives 250 ms.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) seconds = 1.0;
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0));
}
}  // namespace

// The remote-config client takes references to the clock and the worker, so both must stay
// declared before it in the class.
AnalyticsApp::AnalyticsApp(AnalyticsAppOptions options)
    : continuationWait_(ToWait(options.continuationWaitSeconds)),
      clock_(std::make_unique<LatencyClock>()),
      worker_(std::make_unique<TaskWorker>()),
      analytics_(std::make_unique<Analytics>(options.storePath, options.durability)),
      remoteConfig_(std::make_unique<RemoteConfig>(std::move(options.remoteTemplate), *clock_, *worker_)) {}

AnalyticsApp::~AnalyticsApp() {
    // The worker goes first: its pending continuations may still use the clients.
    worker_.reset();
    remoteConfig_.reset();
    analytics_.reset();
}

Task<DependencyStatus> AnalyticsApp::CheckAndFixDependenciesAsync() {
    RemoteProfile profile = remoteConfig_->LoadProfile();
    if (profile.dependencyStartError) {
        throw ServiceError("analytics: the dependency check could not start (set by the profile)");
    }
    TaskSource<DependencyStatus> source(worker_->handle());
    clock_->Schedule(profile.dependencyLatency, [source, status = profile.dependencyStatus] {
        SdkLog::Write(SdkLogLevel::Debug, fmt::format("dependency check: {}", DependencyStatusName(status)));
        source.SetResult(status);
    });
    return source.task();
}

void AnalyticsApp::Pump(double gameSeconds) {
    analytics_->SampleClock();
    if (clock_->Pump(gameSeconds) > 0) AwaitContinuations();
}

std::size_t AnalyticsApp::CompletePending() {
    std::size_t ran = clock_->RunAll();
    if (ran > 0) AwaitContinuations();
    return ran;
}

void AnalyticsApp::AwaitContinuations() {
    // A continuation may itself call in here; waiting for the worker to go idle would then mean
    // waiting for itself.
    if (worker_->OnWorkerThread()) return;
    if (!worker_->WaitIdle(continuationWait_)) {
        SdkLog::Write(SdkLogLevel::Warning,
                      fmt::format("task continuations still running after {} ms; the frame goes on", continuationWait_.count()));
    }
}

void AnalyticsApp::Use(std::shared_ptr<AnalyticsApp> app) {
    std::lock_guard lock(g_currentMutex);
    g_current = std::move(app);
}

std::shared_ptr<AnalyticsApp> AnalyticsApp::Current() {
    std::lock_guard lock(g_currentMutex);
    return g_current;
}

}  // namespace sdk
