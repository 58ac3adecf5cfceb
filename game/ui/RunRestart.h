// The instant restart: the restart action starts the level over in place (IngameManager::Restart:
// the car behind the start line, the run, the clock and the coins cleared, no scene load) during
// the run, from the pause menu, and on the victory and fail screens. It counts as a replay for
// the ad policy: the interstitial is asked for as the pause menu's REPLAY asks, the policy's
// capping decides, and an ad that shows holds the restarted level until it closes. It does not
// act while something covers the level (a full-screen ad, the no-connection gate, a pending scene
// change) or another screen (the settings) is on top.
//
// The action is the bindings' Restart (R and the pad's Y unless rebound on the controls page).
#pragma once

#include "engine/core/Component.h"

namespace starlap {

class RunRestart : public engine::Component {
public:
    // The restart action went down this frame.
    static bool Pressed();
    // A restart may happen now.
    static bool Allowed();
    // Restarts now (the ad request first, then the level, then the pause menu lets go).
    static void Restart();

    void Update() override;
};

}  // namespace starlap
