// What happens in the run of a level, told by the level manager to whoever listens: the screens
// open the HUD, the victory and the fail screen on these (and put them away at a restart), the
// command line's bot runs report them, the replay tape ends on them, the ghost starts on them.
// Gameplay never opens a screen itself.
//
// A listener belongs to a component and is dropped once that component is gone, so a listener
// can never be called on a destroyed owner. Listeners run on the main loop, in the order they
// subscribed, at the moment the event is raised (inside the physics step for a finish or a
// crash).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace starlap {

class IngameManager;

enum class RunEvent {
    Entered,    // the scene started: the HUD can open (the level is not built yet)
    NoLevel,    // the level could not be built; the game goes back home
    Started,    // the car crossed the start line: the clock runs
    Coin,       // a coin was picked up (counted at once; it reaches the HUD a moment later)
    Split,      // the car went through a split point (the newest of the manager's splits())
    Finished,   // the car crossed the finish line: the clock stopped
    Crashed,    // the car hit a hazard or fell into the sea
    Abandoned,  // the player left the run (replay, home or restart) before it ended on its own
    Restarted,  // a fresh run of the same level in the same scene: the car is behind the start line
};

const char* RunEventName(RunEvent e);

class RunEvents {
public:
    using Listener = std::function<void(RunEvent, IngameManager&)>;

    // `owner` holds the subscription: once it is destroyed the listener is never called again.
    static void Listen(engine::Component& owner, Listener listener);
    static void Raise(RunEvent e, IngameManager& run);

private:
    struct Entry {
        engine::Ref<engine::Component> owner;
        Listener listener;
    };
    static inline std::vector<Entry> listeners_;
};

}  // namespace starlap
