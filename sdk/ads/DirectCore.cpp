/*
 * Simulates the second ad network: ad objects by id, pending app-open loads, one full-screen slot
 * and a timeline of future answers, guarded by one mutex. Calls such as Load and Show change state
 * under the lock and promise an answer instead of calling the game back directly. TakeDue hands
 * out the answers that have come due, and its caller must run them. Each answer takes the lock
 * again, checks that its target still exists, updates the state and then calls the game's handler
 * with the lock released. Fills, latencies and revenue come from one random source, so the order
 * of draws is part of a run's behaviour.
 */
#include "sdk/ads/DirectCore.h"

#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/DirectInterstitial.h"
#include "sdk/ads/NoticeCall.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace sdk {

namespace de = direct_error;

namespace {
// Keeps this network's draws apart from the mediation network's, which uses the same seed.
constexpr std::uint64_t kStreamSalt = 0xD1B54A32D192ED03ull;
// Ad values are held as whole millionths of the currency unit: 0.0125 is stored as 12500, and
// PutUp divides by the same factor to get the revenue back.
constexpr double kMicros = 1e6;
}  // namespace

// The seed is read from the member because the parameter has been moved from. This needs profile_
// to be declared before random_ in the class, since members are initialised in declaration order.
DirectCore::DirectCore(AdsConfig config, AdProfile profile)
    : config_(std::move(config)), profile_(std::move(profile)), random_(profile_.seed ^ kStreamSalt) {}

std::vector<AdTimeline::Answer> DirectCore::TakeDue(double now, bool online) {
    Lock lock(mutex_);
    // Both values stay in force until the next call. Setting online_ before the answers run means
    // a load is judged by the connection at the time of its answer, not of its request.
    now_ = now;
    online_ = online;
    return timeline_.TakeDue(now);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] helpers (called with the lock held)

bool DirectCore::DrawFill(const std::string& unit) {
    // Rolled before the test-unit check, so a test unit makes the same call on the random source
    // as any other. Folding it into the condition after IsTestUnit would skip the roll and could
    // shift later draws. Without creatives nothing fills, not even a test unit.
    bool roll = random_.Chance(profile_.fillRate);
    return (roll || config_.IsTestUnit(unit)) && !config_.creatives.empty();
}

// Like the real SDK, a load answered while the device is offline fails, test units included.
std::optional<AdError> DirectCore::LoadBlocked() const {
    if (online_) return std::nullopt;
    return AdError{de::kNetworkError, "load", "Network error."};
}

void DirectCore::Fill(Object& object) {
    // Index gives 0 for an empty list, so the check below is what keeps creatives[0] from being
    // read. A scripted Loaded notice can get here without DrawFill having ruled that case out.
    std::size_t i = random_.Index(config_.creatives.size());
    if (!config_.creatives.empty()) object.creative = config_.creatives[i];
    RevenueRange r = config_.Revenue(object.format);
    // The value is fixed when the ad fills, so the paid notice and the screen's revenue later
    // report the same amount.
    object.valueMicros = std::llround(random_.Between(r.min, r.max) * kMicros);
    object.stage = Stage::Loaded;
}

std::uint64_t DirectCore::NewObject(AdFormat format, const std::string& unit) {
    // Ids only grow and are not reused, so a late answer for a destroyed object cannot reach a
    // newer one.
    std::uint64_t id = ++lastId_;
    Object& o = objects_[id];
    o.format = format;
    o.unit = unit;
    return id;
}

std::string DirectCore::Label(std::uint64_t id, DirectNotice notice) const {
    auto it = objects_.find(id);
    AdFormat format = it == objects_.end() ? AdFormat::Interstitial : it->second.format;
    return std::string(AdFormatName(format)) + " " + std::string(DirectNoticeName(format, notice));
}

// Looks the object up afresh on each call, so when a handler destroys its ad, the notices that
// would follow are dropped. Must be called without the lock.
template <class Handler, class... Args>
void DirectCore::Notify(std::uint64_t id, DirectNotice notice, Handler DirectHandlers::*member, const Args&... args) {
    Handler handler;
    std::string label;
    {
        Lock lock(mutex_);
        auto it = objects_.find(id);
        if (it == objects_.end()) return;  // destroyed: its notices go nowhere
        // The handler is copied and called after the lock is released, so it may call Load, Show
        // or Destroy, or replace itself, without blocking on the mutex or destroying the function
        // that is running.
        handler = it->second.handlers.*member;
        label = Label(id, notice);
    }
    CallNotice(label, handler, args...);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] initialisation and app-open loads

void DirectCore::Initialize(std::function<void(const InitStatus&)> done) {
    Lock lock(mutex_);
    // Like the real SDK, every caller hears once the network is ready, however many ask.
    if (initialized_) {
        if (done) Promise(0.0, [this, done] { CallNotice("second network initialised", done, InitStatus{true}); });
        return;
    }
    // Queued before the initializing_ check, so callers that arrive during the wait share the one
    // answer promised by the first.
    if (done) initDone_.push_back(std::move(done));
    if (initializing_) return;
    initializing_ = true;
    // If the network does not answer, initializing_ stays set and callbacks keep queueing; a
    // scripted InitComplete can still release them.
    if (Answers()) Promise(profile_.initLatency, [this] { CompleteInitialization(); });
}

void DirectCore::CompleteInitialization() {
    std::vector<std::function<void(const InitStatus&)>> waiting;
    {
        Lock lock(mutex_);
        initialized_ = true;
        initializing_ = false;
        // Swapping empties the list under the lock, so each callback runs once and a repeated
        // completion finds nobody waiting. The callbacks then run unlocked and may call Initialize
        // again.
        waiting.swap(initDone_);
    }
    for (const auto& done : waiting) CallNotice("second network initialised", done, InitStatus{true});
}

void DirectCore::LoadAppOpen(const std::string& unit, const AdRequest& /*request*/, AppOpenLoadCallback done) {
    if (!done) {
        engine::Log::Warning("second ad network: app-open load without a callback; ignored");
        return;
    }
    Lock lock(mutex_);
    std::uint64_t number = ++lastLoad_;
    // Recorded before any check, so that a scripted answer can find the load even when the network
    // itself will not answer it.
    appOpenLoads_.push_back(PendingLoad{number, unit, std::move(done), false});
    if (unit.empty()) {
        AdError error{de::kInvalidRequest, "load", "The ad unit is empty."};
        // Passing false as the scripted result forces this error; otherwise an offline device
        // would turn it into a network error.
        Promise(0.0, [this, number, error] { AnswerAppOpen(number, false, error); });
        return;
    }
    if (!Answers()) return;
    // Only the latency is drawn now; whether the load fills is decided when the answer runs. The
    // number is captured because pruning moves the records about.
    Promise(random_.Between(profile_.loadLatencyMin, profile_.loadLatencyMax),
            [this, number] { AnswerAppOpen(number, std::nullopt, AdError{}); });
}

// A scripted answer may answer a load a second time; the network itself answers each once.
void DirectCore::AnswerAppOpen(std::uint64_t number, std::optional<bool> scriptedFill, AdError scriptedError) {
    // Declared outside the locked block so that it outlives the lock: if the callback keeps no
    // reference, the ad is destroyed here, and that calls Destroy, which takes the mutex.
    std::shared_ptr<AppOpenAd> ad;
    std::optional<AdError> error;
    AppOpenLoadCallback done;
    std::vector<PendingLoad> pruned;  // released outside the lock, like replaced handlers
    {
        Lock lock(mutex_);
        auto it = std::find_if(appOpenLoads_.begin(), appOpenLoads_.end(), [&](const auto& p) { return p.number == number; });
        if (it == appOpenLoads_.end() || (it->answered && !scriptedFill)) return;
        it->answered = true;
        // Copied, not moved, because a scripted second answer may need the callback again.
        done = it->done;
        std::string unit = it->unit;
        // A scripted result skips both the connection check and the fill roll, so it wins over an
        // offline device and a fill rate of 0.
        std::optional<AdError> blocked = scriptedFill ? std::nullopt : LoadBlocked();
        bool fill = scriptedFill ? *scriptedFill : !blocked && DrawFill(unit);
        if (fill) {
            std::uint64_t id = NewObject(AdFormat::AppOpen, unit);
            Fill(objects_[id]);
            ad = std::make_shared<AppOpenAd>(weak_from_this(), id, unit);
        } else {
            error = scriptedFill ? scriptedError : blocked ? *blocked : AdError{de::kNoFill, "load", "No fill."};
        }
        pruned = PrunePendingLoads();
    }
    CallNotice("appOpen load answer", done, ad, error);
}

// Answered loads are kept only as the target of a scripted second answer: the newest one.
std::vector<DirectCore::PendingLoad> DirectCore::PrunePendingLoads() {
    std::vector<PendingLoad> kept, pruned;
    auto newestAnswered = std::find_if(appOpenLoads_.rbegin(), appOpenLoads_.rend(), [](const auto& p) { return p.answered; });
    // Newest means the highest load number, not the latest answer. With loads 1 and 2 answered and
    // 3 open, 1 is pruned while 2 and 3 stay, even if 1 was answered after 2.
    std::uint64_t keep = newestAnswered == appOpenLoads_.rend() ? 0 : newestAnswered->number;
    for (auto& p : appOpenLoads_) (p.answered && p.number != keep ? pruned : kept).push_back(std::move(p));
    appOpenLoads_ = std::move(kept);
    return pruned;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] ad objects

std::shared_ptr<DirectInterstitial> DirectCore::CreateInterstitial(const std::string& unit) {
    Lock lock(mutex_);
    std::uint64_t id = NewObject(AdFormat::Interstitial, unit);
    return std::make_shared<DirectInterstitial>(weak_from_this(), id, unit);
}

// The handlers replaced are released outside the lock: their captures may hold the last
// reference to an ad object, whose destruction calls back in.
void DirectCore::SetHandlers(std::uint64_t id, DirectHandlers handlers) {
    Lock lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) {
        engine::Log::Warning("second ad network: handlers for a destroyed ad object; ignored");
        lock.unlock();
        return;
    }
    std::swap(it->second.handlers, handlers);
    lock.unlock();
}

void DirectCore::Load(std::uint64_t id, const AdRequest& /*request*/) {
    Lock lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) {
        engine::Log::Warning("second ad network: load on a destroyed ad object; ignored");
        return;
    }
    Object& o = it->second;
    // A repeated load is dropped without a notice; the answer to the first one, or the ad already
    // held, stands.
    if (o.stage == Stage::Loading || o.stage == Stage::Loaded) return;
    AdError error;
    if (o.stage == Stage::Spent) error = AdError{de::kAdReused, "load", "The ad object was already shown; create a new one."};
    else if (o.unit.empty()) error = AdError{de::kInvalidRequest, "load", "The ad unit is empty."};
    // The message doubles as the sign that an error was set, so an error added above needs a
    // non-empty one.
    if (!error.message.empty()) {
        Promise(0.0, [this, id, error] { Notify(id, DirectNotice::FailedToLoad, &DirectHandlers::failedToLoad, error); });
        return;
    }
    o.stage = Stage::Loading;
    // Ties the promised answer to this attempt. Say the serial is 4: a scripted failure makes it 5
    // and a retry 6, so the first answer, still carrying 4, is dropped although the stage is
    // Loading again.
    std::uint64_t serial = ++o.serial;
    if (!Answers()) return;
    Promise(random_.Between(profile_.loadLatencyMin, profile_.loadLatencyMax), [this, id, serial] { AnswerLoad(id, serial); });
}

void DirectCore::AnswerLoad(std::uint64_t id, std::uint64_t serial) {
    bool filled = false;
    AdError error{de::kNoFill, "load", "No fill."};
    {
        Lock lock(mutex_);
        auto it = objects_.find(id);
        if (it == objects_.end() || it->second.serial != serial || it->second.stage != Stage::Loading) return;
        std::optional<AdError> blocked = LoadBlocked();
        filled = !blocked && DrawFill(it->second.unit);
        if (blocked) error = *blocked;
        // The stage is settled before the notice goes out, so a loaded handler can call Show at
        // once, and a failedToLoad handler can call Load again because the stage is back to New.
        if (filled) Fill(it->second);
        else it->second.stage = Stage::New;
    }
    if (filled) Notify(id, DirectNotice::Loaded, &DirectHandlers::loaded);
    else Notify(id, DirectNotice::FailedToLoad, &DirectHandlers::failedToLoad, error);
}

bool DirectCore::IsLoaded(std::uint64_t id) const {
    Lock lock(mutex_);
    auto it = objects_.find(id);
    return it != objects_.end() && it->second.stage == Stage::Loaded;
}

void DirectCore::PromiseFailedToShow(std::uint64_t id, int code, std::string message) {
    AdError error{code, "show", std::move(message)};
    Promise(0.0, [this, id, error] { Notify(id, DirectNotice::FailedToShow, &DirectHandlers::failedToShow, error); });
}

void DirectCore::Show(std::uint64_t id) {
    Lock lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) {
        engine::Log::Warning("second ad network: show on a destroyed ad object; ignored");
        return;
    }
    Object& o = it->second;
    if (o.stage == Stage::Spent) return PromiseFailedToShow(id, de::kAdReused, "The ad has already been shown.");
    if (o.stage != Stage::Loaded) return PromiseFailedToShow(id, de::kNotReady, "The ad is not ready to be shown.");
    // The refusals for an ad that is not ready and for a busy screen leave the stage alone, so a
    // loaded ad can still be shown later.
    if (screen_.Busy()) return PromiseFailedToShow(id, de::kAlreadyShowing, "Another full-screen ad is showing.");
    // Spent from here on, even if the display roll below fails: that ad cannot be shown again.
    o.stage = Stage::Spent;
    // In scripted mode nothing goes on screen and no notice is promised; the script supplies them
    // through Scripted.
    if (scripted_) return;
    if (random_.Chance(profile_.displayFailRate)) return PromiseFailedToShow(id, de::kInternal, "The ad failed to show.");
    PutUp(id, o);
}

void DirectCore::PutUp(std::uint64_t id, Object& o) {
    ScreenAd ad;
    ad.format = o.format;
    ad.unit = o.unit;
    ad.owner = id;
    ad.creative = o.creative;
    ad.revenueUsd = static_cast<double>(o.valueMicros) / kMicros;
    // There is no countdown to wait for, so it ends at the moment of showing.
    ad.countdownEnd = now_;
    std::uint64_t impression = screen_.Put(ad);
    AdValue value{config_.currency, o.valueMicros};
    // One answer sends all three, which fixes their order: opened, impression, paid.
    Promise(0.0, [this, id, value] {
        Notify(id, DirectNotice::Opened, &DirectHandlers::opened);
        Notify(id, DirectNotice::ImpressionRecorded, &DirectHandlers::impressionRecorded);
        Notify(id, DirectNotice::Paid, &DirectHandlers::paid, value);
    });
    // The timer holds the impression, not the object id, so it cannot take down an ad put up
    // later.
    if (profile_.ShouldAutoClose()) Promise(profile_.autoCloseAfter, [this, impression] { AutoClose(impression); });
}

void DirectCore::AutoClose(std::uint64_t impression) {
    std::uint64_t owner = 0;
    {
        Lock lock(mutex_);
        if (!screen_.Find(impression)) return;  // the player closed it first
        owner = screen_.Take()->owner;
    }
    Notify(owner, DirectNotice::Closed, &DirectHandlers::closed);
}

void DirectCore::Destroy(std::uint64_t id) {
    DirectHandlers dropped;  // released outside the lock: their captures may call back in
    Lock lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) return;
    dropped = std::move(it->second.handlers);
    // The screen is not touched: an ad that is up stays until it is closed, and its closed notice
    // then finds no object. Destroying the same id twice does nothing the second time.
    objects_.erase(it);
    lock.unlock();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] screen

std::optional<FullScreenAdView> DirectCore::OnScreen() const {
    Lock lock(mutex_);
    // Uses the time of the last TakeDue, so the view advances with the frames.
    return screen_.View(now_);
}

bool DirectCore::Close() {
    Lock lock(mutex_);
    // The screen is free as soon as this returns, while the closed notice waits in the timeline. A
    // pending AutoClose for this ad then finds nothing.
    auto ad = screen_.Take();
    if (!ad) return false;
    std::uint64_t id = ad->owner;
    Promise(0.0, [this, id] { Notify(id, DirectNotice::Closed, &DirectHandlers::closed); });
    return true;
}

void DirectCore::TakeDown(std::uint64_t id) {
    const auto& up = screen_.current();
    // Needs the lock held by the caller, and leaves another object's ad up.
    if (up && up->owner == id) screen_.Take();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] script

AdTimeline::Answer DirectCore::Scripted(AdFormat format, DirectNotice notice, const std::string& unit, AdError error) {
    if (notice == DirectNotice::InitComplete) return [this] { CompleteInitialization(); };
    Lock lock(mutex_);
    auto matches = [&](const std::string& u) { return unit.empty() || u == unit; };
    if (format == AdFormat::AppOpen && (notice == DirectNotice::Loaded || notice == DirectNotice::FailedToLoad)) {
        auto open = std::find_if(appOpenLoads_.begin(), appOpenLoads_.end(),
                                 [&](const auto& p) { return !p.answered && matches(p.unit); });
        auto again = std::find_if(appOpenLoads_.rbegin(), appOpenLoads_.rend(), [&](const auto& p) { return matches(p.unit); });
        // The oldest open load is answered first; with none open, the newest matching one is
        // answered again. With 7 answered and 8 and 9 open, 8 is chosen. 0 stands for no match and
        // yields an empty answer, which the caller must test before running.
        std::uint64_t number = open != appOpenLoads_.end() ? open->number : again != appOpenLoads_.rend() ? again->number : 0;
        if (number == 0) return {};
        bool fill = notice == DirectNotice::Loaded;
        return [this, number, fill, error] { AnswerAppOpen(number, fill, error); };
    }
    // Walking the ids backwards picks the newest object of that format and unit.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (it->second.format == format && matches(it->second.unit)) return ScriptedObjectNotice(it->first, notice, error);
    }
    return {};
}

AdTimeline::Answer DirectCore::ScriptedObjectNotice(std::uint64_t id, DirectNotice notice, AdError error) {
    // Readiness and the screen follow the notice, as they would if the network had sent it.
    auto apply = [this, id, notice] {
        Lock lock(mutex_);
        auto it = objects_.find(id);
        if (it == objects_.end()) return;
        if (notice == DirectNotice::Loaded) Fill(it->second);
        // Makes the network's own pending answer to this load stale, so the game does not hear a
        // second result from it.
        if (notice == DirectNotice::Loaded || notice == DirectNotice::FailedToLoad) ++it->second.serial;
        if (notice == DirectNotice::FailedToLoad) it->second.stage = Stage::New;
        if (notice == DirectNotice::Closed || notice == DirectNotice::FailedToShow) TakeDown(id);
    };
    // Runs under the lock taken by Scripted, which passes an id that exists. The value is read
    // now, not when the answer runs.
    AdValue value{config_.currency, objects_[id].valueMicros};
    return [this, id, notice, error, value, apply] {
        // State first, notice second, so the handler already sees the ad loaded or the screen
        // free.
        apply();
        switch (notice) {
            case DirectNotice::Loaded: return Notify(id, notice, &DirectHandlers::loaded);
            case DirectNotice::FailedToLoad: return Notify(id, notice, &DirectHandlers::failedToLoad, error);
            case DirectNotice::Opened: return Notify(id, notice, &DirectHandlers::opened);
            case DirectNotice::Closed: return Notify(id, notice, &DirectHandlers::closed);
            case DirectNotice::ImpressionRecorded: return Notify(id, notice, &DirectHandlers::impressionRecorded);
            case DirectNotice::FailedToShow: return Notify(id, notice, &DirectHandlers::failedToShow, error);
            case DirectNotice::Paid: return Notify(id, notice, &DirectHandlers::paid, value);
            case DirectNotice::InitComplete: return;
        }
    };
}

void DirectCore::SetScripted(bool scripted) {
    Lock lock(mutex_);
    scripted_ = scripted;
}

bool DirectCore::UpdateProfile(const std::function<bool(AdProfile&)>& change) {
    Lock lock(mutex_);
    // The change runs under the lock, so it should touch only the profile it is given. The random
    // source is not reseeded, and latencies already promised keep their old length.
    return change(profile_);
}

std::size_t DirectCore::PendingAnswers() const {
    Lock lock(mutex_);
    return timeline_.Pending();
}

std::size_t DirectCore::LiveObjects() const {
    Lock lock(mutex_);
    // Spent objects count too, until they are destroyed.
    return objects_.size();
}

}  // namespace sdk
