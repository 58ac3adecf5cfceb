// The run clock's text and the chase cameras, on bare objects and over every car of the car table.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/IngameManager.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// --- the road ahead over every car ------------------------------------------------------------

constexpr float kAhead = 20.0f;      // m of road beyond the car's nose that must show
constexpr float kClearance = 0.25f;  // m the sight line keeps above (and beside) the body
constexpr float kFrameMargin = 4.0f; // degrees inside the top or bottom edge of the picture

// A body part's box in its own frame, grown by `grow`, and where it stands in the car's.
struct PartBox {
    glm::mat4 toPart;
    glm::vec3 half;
};

PartBox BoxOf(const CarPart& p, float grow) {
    glm::vec3 half = p.size * 0.5f;
    if (p.mesh == "cylinder") half = {p.size.x, p.size.y * 0.5f, p.size.x};
    if (p.mesh == "sphere") half = glm::vec3(p.size.x);
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(glm::quat(glm::radians(p.rotation)));
    return {glm::inverse(pose), half + glm::vec3(grow)};
}

// Whether the segment a-b (car frame) passes through the box: slabs in the part's frame.
bool Crosses(const PartBox& box, glm::vec3 a, glm::vec3 b) {
    a = glm::vec3(box.toPart * glm::vec4(a, 1.0f));
    b = glm::vec3(box.toPart * glm::vec4(b, 1.0f));
    float lo = 0.0f, hi = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float d = b[k] - a[k];
        if (std::abs(d) < 1e-6f) {
            if (std::abs(a[k]) > box.half[k]) return false;
            continue;
        }
        float t0 = (-box.half[k] - a[k]) / d, t1 = (box.half[k] - a[k]) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

// The road 20 m past the car's nose, on its centre line, seen from `camera`: no body part in the
// way, and inside the picture.
::testing::AssertionResult SeesTheRoadAhead(const CarSpec& car, const engine::Transform& camera, float fieldOfView) {
    float nose = 0.0f;
    for (const CarPart& p : car.parts) nose = std::min(nose, p.position.z - p.size.z * 0.5f);
    const glm::vec3 road(0.0f, 0.0f, nose - kAhead);  // the car stands at the origin facing -z
    const glm::vec3 eye = camera.position();
    for (std::size_t i = 0; i < car.parts.size(); ++i) {
        if (Crosses(BoxOf(car.parts[i], kClearance), eye, road)) return ::testing::AssertionFailure() << "part " << i << " hides it";
    }
    const glm::vec3 seen = glm::inverse(camera.rotation()) * (road - eye);
    const float below = glm::degrees(std::atan2(-seen.y, -seen.z));
    if (std::abs(below) > fieldOfView * 0.5f - kFrameMargin) {
        return ::testing::AssertionFailure() << "it is " << below << "° off the middle of a " << fieldOfView << "° picture";
    }
    return ::testing::AssertionSuccess();
}

TEST(ChaseCamera, EveryCarShowsTheRoadTwentyMetresAheadAtEachDistanceAndBehindTheFollowCamera) {
    for (const CarSpec& spec : CarCatalog::All()) {
        SCOPED_TRACE(spec.name);
        engine::Runtime rt;
        engine::GameObject* car = BuildCarModel(spec.id, nullptr, false);
        ASSERT_NE(car, nullptr);
        car->SetActive(true);
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->AddComponent<engine::Camera>();
        auto& chase = cam->AddComponent<cameraController>();
        rt.RunFrames(40, 0.02f);
        for (int view = 0; view < 3; ++view) {
            SCOPED_TRACE(chase.locationIndicator());
            EXPECT_TRUE(SeesTheRoadAhead(spec, cam->transform(), chase.fieldOfView));
            engine::Input::SetKey(engine::KeyCode::Tab, true);
            rt.RunFrames(1, 0.02f);
            engine::Input::SetKey(engine::KeyCode::Tab, false);
            rt.RunFrames(40, 0.02f);
        }
        chase.SetEnabled(false);
        auto& follow = cam->AddComponent<CameraFollow>();
        follow.transToFollow = &car->transform();
        follow.offset = spec.followOffset;
        follow.Snap();
        SCOPED_TRACE("follow camera");
        EXPECT_TRUE(SeesTheRoadAhead(spec, cam->transform(), cam->GetComponent<engine::Camera>()->fieldOfView));
    }
}

}  // namespace
