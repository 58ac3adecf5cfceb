// The virtual follow camera: where it goes relative to its target, how damping eases it there,
// and that it aims at the look-at target.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::FollowCamera;
using engine::GameObject;

class FollowCameraTest : public ::testing::Test {
protected:
    // Puts the camera 2 up and 6 behind the car; objects face -Z, so +Z is behind. The look-at
    // offset is zeroed so that the aim point is the car's own position, which is what AimError
    // measures against.
    FollowCameraTest() {
        car = GameObject::Create("car");
        GameObject* go = GameObject::Create("cam");
        go->AddComponent<engine::Camera>();
        follow = &go->AddComponent<FollowCamera>();
        follow->follow = &car->transform();
        follow->lookAt = &car->transform();
        follow->offset = {0, 2, 6};
        follow->lookAtOffset = {0, 0, 0};
    }
    glm::vec3 CamPos() const { return follow->transform().position(); }
    // The angle in degrees between the camera's forward axis and the direction to the car.
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    float AimError() const {
        const glm::vec3 to = glm::normalize(car->transform().position() - CamPos());
        return glm::degrees(std::acos(std::clamp(glm::dot(to, follow->transform().forward()), -1.0f, 1.0f)));
    }

    // Comes first among the members, so the runtime exists when the constructor body creates the
    // objects.
    engine::Runtime rt;
    GameObject* car = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, StartsOnItsPlaceBehindTheTargetLookingAtIt) {
    car->transform().localPosition = {10, 0, 0};
    // Damping keeps its default here: the first frame places the camera directly instead of easing
    // it in from the origin.
    rt.Frame(0.02f);
    EXPECT_NEAR(glm::distance(CamPos(), glm::vec3(10, 2, 6)), 0.0f, 1e-4f);
    EXPECT_LT(AimError(), 0.1f);
}

TEST_F(FollowCameraTest, StaysBehindTheTargetAsItTurns) {
    // Zero damping makes the camera reach its goal within the frame, so the check sees the goal
    // itself.
    follow->positionDamping = 0.0f;
    rt.Frame(0.02f);
    car->transform().SetEulerAngles({0, 90, 0});  // now facing -X: behind is +X
    rt.Frame(0.02f);
    // Turning by 90 degrees about Y carries the offset (0, 2, 6) to (6, 2, 0).
    EXPECT_NEAR(glm::distance(CamPos(), glm::vec3(6, 2, 0)), 0.0f, 1e-3f);
}

struct BindingCase {
    const char* name;
    FollowCamera::Binding binding;
    float expectedHeight;  // camera height with the target pitched nose-up by 30 degrees
};

class Bindings : public FollowCameraTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(Bindings, OnlyTheChosenPartOfTheTargetsRotationMovesTheOffset) {
    follow->binding = GetParam().binding;
    follow->positionDamping = 0.0f;
    car->transform().SetEulerAngles({30, 0, 0});
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    // Height alone is compared, as that is what a pitched target changes. With no yaw, WorldUp and
    // World agree here.
    EXPECT_NEAR(CamPos().y, GetParam().expectedHeight, 1e-3f);
}

// In the Full case the offset pitches along with the target: 2 x 0.866 - 6 x 0.5 = -1.27, so the
// camera sinks below it. The other two modes ignore the pitch and stay at 2.
INSTANTIATE_TEST_SUITE_P(Modes, Bindings,
                         ::testing::Values(BindingCase{"WorldUp", FollowCamera::Binding::LockToTargetWithWorldUp, 2.0f},
                                           BindingCase{"Full", FollowCamera::Binding::LockToTarget,
                                                       2.0f * std::cos(glm::radians(30.0f)) - 6.0f * std::sin(glm::radians(30.0f))},
                                           BindingCase{"World", FollowCamera::Binding::World, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCameraTest, DampingClosesTheGapOverItsTimeConstant) {
    follow->positionDamping = 0.5f;
    // The first frame puts the camera on its goal, so the gap starts at exactly 10 when the car
    // jumps.
    rt.Frame(0.01f);
    car->transform().localPosition = {0, 0, -10};  // the goal jumps 10 units
    rt.RunFor(0.5, 0.01f);
    const float gap = glm::distance(CamPos(), follow->GoalPosition());
    // After one time constant the gap has shrunk by the factor e: 10 x 0.368 = 3.68.
    EXPECT_NEAR(gap, 10.0f * std::exp(-1.0f), 0.05f);
    // Together that makes 3.5 seconds, or seven time constants, which leaves about 0.009 of the 10
    // units.
    rt.RunFor(3.0, 0.01f);
    EXPECT_LT(glm::distance(CamPos(), follow->GoalPosition()), 0.05f);
    EXPECT_LT(AimError(), 0.5f);
}

TEST_F(FollowCameraTest, DrivesAnotherObjectsCameraWhenGivenOne) {
    GameObject* other = GameObject::Create("real camera");
    auto& real = other->AddComponent<engine::Camera>();
    // With target set, the pose is written to that camera's object, and the follower's own
    // transform stays untouched at the origin.
    follow->target = &real;
    rt.Frame(0.02f);
    EXPECT_NEAR(glm::distance(other->transform().position(), glm::vec3(0, 2, 6)), 0.0f, 1e-4f);
    EXPECT_EQ(follow->transform().position(), glm::vec3(0.0f));
}

TEST_F(FollowCameraTest, WaitsForATargetAndSnapsWhenItArrives) {
    follow->follow = nullptr;
    follow->lookAt = nullptr;
    // Five frames without a target must not move the camera, nor use up the snap that the first
    // real target gets.
    rt.RunFor(0.1, 0.02f);
    EXPECT_EQ(CamPos(), glm::vec3(0.0f));
    car->transform().localPosition = {0, 0, -50};
    // Only follow is given back and the damping stays at its default, so arriving in one frame
    // proves a snap. The goal is z = -50 + 6 = -44.
    follow->follow = &car->transform();
    rt.Frame(0.02f);
    EXPECT_NEAR(glm::distance(CamPos(), glm::vec3(0, 2, -44)), 0.0f, 1e-4f) << "no slow glide from the origin";
    // The test does not clear follow, so the component itself has to notice that its target is
    // gone.
    GameObject::Destroy(*car);
    rt.Frame(0.02f);
    rt.Frame(0.02f);  // a destroyed target leaves the camera where it was
    EXPECT_NEAR(glm::distance(CamPos(), glm::vec3(0, 2, -44)), 0.0f, 1e-4f);
}

}  // namespace
