// Selectable: base of every widget that reacts to pointers (buttons, sliders, scroll bars,
// scroll views, pedals, the joystick). UiInput finds the receiver of an event by walking up from
// the graphic under the pointer to the first enabled Selectable that handles that kind of event;
// a receiver that is not interactable swallows the event without reacting.
//
// With tintTransition the widget's own Graphic is tinted by its state in the draw list
// (normal, pressed, not interactable), so a disabled button looks disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

#include <glm/glm.hpp>

namespace engine {

class Selectable : public Component {
public:
    // The pressable flag; CanvasGroups above can veto it as well.
    bool interactable = true;

    bool tintTransition = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Enabled, active, its own flag set and no CanvasGroup above forbidding input.
    bool IsInteractable() const;
    bool isPressed() const { return pressCount_ > 0; }
    // The tint the draw list multiplies into this object's graphic.
    glm::vec4 CurrentTint() const;

    // --- which events this widget takes -----------------------------------------------------
    virtual bool HandlesPress() const { return true; }  // down, up and click
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }

    // --- hooks, called by UiInput on an interactable receiver --------------------------------
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    // Also sent when the pointer went up elsewhere, or the press was taken over by a drag.
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    // Down and up on this same widget.
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
    virtual void OnScroll(glm::vec2 /*delta*/) {}

    void OnDisable() override;

    // "object/child" path of this widget, for log lines.
    std::string path() const;

    // Bookkeeping of the fingers holding the widget, kept by UiInput.
    void NotePressed() { ++pressCount_; }
    void NoteReleased() { pressCount_ = pressCount_ > 0 ? pressCount_ - 1 : 0; }

private:
    int pressCount_ = 0;
};

}  // namespace engine
