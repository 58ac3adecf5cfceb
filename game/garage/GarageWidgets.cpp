/*
 * Builds the garage's small widgets by nesting images and texts from the ui helpers under a parent
 * transform. Decorative parts turn off their raycast target, so a press goes on to whatever lies
 * beneath them. Modal is built on Panel and Notice on Plate, and text sizes follow from the
 * widget's height or given size.
 */
#include "game/garage/GarageWidgets.h"

namespace starlap::garage {

engine::Image& Coin(engine::Transform& parent, const ui::Place& place, float size) {
    auto& coin = ui::MakeImage("Coin", parent, place, kCoin, "circle");
    coin.raycastTarget = false;
    auto& inner = ui::MakeImage("Rim", coin.transform(), ui::Band({0, 0}, {1, 1}, size * 0.14f),
                                glm::vec4(1.0f, 0.88f, 0.42f, 1.0f), "circle");
    inner.raycastTarget = false;
    ui::MakeText("Mark", coin.transform(), ui::Fill(), "$", size * 0.56f, kCoinMark);
    return coin;
}

engine::Image& Plate(const std::string& name, engine::Transform& parent, const ui::Place& place, const glm::vec4& color) {
    return ui::MakeImage(name, parent, place, color, "rounded");
}

engine::Image& Panel(const std::string& name, engine::Transform& parent, const ui::Place& place, const glm::vec4& color,
                     float radius) {
    // The parent image is fully transparent and only takes the presses; the visible pieces are its
    // children, and part() turns their raycast target off.
    auto& panel = ui::MakeImage(name, parent, place, glm::vec4(0.0f));
    auto& t = panel.transform();
    auto part = [&](const char* n, const ui::Place& p, const char* sprite) {
        ui::MakeImage(n, t, p, color, sprite).raycastTarget = false;
    };
    // Nothing is drawn twice (a software rasteriser pays for every covered pixel): a full-height
    // middle, two side strips between the corners, and the four corner discs.
    const float d = 2.0f * radius;
    // For a 400 by 300 panel with radius 40, d is 80: the middle is 320 by 300, each side strip 40
    // by 220 and each corner disc 80 across. The strips are centred 20 in from their edge, half
    // their width.
    part("Middle", ui::Place{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-d, 0}}, "");
    part("Left", ui::Place{.anchorMin = {0, 0}, .anchorMax = {0, 1}, .position = {radius * 0.5f, 0}, .size = {radius, -d}}, "");
    part("Right", ui::Place{.anchorMin = {1, 0}, .anchorMax = {1, 1}, .position = {-radius * 0.5f, 0}, .size = {radius, -d}},
         "");
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
        part("Corner", ui::Corner(corner, {d, d}), "circle");
    }
    return panel;
}

engine::GameObject& Badge(const std::string& name, engine::Transform& parent, const ui::Place& place,
                          const std::string& mark, const glm::vec4& color) {
    auto& badge = ui::MakeImage(name, parent, place, color, "circle");
    badge.raycastTarget = false;
    // The mark is sized from place.size.y, so the place needs a real height: 50 gives a 31 mark,
    // while a purely stretched place with size 0 would give none. AdTag and Notice size their text
    // the same way.
    ui::MakeText("Mark", badge.transform(), ui::Fill(), mark, place.size.y * 0.62f, ui::color::kNight);
    return badge.gameObject();
}

engine::Transform& Modal(const std::string& name, engine::Transform& parent, glm::vec2 size, engine::GameObject*& root) {
    auto& dim = ui::MakeImage(name, parent, ui::Fill(), ui::color::kDim);
    // `root` is the dim behind the panel, so switching it hides the whole modal; the returned
    // panel is where the content goes.
    root = &dim.gameObject();
    auto& panel = Panel("Panel", dim.transform(), ui::At({0.5f, 0.5f}, size));
    return panel.transform();
}

engine::Image& AdTag(engine::Transform& parent, const ui::Place& place) {
    auto& tag = ui::MakeImage("AdTag", parent, place, kAd, "rounded");
    tag.raycastTarget = false;
    ui::MakeText("Label", tag.transform(), ui::Fill(), "AD", place.size.y * 0.6f, ui::color::kWhite);
    return tag;
}

engine::GameObject& Notice(const std::string& name, engine::Transform& parent, const ui::Place& place,
                           const std::string& text) {
    auto& plate = Plate(name, parent, place, ui::color::kStop);
    plate.raycastTarget = false;
    ui::MakeText("Text", plate.transform(), ui::Fill(), text, place.size.y * 0.44f, ui::color::kWhite);
    // Starts inactive; the caller activates the returned object to show it.
    plate.gameObject().SetActive(false);
    return plate.gameObject();
}

}  // namespace starlap::garage
