// Where on screen a box can take a shadow (ShadowReach), worked out headless: the rectangle
// must hold every pixel the box's visible part can cover, and the part within the sun's map
// alone when asked, or the renderer would leave a shadow out.
#include "engine/render/ShadowReach.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>

namespace {

using engine::Bounds;
using engine::PixelRect;
using engine::ShadowReach;

constexpr int kW = 1280, kH = 720;

// A camera 10 m up, looking ahead (-Z) and a little down, as the chase view does.
glm::mat4 ViewProj() {
    return glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.3f, 600.0f) *
           glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(0, 6, -20), glm::vec3(0, 1, 0));
}

// The sun straight overhead, its map 20 m across around (0, 0, -20).
glm::mat4 Light() {
    return glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 200.0f) * glm::lookAt(glm::vec3(0, 100, -20), glm::vec3(0, 0, -20), glm::vec3(0, 0, -1));
}

bool InFront(const glm::mat4& vp, glm::vec3 p) {
    const glm::vec4 q = vp * glm::vec4(p, 1.0f);
    return q.z + q.w >= 0.0f;
}

glm::vec2 Pixel(const glm::mat4& vp, glm::vec3 p) {
    const glm::vec4 q = vp * glm::vec4(p, 1.0f);
    return (glm::vec2(q) / q.w * 0.5f + 0.5f) * glm::vec2(kW, kH);
}

bool Holds(const PixelRect& r, glm::vec2 px) {
    const bool onScreen = px.x >= 0 && px.y >= 0 && px.x < kW && px.y < kH;
    return !onScreen || (px.x >= static_cast<float>(r.x0) && px.x < static_cast<float>(r.x1) && px.y >= static_cast<float>(r.y0) &&
                         px.y < static_cast<float>(r.y1));
}

struct Case {
    const char* name;
    Bounds box;
};

class ShadowReachRects : public ::testing::TestWithParam<Case> {};

// Points anywhere in the box, in front of the camera (and within the map, for the second
// rectangle), land inside the rectangles; the map's part is no larger than the whole.
TEST_P(ShadowReachRects, HoldEveryPixelTheBoxCanCover) {
    const Bounds& box = GetParam().box;
    const glm::mat4 vp = ViewProj(), light = Light();
    const auto whole = ShadowReach::ScreenRect(box, vp, kW, kH);
    const auto reach = ShadowReach::ScreenRect(box, vp, kW, kH, &light, 1.0f);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(reach);
    EXPECT_EQ(reach->Intersect(*whole), *reach);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    int inMap = 0;
    for (int i = 0; i < 20000; ++i) {
        const glm::vec3 p = box.min + (box.max - box.min) * glm::vec3(u(rng), u(rng), u(rng));
        if (!InFront(vp, p)) continue;
        EXPECT_TRUE(Holds(*whole, Pixel(vp, p))) << p.x << " " << p.y << " " << p.z;
        const glm::vec4 l = light * glm::vec4(p, 1.0f);
        if (std::abs(l.x) > 1.0f || std::abs(l.y) > 1.0f) continue;
        ++inMap;
        EXPECT_TRUE(Holds(*reach, Pixel(vp, p))) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GT(inMap, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ShadowReachRects,
                         ::testing::Values(Case{"sea", {{-500, -6, -900}, {500, -6, 100}}},        // flat, under the camera and behind it
                                           Case{"road", {{-4, 0, -60}, {4, 0.2f, 5}}},            // a long batch through the map
                                           Case{"block", {{-3, 0, -25}, {2, 4, -18}}},            // inside the map
                                           Case{"tower", {{5, 0, -35}, {12, 60, -25}}}),          // tall, partly above the view
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadowReach, TheSeaBeyondTheMapIsLeftOutAndNothingBehindTheCameraCounts) {
    const glm::mat4 vp = ViewProj(), light = Light();
    const Bounds sea{{-500, -6, -900}, {500, -6, 100}};
    const auto whole = ShadowReach::ScreenRect(sea, vp, kW, kH);
    const auto reach = ShadowReach::ScreenRect(sea, vp, kW, kH, &light, 1.0f);
    ASSERT_TRUE(whole && reach);
    // The sea fills the screen's width from its bottom edge up to the horizon, held on screen.
    EXPECT_EQ(whole->x0, 0);
    EXPECT_EQ(whole->y0, 0);
    EXPECT_EQ(whole->x1, kW);
    EXPECT_GT(whole->y1, kH / 2);
    EXPECT_LT(whole->y1, kH * 3 / 4);
    EXPECT_LT(reach->area(), whole->area() / 2) << "the map's 20 m are a small part of the sea on screen";
    // Wholly behind the camera, or wholly off the map: nothing.
    EXPECT_FALSE(ShadowReach::ScreenRect({{-5, 0, 5}, {5, 2, 20}}, vp, kW, kH));
    EXPECT_FALSE(ShadowReach::ScreenRect({{30, 0, -60}, {40, 2, -50}}, vp, kW, kH, &light, 1.0f));
}

TEST(PixelRect, IntersectsToNothingWhenApart) {
    const PixelRect a{0, 0, 10, 10}, b{5, 5, 20, 20}, c{12, 0, 20, 4};
    EXPECT_EQ(a.Intersect(b), (PixelRect{5, 5, 10, 10}));
    EXPECT_TRUE(a.Intersect(c).empty());
    EXPECT_EQ(a.Intersect(c).area(), 0);
    EXPECT_EQ(b.area(), 225);
}

}  // namespace
