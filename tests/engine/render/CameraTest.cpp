// Camera maths without GL: screen/world conversions in both projections, the top-left screen
// convention shared with the UI, picking rays, and which camera counts as the main one.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::GameObject;

// Each axis is checked on its own against an absolute tolerance, so a failure names the component
// that is off, and `what` says which check it came from.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is shared state that outlives a test. Putting 1280x720 back lets later tests
    // count on it, as the picking test does when it takes (640, 360) as the centre.
    ~CameraTest() override { engine::Screen::SetSize(1280, 720); }
    // The object has no parent, so the local position given here is also its world position.
    Camera& Make(const char* name, glm::vec3 pos, glm::vec3 euler) {
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = pos;
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    engine::Runtime rt;
};

struct ViewCase {
    // Used as the test name suffix, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* name;
    bool orthographic;
    float fov;
    int width, height;
    glm::vec3 position, euler;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CameraRoundTrip, ScreenPointsComeBackFromTheWorld) {
    const ViewCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    Camera& cam = Make("cam", c.position, c.euler);
    cam.orthographic = c.orthographic;
    cam.fieldOfView = c.fov;
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // The x and y are pixels and z is the depth. The points cover both opposite corners, an
    // off-centre point and the exact centre, at depths from 1 to 250.
    for (glm::vec3 p : {glm::vec3(0, 0, 1), glm::vec3(w, h, 5), glm::vec3(w * 0.25f, h * 0.8f, 40), glm::vec3(w / 2, h / 2, 250)}) {
        const glm::vec3 world = cam.ScreenToWorldPoint(p);
        // The tolerance is 0.02 up to depth 20 and then grows with depth, because float error
        // does: 0.04 at depth 40, 0.25 at depth 250.
        ExpectNear(cam.WorldToScreenPoint(world), p, 0.02f * std::max(1.0f, p.z / 20.0f), "screen point");
        // The depth is the distance along the camera's forward axis.
        EXPECT_NEAR(glm::dot(world - c.position, cam.transform().forward()), p.z, 1e-3f * p.z);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, CameraRoundTrip,
                         ::testing::Values(ViewCase{"wide", false, 60, 1280, 720, {0, 2, 5}, {-15, 30, 0}},
                                           ViewCase{"portrait", false, 75, 720, 1280, {3, 1, -2}, {10, -120, 5}},
                                           ViewCase{"narrow", false, 20, 1920, 1080, {0, 0, 0}, {0, 0, 0}},
                                           ViewCase{"ortho", true, 60, 800, 600, {0, 10, 0}, {-90, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenPointsStartAtTheTopLeftLikeTheUi) {
    engine::Screen::SetSize(1000, 500);
    Camera& cam = Make("cam", {0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90.0f;  // the top edge at depth d is d units up
    ExpectNear(cam.WorldToScreenPoint({0, 0, -10}), {500, 250, 10}, 1e-3f, "straight ahead is the centre");
    ExpectNear(cam.WorldToScreenPoint({0, 10, -10}), {500, 0, 10}, 1e-3f, "the top edge is y = 0");
    // The aspect ratio is 1000 / 500 = 2, so at depth 10 the view reaches 10 units up and down but
    // 20 sideways. This point is therefore the bottom right corner.
    ExpectNear(cam.WorldToScreenPoint({20, -10, -10}), {1000, 500, 10}, 1e-3f, "right and down grow");
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, 10}).z, 0.0f) << "behind the camera reads as negative depth";
}

TEST_F(CameraTest, ScaleOnTheCameraObjectDoesNotStretchTheView) {
    Camera& cam = Make("cam", {1, 2, 3}, {0, 45, 0});
    const glm::vec3 before = cam.WorldToScreenPoint({0, 0, -5});
    // The scale is uneven on purpose: if it leaked into the view, x, y and depth would each change
    // by a different factor.
    cam.transform().localScale = {3, 0.5f, 2};
    ExpectNear(cam.WorldToScreenPoint({0, 0, -5}), before, 1e-3f, "scaled camera");
}

TEST_F(CameraTest, PickingRaysLeaveFromTheNearPlaneThroughTheScreenPoint) {
    Camera& cam = Make("cam", {0, 3, 8}, {-20, 10, 0});
    const glm::vec2 p(300, 200);
    const engine::Ray ray = cam.ScreenPointToRay(p);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The distance is measured along the forward axis, not from the camera to the origin. Off the
    // centre the origin is farther away than `nearClipPlane`, though it still lies on that plane.
    EXPECT_NEAR(glm::dot(ray.origin - cam.transform().position(), cam.transform().forward()), cam.nearClipPlane, 1e-4f);
    const glm::vec3 far = cam.ScreenToWorldPoint({p, 50});
    // Depth 50 is not the distance along a slanted ray, so the length is taken from the points
    // themselves. This works because the direction has unit length.
    const glm::vec3 onRay = ray.GetPoint(glm::length(far - ray.origin));
    ExpectNear(onRay, far, 1e-2f, "the ray meets the world point under the screen point");
    const engine::Ray centre = cam.ScreenPointToRay({640, 360});
    ExpectNear(centre.direction, cam.transform().forward(), 1e-4f, "the centre ray looks forward");
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneThenTheDeepestEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = Make("a", {}, {});
    Camera& b = Make("b", {}, {});
    b.depth = 2.0f;
    EXPECT_EQ(Camera::main(), &b);
    Camera& tagged = Make("tagged", {}, {});
    tagged.gameObject().tag = "MainCamera";
    // The depth is below b's 2, so only the tag can make this camera win.
    tagged.depth = -5.0f;
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &b);
    // The tagged camera dropped out through its inactive object, this one through its own
    // component. Either is enough to be passed over.
    b.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &a);
    GameObject::Destroy(a.gameObject());
    // The destroyed camera is looked for only after a frame has run. The other two still exist,
    // but one is inactive and one disabled, so none is left to choose.
    rt.Frame(0.016f);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AnotherRuntimesCamerasAreNotSeen) {
    Make("first", {}, {});
    // Without a camera in the first runtime, the null result below would prove nothing.
    ASSERT_NE(Camera::main(), nullptr);
    // The first runtime is still alive here, so the lookup must follow the newer one rather than
    // search them all.
    engine::Runtime second;
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
