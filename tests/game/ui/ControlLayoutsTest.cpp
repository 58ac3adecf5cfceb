// The four on-screen control layouts: where the thumbs go in each, and that each one steers
// through the axis "Horizontal" and lets go when the controls are hidden.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiScreen.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/ControlLayouts.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

class ControlLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::Input::Reset();
        // A level manager that never starts: the layouts only need its fields and handlers.
        auto* go = engine::GameObject::Create("IngameManager", nullptr, false);
        manager = &go->AddComponent<IngameManager>();
        manager->finish = true;  // the pedal handlers do nothing; this test is about the layouts
        controls = &BuildControlLayouts(*manager, nullptr);
        rt.Frame(kStep);
    }
    void TearDown() override { engine::UiInput::CancelAll(); }

    void Show(int layout) {
        for (int i = 0; i < kControlLayoutCount; ++i) manager->controll_options[static_cast<std::size_t>(i)]->SetActive(i == layout);
        rt.Frame(kStep);
    }
    // Horizontal position of a control's centre, 0 at the left edge of the screen, 1 at the right.
    float X(engine::Transform& t) {
        glm::vec2 p{};
        EXPECT_TRUE(engine::UiInput::CenterOf(t.gameObject(), p)) << t.gameObject().name << " is not shown";
        return p.x / engine::UiScreen::Size().x;
    }
    glm::vec2 Centre(engine::GameObject& go) {
        glm::vec2 p{};
        engine::UiInput::CenterOf(go, p);
        return p;
    }

    static constexpr float kStep = 1.0f / 64.0f;
    engine::Runtime rt;
    IngameManager* manager = nullptr;
    engine::GameObject* controls = nullptr;
};

TEST_F(ControlLayoutsTest, EachLayoutPutsTheThumbsElsewhereAndSteersThroughTheAxis) {
    struct Row {
        int layout;
        float gasFrom, gasTo;     // where the accelerator sits
        float leftFrom, leftTo;   // where steering left is done
        float rightFrom, rightTo; // and steering right
    };
    const Row rows[] = {
        {0, 0.75f, 1.0f, 0.0f, 0.25f, 0.0f, 0.4f},
        {1, 0.75f, 1.0f, 0.0f, 0.3f, 0.0f, 0.3f},   // one stick for both
        {2, 0.4f, 0.65f, 0.0f, 0.2f, 0.8f, 1.0f},   // steering split to the corners
        {3, 0.0f, 0.25f, 0.6f, 1.0f, 0.75f, 1.0f},
    };
    ASSERT_EQ(manager->controll_options.size(), 4u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layout);
        const auto i = static_cast<std::size_t>(r.layout);
        Show(r.layout);
        EXPECT_GE(X(*manager->controls_up[i]), r.gasFrom);
        EXPECT_LE(X(*manager->controls_up[i]), r.gasTo);
        for (auto* t : {manager->controls_down[i].Get(), manager->controls_phanh[i].Get()}) EXPECT_NE(t, nullptr);
        const float left = X(*manager->controls_left[i]), right = X(*manager->controls_right[i]);
        EXPECT_TRUE(left >= r.leftFrom && left <= r.leftTo) << left;
        EXPECT_TRUE(right >= r.rightFrom && right <= r.rightTo) << right;

        // Steer left with the thumb as a player would, then let go.
        auto* stick = manager->controll_options[i]->transform().Find("Joystick");
        glm::vec2 thumb = Centre(stick ? stick->gameObject() : manager->controls_left[i]->gameObject());
        engine::UiInput::Press(thumb);
        if (stick) engine::UiInput::Move(thumb += glm::vec2(-200, 0));
        rt.Frame(kStep);
        EXPECT_LT(engine::Input::GetAxis("Horizontal"), -0.5f);
        engine::UiInput::Release(thumb);
        rt.Frame(kStep);
        EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f) << "let go";
    }
}

TEST_F(ControlLayoutsTest, HidingTheControlsWhileSteeringStopsTheSteering) {
    Show(0);
    engine::UiInput::Press(Centre(manager->controls_right[0]->gameObject()));
    rt.Frame(kStep);
    ASSERT_EQ(engine::Input::GetAxis("Horizontal"), 1.0f);
    controls->SetActive(false);  // the pause menu or the level's end
    rt.Frame(kStep);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
    controls->SetActive(true);
    rt.Frame(kStep);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f) << "the old press does not come back";
}

}  // namespace
