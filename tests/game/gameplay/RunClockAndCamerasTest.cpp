// The run clock's text and the chase cameras, on bare objects.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/IngameManager.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

TEST(RunClock, MinutesThenSecondsToTheMillisecond) {
    struct Row {
        float seconds;
        const char* text;
    };
    for (Row r : {Row{0.0f, "00:00.000"}, Row{65.25f, "01:05.250"}, Row{754.5f, "12:34.500"}, Row{59.9996f, "01:00.000"},
                  Row{6000.0f, "100:00.000"}}) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(IngameManager::RunTimeText(r.seconds), r.text);
    }
}

struct CameraScene {
    engine::Runtime rt;
    engine::GameObject* car = nullptr;
    engine::Transform* focus = nullptr;
    CameraScene() {
        car = engine::GameObject::Create("Car");
        car->tag = "Player";
        car->transform().SetPosition({10, 0, -20});
        focus = &engine::GameObject::Create("focus", &car->transform())->transform();
        focus->localPosition = {0, 1, 0};
    }
};

TEST(ChaseCamera, StartsAtTheMiddleDistanceAndTabCyclesTheThree) {
    CameraScene s;
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->AddComponent<engine::Camera>();
    auto& chase = cam->AddComponent<cameraController>();
    s.rt.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(cam->GetComponent<engine::Camera>()->fieldOfView, 68.0f);
    ASSERT_EQ(chase.target(), s.focus);
    struct Row {
        int index;
        float behind, above;
    };
    // Each step moves half way, so 40 steps put it on the viewing point.
    for (Row r : {Row{1, 7.5f, 1.0f}, Row{2, 8.4f, 1.6f}, Row{0, 2.0f, 0.0f}, Row{1, 7.5f, 1.0f}}) {
        SCOPED_TRACE(r.index);
        if (r.index != 1 || chase.locationIndicator() != 1) {
            engine::Input::SetKey(engine::KeyCode::Tab, true);
            s.rt.RunFrames(1, 0.02f);
            engine::Input::SetKey(engine::KeyCode::Tab, false);
        }
        s.rt.RunFrames(40, 0.02f);
        EXPECT_EQ(chase.locationIndicator(), r.index);
        const glm::vec3 expected = s.focus->position() + glm::vec3(0, 0, r.behind) + glm::vec3(0, r.above, 0);
        EXPECT_NEAR(glm::length(cam->transform().position() - expected), 0.0f, 1e-3f);
    }
}

TEST(FollowCamera, SnapsOntoItsPointWhenFollowSpeedTimesDtReachesOne) {
    CameraScene s;
    auto* cam = engine::GameObject::Create("Main Camera");
    auto& follow = cam->AddComponent<CameraFollow>();
    follow.transToFollow = &s.car->transform();
    follow.offset = {1, 2, -5};
    follow.followSpeed = 50.0f;
    follow.lookSpeed = 0.0f;
    const glm::quat start = cam->transform().rotation();
    follow.Step(0.02f);
    EXPECT_NEAR(glm::length(cam->transform().position() - glm::vec3(11, 2, -15)), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(cam->transform().rotation(), start)), 1.0f, 1e-6f) << "look speed 0 never turns";
    follow.lookSpeed = 1000.0f;
    follow.Step(0.02f);
    const glm::vec3 aim = glm::normalize(glm::vec3(10, 1.9f, -20) - cam->transform().position());
    EXPECT_NEAR(glm::dot(cam->transform().forward(), aim), 1.0f, 1e-4f) << "aims 1.9 above the car";
}

}  // namespace
