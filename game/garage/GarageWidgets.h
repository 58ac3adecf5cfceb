// Small pieces both garage screens draw: a coin, a panel plate, a round badge, a dimmed modal, a
// short notice.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UiBuild.h"

#include <functional>
#include <string>

namespace starlap::garage {

inline constexpr glm::vec4 kCoin{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr glm::vec4 kCoinMark{0.62f, 0.38f, 0.02f, 1.0f};
inline constexpr glm::vec4 kCard{0.18f, 0.23f, 0.37f, 1.0f};
inline constexpr glm::vec4 kAd{0.52f, 0.36f, 0.95f, 1.0f};

// A gold coin of `size` centred at `place`.
engine::Image& Coin(engine::Transform& parent, const ui::Place& place, float size);
inline constexpr glm::vec4 kPanelSolid{0.12f, 0.16f, 0.27f, 1.0f};

// A small rounded plate (buttons, pills, cards): its corners are a fixed share of its height.
engine::Image& Plate(const std::string& name, engine::Transform& parent, const ui::Place& place,
                     const glm::vec4& color = kPanelSolid);
// A large panel with corners of `radius` reference pixels whatever its size: two crossed
// rectangles and four discs under a clear image that takes the presses.
engine::Image& Panel(const std::string& name, engine::Transform& parent, const ui::Place& place,
                     const glm::vec4& color = kPanelSolid, float radius = 40.0f);
// A round badge with a short mark ("!", "$"), for notices on buttons.
engine::GameObject& Badge(const std::string& name, engine::Transform& parent, const ui::Place& place,
                          const std::string& mark, const glm::vec4& color);
// A full-screen dim that swallows presses, with a centred Panel of `size`; returns the panel.
engine::Transform& Modal(const std::string& name, engine::Transform& parent, glm::vec2 size, engine::GameObject*& root);
// A small "AD" tag, the sign of a rewarded ad.
engine::Image& AdTag(engine::Transform& parent, const ui::Place& place);
// A short warning on a plate in the warning colour, hidden until shown. It takes no presses, so
// it never stands between the player and a button.
engine::GameObject& Notice(const std::string& name, engine::Transform& parent, const ui::Place& place,
                           const std::string& text);

// Shows or hides an object the template may have left out.
inline void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

// Binds a click to a handler of a screen that does nothing once the screen is gone.
template <class T, class F>
void Bind(engine::Button& button, T& owner, F action) {
    engine::Ref<T> self = &owner;
    button.onClick.AddListener([self, action] {
        if (T* o = self.Get()) action(*o);
    });
}

}  // namespace starlap::garage
