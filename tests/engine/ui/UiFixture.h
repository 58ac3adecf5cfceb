// Shared scene building for the UI tests: a 1920x1080 reference canvas on a screen of chosen
// size, and small helpers for rectangles, images and buttons placed by centre and size.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    UiTest() { engine::Screen::SetSize(1920, 1080); }
    ~UiTest() override {
        engine::UiInput::CancelAll();
        engine::Screen::SetSize(1280, 720);
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0.0f) {
        auto* go = engine::GameObject::Create(name);
        auto& canvas = go->AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        auto& scaler = go->AddComponent<engine::CanvasScaler>();
        scaler.referenceResolution = {1920.0f, 1080.0f};
        scaler.matchWidthOrHeight = match;
        return go;
    }

    // A rectangle anchored at the parent's centre, its centre at `center` (canvas units, y up).
    engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 center,
                                 glm::vec2 size) {
        auto* go = engine::GameObject::Create(name, &parent->transform());
        auto& r = engine::RectTransform::Of(*go);
        r.sizeDelta = size;
        r.anchoredPosition = center;
        return go;
    }

    engine::Image& MakeImage(const std::string& name, engine::GameObject* parent, glm::vec2 center, glm::vec2 size) {
        return MakeRect(name, parent, center, size)->AddComponent<engine::Image>();
    }

    engine::Button& MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 center,
                               glm::vec2 size, int* clicks = nullptr) {
        auto* go = MakeRect(name, parent, center, size);
        go->AddComponent<engine::Image>();
        auto& b = go->AddComponent<engine::Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Screen point (y down) of a canvas point given from the canvas centre (y up), at scale 1.
    static glm::vec2 At(glm::vec2 fromCenter) { return {960.0f + fromCenter.x, 540.0f - fromCenter.y}; }

    engine::Runtime rt;
};

}  // namespace uitest
