// Every screen by keys and pad: the arrow keys, the d-pad and the left stick move the focus
// between the pressable widgets on top (engine::UiFocus), Return, Space and pad A press the one
// that has it; Escape and pad B go back through the screens' own back actions (UIManager), or
// close a full-screen ad that may be closed. While a level is being driven the keys drive the
// car instead. A screen may keep a key for itself (the main menu's Left and Right browse the
// cars): UICanvas::KeepsKey. It sits on the screen manager's object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace starlap {

class FocusKeys : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    // True while a level is being driven: then the keys are the car's.
    static bool Driving();

private:
    bool Kept(engine::KeyCode key) const;
    bool Went(std::initializer_list<engine::KeyCode> keys) const;
};

}  // namespace starlap
