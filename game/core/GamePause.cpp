/*
 * Turns one flag per holder into a single engine time scale. Hold and Release pass through `ins`
 * to Set, which flips the flag, writes the time scale when the combined answer changes, and then
 * calls the listeners. Before Awake has set `ins`, the static calls do nothing or answer false.
 */
#include "game/core/GamePause.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace starlap {

const char* PauseHolderName(PauseHolder h) {
    switch (h) {
        case PauseHolder::Menu: return "the pause menu";
        case PauseHolder::FullScreenAd: return "a full-screen ad";
        case PauseHolder::Gate: return "the no-connection gate";
        case PauseHolder::Count: break;
    }
    return "?";
}

void GamePause::Awake() { ins = this; }

// A run that ends while something still holds the game must not leave the next one frozen.
void GamePause::OnDestroy() {
    if (Paused()) engine::Time::SetTimeScale(1.0f);
}

void GamePause::Hold(PauseHolder h) {
    if (ins) ins->Set(h, true);
}

void GamePause::Release(PauseHolder h) {
    if (ins) ins->Set(h, false);
}

bool GamePause::Held(PauseHolder h) { return ins && ins->held_[static_cast<std::size_t>(h)]; }

bool GamePause::Paused() {
    if (!ins) return false;
    return std::any_of(ins->held_.begin(), ins->held_.end(), [](bool b) { return b; });
}

void GamePause::Listen(engine::Component& owner, Listener listener) {
    if (ins) ins->listeners_.push_back({engine::Ref<engine::Component>(owner), std::move(listener)});
}

void GamePause::Set(PauseHolder h, bool held) {
    auto& slot = held_[static_cast<std::size_t>(h)];
    if (slot == held) return;
    const bool was = Paused();
    slot = held;
    const bool now = Paused();
    engine::Log::Info("pause: {} {} the game{}", PauseHolderName(h), held ? "holds" : "lets go of",
                      now ? "" : "; it runs again");
    // With the menu held, an ad's Hold leaves `was` and `now` both true, so the scale stays 0
    // until both have let go.
    if (was != now) engine::Time::SetTimeScale(now ? 0.0f : 1.0f);
    std::erase_if(listeners_, [](const Entry& e) { return !e.owner; });
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (!listeners_[i].owner) continue;
        // Copied because a listener may itself call Listen or Hold, and either can move the
        // entries of `listeners_` while the function is still running.
        Listener l = listeners_[i].listener;
        l(now);
    }
}

}  // namespace starlap
