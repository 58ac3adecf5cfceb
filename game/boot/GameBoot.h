// The boot: waits for the loading screen and the sound manager, loads the player record, waits
// for the loading bar, fades to "Home" (or straight into the level the command line asked for),
// saves the record, and drops a launch ad still pending a second after the fade began. It sits
// on the game manager's object, which keeps the run-wide data.
#pragma once

#include "engine/core/Component.h"

namespace starlap {

class GameBoot : public engine::Component {
public:
    // How long after the fade begins a launch ad may still show.
    static constexpr float kLaunchAdWindow = 1.0f;

    void Start() override;

private:
    engine::Routine Boot();
};

}  // namespace starlap
