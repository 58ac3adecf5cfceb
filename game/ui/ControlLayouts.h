// The on-screen driving controls of a level: four layouts (control schemes 0..3) under one
// parent, `obj_uiControll`, each with an accelerator, a reverse pedal, a brake, steer-left and
// steer-right, and a widget that feeds the input axis "Horizontal" (steer buttons, or a joystick
// in layout 1). They differ where the thumbs go:
//   0  steer buttons bottom-left, pedals bottom-right
//   1  a joystick bottom-left, pedals bottom-right
//   2  steering split to the two bottom corners, pedals between them
//   3  pedals bottom-left, steer buttons bottom-right
// The pedals call the level manager's press and release handlers. Keys and pad buttons reach the
// same handlers through their bindings (game/core/Bindings: accelerate, reverse, brake), and the
// steer keys feed "Horizontal" ramped (KeySteering). While the controls are switched off (pause,
// the level's end) nothing is held: that lets go of every pedal and of the steering.
//
// Shown or not is another matter (game/core/TouchControls): the controls are drawn for touch and
// see-through while keys or a pad drive, and ControlInput keeps running either way, so hidden
// controls never stop the keys and the pad.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"
#include "game/ui/KeySteering.h"

#include <vector>

namespace engine {
class Transform;
}

namespace starlap {

class IngameManager;

inline constexpr int kControlLayoutCount = 4;

// On obj_uiControll: turns held steer buttons into the axis, the joystick's lean into the steer
// handlers (so its arrows answer), and the pedal keys into pedal presses; and shows the controls
// or not. Automatically they show from the start of a level when the player's last press was a
// finger, and then whenever one of them is pressed (by a finger or the mouse), and they hide when
// a driving key or pad button goes down or the pad's stick leans. Hidden automatically they are
// drawn see-through but still take presses (a thumb on the hidden pedal brings them back); with
// "never" presses go through them.
class ControlInput : public engine::Component {
public:
    static constexpr const char* kSteerSource = "steer_buttons";  // source name on "Horizontal"
    static constexpr const char* kKeySource = "keys";             // the steer keys' source
    static constexpr float kStickArrowLean = 0.3f;                // joystick lean that lights an arrow

    engine::Ref<IngameManager> manager;
    struct SteerPair {
        engine::Ref<engine::PointerHandler> left, right;
    };
    std::vector<SteerPair> steerButtons;  // one pair per layout that has buttons
    engine::Ref<engine::Joystick> joystick;
    std::vector<engine::Ref<engine::Selectable>> touchables;  // every control a finger can hold
    engine::Ref<engine::CanvasGroup> group;                   // how the controls are shown
    KeySteerTuning keySteering;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Whether the controls are drawn now (their group's alpha is 1).
    bool shown() const;

private:
    void FeedSteerButtons();
    void FollowStick();
    void FollowKeys();
    void RampSteerKeys();
    void FollowTouch();
    bool AnyHeld() const;
    bool KeysOrPadDrive() const;

    bool touchDriving_ = false;  // automatic: the last input of the level was a finger or the mouse on them

    float fedSteer_ = 0.0f;  // what this component last gave the axis
    float keyAxis_ = 0.0f;   // the steer keys' ramped share of the axis
    int stickSide_ = 0;  // -1 leaning left, 1 right, 0 neither
    bool upKey_ = false;
    bool downKey_ = false;
};

// Builds the four layouts under a new canvas `obj_uiControll` (child of `parent`, or a root of the
// scene when null), fills the manager's control fields and binds the pedals to its handlers.
// The layouts start hidden; the manager's UpdateSteerControl shows the player's.
engine::GameObject& BuildControlLayouts(IngameManager& manager, engine::Transform* parent);

// A picture of layout `scheme` for the settings screens: the same controls at the same places, on
// a 1920x1080 rectangle centred in `parent` and scaled by `scale`; it takes no presses.
engine::GameObject& BuildControlPicture(int scheme, engine::Transform& parent, float scale);

}  // namespace starlap
