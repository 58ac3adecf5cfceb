// UiInput: pointer input for the UI. The window layer (mouse, touch) and the test driver call it
// with screen points (pixels, origin top-left, y down) and a pointer id per finger, so several
// fingers can hold several widgets at once. Pointer 0 is the mouse, 1 and up are fingers (a press
// notes which as Input's last device).
//
// Hit testing goes through the UI in drawing order, topmost first: canvases by sortingOrder,
// then hierarchy order, later siblings on top. A candidate is an enabled Graphic with
// raycastTarget on an active object, inside every mask above it, with no CanvasGroup above it
// that turns blocksRaycasts off. The topmost candidate catches the pointer even if nothing on it
// reacts (a full-screen blocker swallows everything below it). The event then goes to the first
// enabled Selectable from that object upwards that takes its kind of event; if that widget is
// not interactable the event stops there without effect.
//
// Press and release are separate events (pedals). A click is a press and a release on the same
// widget, unless a drag took the press over in between.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GameObject;
class Selectable;

struct UiPointerResult {
    GameObject* hit = nullptr;       // topmost raycast target under the pointer (null: none)
    GameObject* receiver = nullptr;  // the widget that reacted (null: nothing did)
    bool clicked = false;            // the release completed a click on `receiver`
};

class UiInput {
public:
    // Screen points farther than this from the press start a drag.
    static constexpr float kDragThreshold = 10.0f;

    static UiPointerResult Press(glm::vec2 screenPoint, int pointerId = 0);
    static UiPointerResult Move(glm::vec2 screenPoint, int pointerId = 0);
    static UiPointerResult Release(glm::vec2 screenPoint, int pointerId = 0);
    // Press and release at the same point.
    static UiPointerResult Click(glm::vec2 screenPoint, int pointerId = 0);
    // A wheel or two-finger scroll over the point; y > 0 scrolls up.
    static UiPointerResult Scroll(glm::vec2 screenPoint, glm::vec2 delta);
    // Lets go of every held pointer without clicks (the window lost focus).
    static void CancelAll();

    // The screen centre of a widget's rectangle; false if it is not shown.
    static bool CenterOf(GameObject& widget, glm::vec2& screenPoint);
    // Clicks at the centre of `widget` through real hit testing: whatever covers it gets the
    // click instead, and the result says who did.
    static UiPointerResult ClickWidget(GameObject& widget, int pointerId = 0);

    // Topmost raycast target under the point, and all of them topmost first.
    static GameObject* Raycast(glm::vec2 screenPoint);
    static std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint);
    static bool IsPointerOverUi(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    static bool IsPointerDown(int pointerId);
};

}  // namespace engine
