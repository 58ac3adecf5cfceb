// The state and rules behind the second ad network: its ad objects (app-open ads and
// interstitials), the answers it owes, its screen, its profile and random source, all behind
// one lock, because the game calls it from the main loop and from handlers running on the
// network's notice thread alike. The answers it hands out are meant to run on that thread; none
// runs a game handler while holding the lock, so handlers may call back in.
#pragma once

#include "sdk/ads/AdRandom.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdTimeline.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/DirectTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class DirectInterstitial;

// An ad object's handlers in one shape for both formats (an app-open ad's presented, dismissed
// and failed-to-present are opened, closed and failed-to-show here).
struct DirectHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> impressionRecorded;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdValue&)> paid;
};

class DirectCore : public std::enable_shared_from_this<DirectCore> {
public:
    DirectCore(AdsConfig config, AdProfile profile);

    // Main loop, once a frame: the answers due now, to be run on the notice thread in order.
    // `online` is the platform's reachability at that moment; loads answered offline fail.
    std::vector<AdTimeline::Answer> TakeDue(double now, bool online = true);

    void Initialize(std::function<void(const InitStatus&)> done);
    void LoadAppOpen(const std::string& unit, const AdRequest& request, AppOpenLoadCallback done);
    std::shared_ptr<DirectInterstitial> CreateInterstitial(const std::string& unit);

    // Ad objects, by number.
    void SetHandlers(std::uint64_t id, DirectHandlers handlers);
    void Load(std::uint64_t id, const AdRequest& request);
    bool IsLoaded(std::uint64_t id) const;
    void Show(std::uint64_t id);
    void Destroy(std::uint64_t id);

    std::optional<FullScreenAdView> OnScreen() const;
    bool Close();

    // The work that delivers a scripted notice on the notice thread, or nothing when it has no
    // target (no app-open load to answer, no ad object of that format and unit).
    AdTimeline::Answer Scripted(AdFormat format, DirectNotice notice, const std::string& unit, AdError error);
    void SetScripted(bool scripted);
    bool UpdateProfile(const std::function<bool(AdProfile&)>& change);
    std::size_t PendingAnswers() const;
    std::size_t LiveObjects() const;

private:
    enum class Stage { New, Loading, Loaded, Spent };
    struct Object {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        Stage stage = Stage::New;
        std::uint64_t serial = 0;
        DirectHandlers handlers;
        HouseCreative creative;
        std::int64_t valueMicros = 0;
    };
    struct PendingLoad {
        std::uint64_t number = 0;
        std::string unit;
        AppOpenLoadCallback done;
        bool answered = false;
    };
    using Lock = std::unique_lock<std::mutex>;

    bool Answers() const { return !scripted_ && profile_.answers; }
    void Promise(double delay, AdTimeline::Answer answer) { timeline_.At(now_ + delay, std::move(answer)); }
    bool DrawFill(const std::string& unit);
    // Why a load answered now fails before any fill is drawn (no network), or nothing.
    std::optional<AdError> LoadBlocked() const;
    void Fill(Object& object);
    std::uint64_t NewObject(AdFormat format, const std::string& unit);
    std::string Label(std::uint64_t id, DirectNotice notice) const;

    void CompleteInitialization();
    void AnswerAppOpen(std::uint64_t number, std::optional<bool> scriptedFill, AdError scriptedError);
    void AnswerLoad(std::uint64_t id, std::uint64_t serial);
    void PromiseFailedToShow(std::uint64_t id, int code, std::string message);
    void PutUp(std::uint64_t id, Object& object);
    void AutoClose(std::uint64_t impression);
    void TakeDown(std::uint64_t id);
    std::vector<PendingLoad> PrunePendingLoads();
    AdTimeline::Answer ScriptedObjectNotice(std::uint64_t id, DirectNotice notice, AdError error);

    // Delivers one handler of an ad object, read under the lock and called outside it.
    template <class Handler, class... Args>
    void Notify(std::uint64_t id, DirectNotice notice, Handler DirectHandlers::*member, const Args&... args);

    mutable std::mutex mutex_;
    AdsConfig config_;
    AdProfile profile_;
    AdRandom random_;
    AdTimeline timeline_;
    AdScreen screen_;
    double now_ = 0.0;
    bool online_ = true;
    bool scripted_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<std::function<void(const InitStatus&)>> initDone_;
    std::map<std::uint64_t, Object> objects_;
    std::vector<PendingLoad> appOpenLoads_;
    std::uint64_t lastId_ = 0;
    std::uint64_t lastLoad_ = 0;
};

}  // namespace sdk
