// The second ad network (app-open ads and its own interstitials), as a house-ad stand-in that
// serves from the run's profile with our own creatives. Unlike the mediation network it calls
// the game back on its OWN thread, as such phone SDKs do: every handler and load callback runs
// on its notice thread, and the game hands scene work to the main loop (RunOnMainThread).
//
// It is a runtime system. At the start of each frame it hands the answers due (in unscaled game
// time) to its notice thread and waits for them, up to NoticeWait(), before the frame goes on;
// work a handler posts to the main loop therefore runs in that same frame's main-thread drain,
// and a headless run replays the same way every time. A handler that overruns the limit does
// not stop the frame (a warning is logged); it then finishes on its own time.
//
// Its calls are safe from any thread.
#pragma once

#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/DirectTypes.h"
#include "sdk/ads/NoticeThread.h"

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

class DirectCore;
class DirectInterstitial;
class DirectScript;

class DirectNetwork : public engine::RuntimeSystem {
public:
    static constexpr std::chrono::milliseconds kDefaultNoticeWait{2000};

    DirectNetwork(engine::Runtime& runtime, AdsConfig config, AdProfile profile);
    ~DirectNetwork() override;
    static DirectNetwork& Install(engine::Runtime& runtime, AdsConfig config, AdProfile profile);
    // The current runtime's network, or nothing. Main loop only.
    static DirectNetwork* Find();

    // `done` runs on the notice thread once the network is ready.
    void Initialize(std::function<void(const InitStatus&)> done);
    // Runs `action` on the main loop at the start of the next frame (this runtime's queue).
    void RunOnMainThread(std::function<void()> action);
    // `done` receives the ad or the error, on the notice thread.
    void LoadAppOpen(const std::string& unit, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenLoadCallback done);
    std::shared_ptr<DirectInterstitial> CreateInterstitial(const std::string& unit);

    // What the UI draws, and the player's close.
    std::optional<FullScreenAdView> OnScreen() const;
    bool Close();

    // Tests and the driver.
    void SetScripted(bool scripted);
    DirectScript Script();
    void SetNoticeWait(std::chrono::milliseconds limit) { noticeWait_ = limit; }
    std::chrono::milliseconds NoticeWait() const { return noticeWait_; }
    bool OnNoticeThread() const { return thread_.IsCurrent(); }
    std::thread::id noticeThreadId() const { return thread_.id(); }
    std::size_t PendingAnswers() const;

    void BeginFrame() override;
    // Answers the network has handed to its notice thread so far.
    std::uint64_t answersGiven() const { return answersGiven_; }

private:
    friend class DirectScript;
    // Runs the work on the notice thread in order and waits, bounded; false when it overran.
    bool Deliver(std::vector<std::function<void()>> work);
    DirectCore& core() { return *core_; }

    engine::Runtime& runtime_;
    engine::MainThreadQueue::Poster mainThread_;
    std::shared_ptr<DirectCore> core_;
    std::chrono::milliseconds noticeWait_ = kDefaultNoticeWait;
    std::uint64_t answersGiven_ = 0;
    NoticeThread thread_;  // last: joined before the state its notices use goes away
};

}  // namespace sdk
