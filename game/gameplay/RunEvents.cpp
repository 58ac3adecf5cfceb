/*
 * Keeps one process-wide list of listeners and calls them synchronously from Raise, which also
 * drops the entries whose owner is gone.
 */
#include "game/gameplay/RunEvents.h"

#include <algorithm>

namespace starlap {

const char* RunEventName(RunEvent e) {
    switch (e) {
        case RunEvent::Entered: return "entered";
        case RunEvent::NoLevel: return "no level";
        case RunEvent::Started: return "started";
        case RunEvent::Coin: return "coin";
        case RunEvent::Split: return "split";
        case RunEvent::Finished: return "finished";
        case RunEvent::Crashed: return "crashed";
        case RunEvent::Abandoned: return "abandoned";
        case RunEvent::Restarted: return "restarted";
    }
    return "?";
}

void RunEvents::Listen(engine::Component& owner, Listener listener) {
    listeners_.push_back({engine::Ref<engine::Component>(owner), std::move(listener)});
}

void RunEvents::Raise(RunEvent e, IngameManager& run) {
    std::erase_if(listeners_, [](const Entry& l) { return !l.owner; });
    // A listener may subscribe another (or destroy its owner): walk a snapshot by index.
    const std::size_t n = listeners_.size();
    // Listeners added during this event wait for the next one, as `n` is fixed; the second bound
    // is needed because a nested Raise may shrink the list.
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (!listeners_[i].owner) continue;
        // Called through a copy, since a Listen inside the callback can reallocate the vector.
        Listener l = listeners_[i].listener;
        l(e, run);
    }
}

}  // namespace starlap
