/*
 * Builds screen objects in layers: MakeRect creates the object and copies a Place onto its
 * rectangle, and MakeImage and MakeText add one component to such a rectangle. Each builder
 * returns a reference to what it made, so callers can go on adjusting it or use it as a parent.
 */
#include "game/ui/UiBuild.h"

#include "engine/ui/CanvasScaler.h"

namespace starlap::ui {

// The anchors span the parent from corner to corner, so zero size and zero offset mean exactly the
// parent's area.
Place Fill() { return Place{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }

// Both anchors are the same point, so size is the rectangle's own size: At({0.5, 0.5}, {200, 80})
// is 200 by 80 in the middle of the parent.
Place At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) { return Place{anchor, anchor, offset, size, {0.5f, 0.5f}}; }

engine::GameObject& MakeCanvas(const std::string& name, engine::Transform* parent, int sortingOrder) {
    auto* go = engine::GameObject::Create(name, parent);
    auto& canvas = go->AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // Only a canvas nested under a parent has to override sorting for its own order to count.
    canvas.overrideSorting = parent != nullptr;
    auto& scaler = go->AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1920.0f, 1080.0f};
    scaler.matchWidthOrHeight = 0.5f;
    engine::RectTransform::Of(*go).Stretch();
    return *go;
}

engine::GameObject& MakeRect(const std::string& name, engine::Transform& parent, const Place& place, bool active) {
    auto* go = engine::GameObject::Create(name, &parent, active);
    auto& rt = engine::RectTransform::Of(*go);
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.pivot = place.pivot;
    rt.sizeDelta = place.size;
    rt.anchoredPosition = place.position;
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

}  // namespace starlap::ui
