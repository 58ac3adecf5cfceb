// Who holds the game still: the pause menu, a full-screen ad on screen, the no-connection gate
// over a level. Game time stops (time scale 0: physics, scaled waits, tweens and the run clock)
// while any of them holds it, and runs again once the last one lets go, so an ad that closes over
// the pause menu leaves the game paused, and CONTINUE under an ad resumes only when the ad has
// gone. Parts with more to stop (the level's car and controls, the sounds) listen.
//
// It sits on the game manager's object and lives for the whole run; without it (tools, bare
// tests) holding does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <functional>
#include <vector>

namespace starlap {

enum class PauseHolder { Menu, FullScreenAd, Gate, Count };

const char* PauseHolderName(PauseHolder h);

class GamePause : public engine::Component {
public:
    static inline engine::Ref<GamePause> ins;
    using Listener = std::function<void(bool paused)>;

    void Awake() override;
    void OnDestroy() override;

    // Idempotent per holder: holding twice is holding once.
    static void Hold(PauseHolder h);
    static void Release(PauseHolder h);
    static bool Held(PauseHolder h);
    static bool Paused();
    // Told at every change of a holder (paused or not, as it stands after the change); dropped
    // once `owner` is gone.
    static void Listen(engine::Component& owner, Listener listener);

private:
    void Set(PauseHolder h, bool held);

    std::array<bool, static_cast<std::size_t>(PauseHolder::Count)> held_{};
    struct Entry {
        engine::Ref<engine::Component> owner;
        Listener listener;
    };
    std::vector<Entry> listeners_;
};

}  // namespace starlap
