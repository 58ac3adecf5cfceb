// UiFocus: the keyboard's and the pad's place on the screen. One pressable widget (a Button or a
// Slider) at a time has the focus; the arrow keys move it to the nearest reachable widget in
// their direction, and pressing clicks it through real hit testing, as a finger would. A widget
// is reachable when a press at its centre would reach it: covered widgets (under an ad, a dim
// panel, another screen) are out of reach, so the focus always stays on what is on top.
//
// The focused widget gets a ring in the draw list while the ring is shown; a pointer press hides
// it until the next key. A widget carrying FocusFirst is where the focus goes when the one it
// had is gone (a screen opened or closed); without one the largest reachable widget is taken.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GameObject;
class Selectable;

// Marks the widget of its panel that should have the focus first.
class FocusFirst : public Component {};

class UiFocus {
public:
    enum class Dir { Up, Down, Left, Right };

    static GameObject* Focused();
    static void Focus(GameObject* widget);
    // The focused widget is still shown, pressable and not covered.
    static bool FocusedReachable();
    // When the focus is gone (or was never set), takes the first one of what is reachable now.
    // Returns whether something has the focus afterwards.
    static bool EnsureFocus();
    // Moves toward `d`: the nearest reachable widget whose centre lies that way, past the focused
    // widget's own edge (one level with it is beside it), favouring ones straight ahead over ones
    // off to the side. False (focus unchanged) when there is none.
    static bool Move(Dir d);
    // Clicks the focused widget at its centre; false when nothing reachable has the focus.
    static bool Press();

    static bool ringShown();
    static void ShowRing(bool shown);
    static void SetRingColor(const glm::vec4& color);
    static glm::vec4 ringColor();
    // The dark edge drawn on both sides of the ring.
    static void SetRingEdgeColor(const glm::vec4& color);
    static glm::vec4 ringEdgeColor();
    // The focused widget's rectangle on a screen of `screen` pixels, grown by `margin`; false
    // when the ring is hidden or nothing reachable has the focus.
    static bool RingRect(glm::vec2 screen, float margin, UiRect& out);

    // Pressable, shown, not covered: what the keys can reach now, in drawing order.
    static std::vector<Selectable*> Reachable();
    static void Reset();
};

}  // namespace engine
