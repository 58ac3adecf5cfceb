/*
 * Turns Place values into laid-out objects for the screen builders. The Place functions only
 * compute anchors, position, size and pivot; MakeRect creates an object and applies a Place to it,
 * MakeImage and MakeText add their component to such a rectangle, and MakeButton combines the two.
 * MakeCanvas makes the root the others hang from, so a screen needs it first.
 */
#include "game/ui/UiBuild.h"

#include "engine/ui/CanvasScaler.h"

namespace starlap::ui {

Place Fill() { return Place{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }

Place At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) { return Place{anchor, anchor, offset, size, {0.5f, 0.5f}}; }

// The size of a stretched rectangle is added to the span between its anchors, so the inset counts
// twice: 10 gives -20 on each axis, which the centred pivot splits into 10 off each side.
Place Band(glm::vec2 minAnchor, glm::vec2 maxAnchor, float inset) {
    return Place{minAnchor, maxAnchor, {0, 0}, {-2.0f * inset, -2.0f * inset}, {0.5f, 0.5f}};
}

Place Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 margin) {
    // Pushed inwards: away from whichever edge the anchor sits on.
    const glm::vec2 inward = (glm::vec2(0.5f) - anchor) * 2.0f;
    // For anchor {1, 0.5} and margin {20, 20}, inward is {-1, 0} and the position {-20, 0}: left
    // from the right edge, with no vertical shift. Using the anchor as the pivot too lines the
    // rectangle's own edge up with the parent's.
    return Place{anchor, anchor, margin * inward, size, anchor};
}

engine::GameObject& MakeCanvas(const std::string& name, engine::Transform* parent, Layer layer) {
    auto* go = engine::GameObject::Create(name, parent);
    auto& canvas = go->AddComponent<engine::Canvas>();
    canvas.sortingOrder = static_cast<int>(layer);
    // Only a canvas under a parent needs the override, so that its layer decides the drawing order
    // and not its place in the parent.
    canvas.overrideSorting = parent != nullptr;
    auto& scaler = go->AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1920.0f, 1080.0f};
    // The whole 1920x1080 reference fits in any window shape: a wider or taller window only adds
    // room at the edges, so what is laid out apart at 16:9 stays apart at 4:3, 16:10 and 21:9.
    scaler.screenMatchMode = engine::CanvasScaler::MatchMode::Expand;
    engine::RectTransform::Of(*go).Stretch();
    return *go;
}

void Apply(engine::RectTransform& rt, const Place& place) {
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.pivot = place.pivot;
    rt.sizeDelta = place.size;
    rt.anchoredPosition = place.position;
}

engine::GameObject& MakeRect(const std::string& name, engine::Transform& parent, const Place& place, bool active) {
    auto* go = engine::GameObject::Create(name, &parent, active);
    Apply(engine::RectTransform::Of(*go), place);
    return *go;
}

engine::Image& MakeImage(const std::string& name, engine::Transform& parent, const Place& place, const glm::vec4& color,
                         const std::string& sprite) {
    auto& go = MakeRect(name, parent, place);
    auto& img = go.AddComponent<engine::Image>();
    img.color = color;
    img.sprite = sprite;
    return img;
}

engine::Text& MakeText(const std::string& name, engine::Transform& parent, const Place& place, const std::string& text,
                       float fontSize, const glm::vec4& color, engine::TextAlign align) {
    auto& go = MakeRect(name, parent, place);
    auto& label = go.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = align;
    return label;
}

namespace style {
ButtonStyle Primary() { return {color::kAccent, color::kNight, 64.0f}; }
ButtonStyle Secondary() { return {color::kSky, color::kNight, 56.0f}; }
}  // namespace style

engine::Button& MakeButton(const std::string& name, engine::Transform& parent, const Place& place, const std::string& label,
                           const ButtonStyle& look) {
    auto& plate = MakeImage(name, parent, place, look.plate, "rounded");
    // The caption is a child that fills the plate, while the Button sits on the plate itself,
    // beside its Image.
    MakeText("Label", plate.transform(), Fill(), label, look.fontSize, look.label);
    return plate.gameObject().AddComponent<engine::Button>();
}

}  // namespace starlap::ui
