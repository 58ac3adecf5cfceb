// Every screen by keys and pad: the arrow keys, the d-pad and the left stick move the focus
// between the pressable widgets on top (engine::UiFocus), Return, Space and pad A press the one
// that has it; Escape and pad B go back through the screens' own back actions (UIManager), or
// close a full-screen ad that may be closed. While a level is being driven the keys drive the
// car instead. A screen may keep a key for itself (the main menu's Left and Right browse the
// cars): UICanvas::KeepsKey. While the keys are in use the ring follows the screens: a screen
// that opens, or a focused widget that goes or is covered, hands the focus at once to the first
// widget the keys can reach. A press acts once: the keys it used are spent for the frame
// (Input::UseKeyDown), so a screen it opened does not take it too. It sits on the screen
// manager's object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace starlap {

class FocusKeys : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    // True while a level is being driven: then the keys are the car's.
    static bool Driving();

private:
    bool Kept(engine::KeyCode key) const;
    // One of `keys` went down this frame and is the focus's (no screen keeps it); noted for UseKeys.
    bool Went(std::initializer_list<engine::KeyCode> keys);
    void UseKeys();
    void FollowScreen();

    std::vector<engine::KeyCode> used_;
    std::int64_t nextLook_ = 0;  // the frame FollowScreen may look for a widget again
};

}  // namespace starlap
