// Builders for the game's screen templates: canvases, rectangles, images, labels and buttons laid
// out in the 1920x1080 reference space of the game's canvases, the drawing layers, the palette,
// and the two helpers every screen uses: MakeScreen (a screen's canvas and component) and OnClick
// (a handler that does nothing once its screen is gone).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIID.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>

namespace starlap::ui {

// Where each kind of canvas draws, bottom to top. Canvases of one layer draw in hierarchy order,
// so the screen opened last is on top (UICanvas::Open moves it last).
enum class Layer : int {
    Controls = 50,     // the on-screen driving controls of a level (scene objects)
    Boot = 100,        // the loading screen of the boot
    Hud = 200,         // the level's HUD and its pause menu
    Screen = 300,      // full screens: victory, fail, menus, settings
    Popup = 400,       // panels over a screen
    Gate = 700,        // the no-connection panel of a scene, over every screen
    Loading = 800,     // the second loading overlay while a scene change is pending
    Fade = 900,        // the fade overlay
    Blocker = 950,     // the plain full-screen press blocker screen
    AdBlocker = 1000,  // the ads facade's input blocker
    Ads = 2000,        // ads drawn on screen
    Notice = 3000,     // the save-file notice, over every screen and ad (it waits while an ad is up)
};

// How far right of the centre a result panel sits so the medium-rectangle ad, shown at the
// middle of the left edge, never covers it.
inline constexpr float kBesideMrec = 330.0f;

struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 pivot{0.5f};
};

// Fills the parent.
Place Fill();
// A rectangle of `size` centred on the parent's point `anchor` (0..1), moved by `offset`.
Place At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0});
// The part of the parent between the anchors (0..1), stretching with it, inset by `inset` on
// every side.
Place Band(glm::vec2 minAnchor, glm::vec2 maxAnchor, float inset = 0.0f);
// A rectangle of `size` that sits inside the parent at `anchor` ({0, 0} bottom-left, {1, 1}
// top-right, {1, 0.5} the middle of the right edge), pushed inwards by `margin`.
Place Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 margin = {0, 0});

// A root canvas scaled from the 1920x1080 reference, drawn in `layer`. The reference area always
// fits inside the window (the canvas is 1920 wide or 1080 tall and at least that in the other
// direction), so rectangles anchored to different edges only move apart as the shape changes.
engine::GameObject& MakeCanvas(const std::string& name, engine::Transform* parent, Layer layer);
void Apply(engine::RectTransform& rect, const Place& place);
engine::GameObject& MakeRect(const std::string& name, engine::Transform& parent, const Place& place,
                             bool active = true);
engine::Image& MakeImage(const std::string& name, engine::Transform& parent, const Place& place,
                         const glm::vec4& color, const std::string& sprite = "");
engine::Text& MakeText(const std::string& name, engine::Transform& parent, const Place& place, const std::string& text,
                       float fontSize, const glm::vec4& color,
                       engine::TextAlign align = engine::TextAlign::MiddleCenter);

// The look of a button: its plate colour, its caption's colour and size.
struct ButtonStyle {
    glm::vec4 plate;
    glm::vec4 label;
    float fontSize = 64.0f;
};
namespace style {
ButtonStyle Primary();    // the button a player most likely wants (Next, Continue)
ButtonStyle Secondary();  // the others (Home, Settings)
}  // namespace style

// A rounded plate with a centred caption ("Label" child) and a Button on the plate.
engine::Button& MakeButton(const std::string& name, engine::Transform& parent, const Place& place,
                           const std::string& label, const ButtonStyle& look = style::Primary());

// A screen's template root: a canvas in `layer`, inactive, named after `id`, carrying the screen
// component T with its UI_ID and m_RootRect set.
template <class T>
std::pair<engine::GameObject&, T&> MakeScreen(UIID id, engine::Transform* parent, Layer layer) {
    auto& canvas = MakeCanvas(std::string(UIIDName(id)), parent, layer);
    canvas.SetActive(false);
    auto& screen = canvas.AddComponent<T>();
    screen.UI_ID = id;
    screen.m_RootRect = &engine::RectTransform::Of(canvas);
    return {canvas, screen};
}

// Binds a click to `owner.*handler`; once the owner is destroyed the click does nothing.
template <class T>
void OnClick(engine::Button& button, T& owner, void (T::*handler)()) {
    engine::Ref<T> self = &owner;
    button.onClick.AddListener([self, handler] {
        if (T* o = self.Get()) (o->*handler)();
    });
}

// Binds a held widget's press and release (pedals) the same way.
template <class T>
void OnHold(engine::PointerHandler& widget, T& owner, void (T::*down)(), void (T::*up)()) {
    engine::Ref<T> self = &owner;
    widget.onPointerDown.AddListener([self, down] {
        if (T* o = self.Get()) (o->*down)();
    });
    widget.onPointerUp.AddListener([self, up] {
        if (T* o = self.Get()) (o->*up)();
    });
}

// The game's palette, so screens share one look.
namespace color {
inline constexpr glm::vec4 kNight{0.07f, 0.09f, 0.16f, 1.0f};
inline constexpr glm::vec4 kPanel{0.12f, 0.16f, 0.27f, 0.94f};
inline constexpr glm::vec4 kPanelEdge{0.30f, 0.40f, 0.62f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.74f, 0.18f, 1.0f};
inline constexpr glm::vec4 kSky{0.36f, 0.72f, 0.98f, 1.0f};
inline constexpr glm::vec4 kGo{0.30f, 0.80f, 0.42f, 1.0f};
inline constexpr glm::vec4 kStop{0.92f, 0.30f, 0.28f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSoft{1.0f, 1.0f, 1.0f, 0.72f};
inline constexpr glm::vec4 kGhost{1.0f, 1.0f, 1.0f, 0.18f};  // an unearned star, an empty slot
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.38f};  // plates of HUD readouts over the level
inline constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace color

}  // namespace starlap::ui
