// The no-connection gate of the "Home" and "GamePlay" scenes: a panel over everything, shown
// whenever a check (every 0.5 s of game time) finds the device without a network, and dismissed
// only by its Continue button once a network (mobile data or a local network) is there again.
// Getting the network back does not hide it by itself. A scene object of its scene, not a screen
// of the UI manager; it checks from its first frame on, and not while the game is paused. Over a
// level it holds the game still (GamePause) until it goes; no key reaches the screens under it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace starlap {

class CanvasNoInternet : public engine::Component {
public:
    static constexpr float kCheckSeconds = 0.5f;

    engine::Ref<engine::GameObject> objPanel;  // the covering panel, hidden at first

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void BtnContinue();

    // The panel of the current scene's gate is up (keys of the screens under it then do nothing).
    static bool Covering();

private:
    engine::Routine Check();
    void Show(bool shown);

    static inline engine::Ref<CanvasNoInternet> current_;  // the gate of the scene shown now
    bool holding_ = false;  // this gate holds the game (its panel covers a level)
};

// The gate's canvas as a root object of the scene being built ("CanvasNoInternet").
engine::GameObject& BuildNoInternetGate();

}  // namespace starlap
