// Small builders for the game's screen templates: canvases, rectangles, images and labels laid
// out in the 1920x1080 reference space of the game's canvases.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <string>

namespace starlap::ui {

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

// A root canvas scaled from the 1920x1080 reference, drawn at `sortingOrder`.
engine::GameObject& MakeCanvas(const std::string& name, engine::Transform* parent, int sortingOrder);
engine::GameObject& MakeRect(const std::string& name, engine::Transform& parent, const Place& place,
                             bool active = true);
engine::Image& MakeImage(const std::string& name, engine::Transform& parent, const Place& place,
                         const glm::vec4& color, const std::string& sprite = "");
engine::Text& MakeText(const std::string& name, engine::Transform& parent, const Place& place, const std::string& text,
                       float fontSize, const glm::vec4& color,
                       engine::TextAlign align = engine::TextAlign::MiddleCenter);

// The game's palette, so screens share one look.
namespace color {
inline constexpr glm::vec4 kNight{0.07f, 0.09f, 0.16f, 1.0f};
inline constexpr glm::vec4 kPanel{0.12f, 0.16f, 0.27f, 0.94f};
inline constexpr glm::vec4 kAccent{1.0f, 0.74f, 0.18f, 1.0f};
inline constexpr glm::vec4 kSky{0.36f, 0.72f, 0.98f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace color

}  // namespace starlap::ui
