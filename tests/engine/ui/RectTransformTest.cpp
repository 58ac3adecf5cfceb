// Layout of anchored rectangles under a scaling canvas, and the conversions between screen,
// overlay world and local points.
#include "UiFixture.h"

#include "engine/core/Tween.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/RectTransformUtility.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using uitest::UiTest;

namespace {

// Each test builds a small tree of rectangles on a canvas, sets anchors, scale or rotation by
// hand, then compares the result with numbers worked out beforehand. Inputs are in canvas units
// with y up, while screen rectangles come back in pixels with y down, so expected top and bottom
// edges look swapped. Most tests read ScreenRect straight after changing fields; those that read
// or move the Transform itself first force the layout to be written there. The conversion tests go
// from local to screen and back, also by way of a world point, and must arrive where they started.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, float tol = 0.01f) {
    EXPECT_NEAR(r.min.x, min.x, tol);
    EXPECT_NEAR(r.min.y, min.y, tol);
    EXPECT_NEAR(r.max.x, max.x, tol);
    EXPECT_NEAR(r.max.y, max.y, tol);
}

// Anchors and pivot are fractions of a rectangle, sizeDelta and anchoredPosition are canvas units.
// TopRightHalf traced: scale 960 / 1920 = 0.5, the pivot lies at (1900, 1060) units, so the button
// spans 1700..1900 by 960..1060. Halved and flipped in y that is 850..950 by 10..60 pixels.
struct LayoutCase {
    const char* name;
    int screenW, screenH;
    float match;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 expectMin, expectMax;  // screen pixels, y down
};

class AnchoredLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchoredLayout, LandsOnScreenWhereTheAnchorsSay) {
    const LayoutCase& c = GetParam();
    Screen::SetSize(c.screenW, c.screenH);
    auto* canvas = MakeCanvas("Canvas", 0, c.match);
    auto* go = GameObject::Create("w", &canvas->transform());
    auto& r = RectTransform::Of(*go);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.sizeDelta = c.sizeDelta;
    r.anchoredPosition = c.anchoredPosition;
    ExpectRect(r.ScreenRect(), c.expectMin, c.expectMax);
}

// The last case tells log blending from a plain average: 2^0.5 * 0.5^0.5 = 1, whereas averaging
// the ratios 2 and 0.5 would give 1.25. Each case name becomes part of the test name, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ScaledCanvas, AnchoredLayout,
    ::testing::Values(
        // Half-size screen matching width: scale 0.5. Top-right corner button inset by 20 units.
        LayoutCase{"TopRightHalf", 960, 540, 0.0f, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -20}, {850, 10}, {950, 60}},
        // Stretched panel with 40-unit margins on the same screen.
        LayoutCase{"StretchHalf", 960, 540, 0.0f, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -80}, {0, 0}, {20, 20}, {940, 520}},
        // Wide screen matching height: scale 1, the canvas is 2560 units wide.
        LayoutCase{"BottomLeftWideHeight", 2560, 1080, 1.0f, {0, 0}, {0, 0}, {0, 0}, {300, 100}, {10, 10}, {10, 970}, {310, 1070}},
        // Wide screen matching width: scale 4/3, the canvas is 810 units tall.
        LayoutCase{"CentreWideWidth", 2560, 1080, 0.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 150}, {0, 0},
                   {1080, 440}, {1480, 640}},
        // Half-way match in log space: width ratio 2, height ratio 0.5 cancel to scale 1.
        LayoutCase{"LogBlend", 3840, 540, 0.5f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0},
                   {1870, 220}, {1970, 320}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, NestedRectanglesFollowParentSizeAndTransformScale) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", canvas, {100, 0}, {800, 400});
    panel->transform().localScale = {0.5f, 0.5f, 1.0f};
    auto* child = GameObject::Create("Child", &panel->transform());
    auto& r = RectTransform::Of(*child);
    r.anchorMin = {0, 0};
    r.anchorMax = {0.5f, 1};  // left half of the panel
    // With a zero sizeDelta the child is exactly as large as the span between its anchors: 400
    // units of the panel's 800, which its 0.5 scale turns into 200 pixels.
    r.sizeDelta = {0, 0};
    // Panel: centre (1060, 540), 400x200 on screen after the 0.5 scale.
    ExpectRect(r.ScreenRect(), {860, 440}, {1060, 640});
}

// The image's centre anchors resolve against the canvas through the group, and the group's own
// offset still counts: 960 + 100 = 1060, less and plus 25 gives 1035..1085.
TEST_F(UiTest, ObjectsWithoutRectTransformPassTheirParentsRectangleOn) {
    auto* canvas = MakeCanvas("Canvas");
    auto* group = GameObject::Create("Group", &canvas->transform());  // plain grouping object
    group->transform().localPosition = {100, 0, 0};
    auto& img = MakeImage("Img", group, {0, 0}, {50, 50});
    ExpectRect(RectTransform::Of(img.gameObject()).ScreenRect(), {1035, 515}, {1085, 565});
}

TEST_F(UiTest, ScreenAndLocalPointsRoundTripThroughRotatedScaledRects) {
    // The canvas scale becomes 1280 / 1920 = 2/3, so a conversion that forgot the canvas scale
    // would not pass here.
    Screen::SetSize(1280, 720);
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", canvas, {-200, 120}, {600, 300});
    panel->transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    panel->transform().localScale = {1.5f, 0.75f, 1};
    auto& r = RectTransform::Of(*MakeRect("Inner", panel, {40, -30}, {100, 80}));
    // An off-centre pivot exposes code that measures local points from the middle of the
    // rectangle.
    r.pivot = {0.2f, 0.9f};

    for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(-50, 25), glm::vec2(37.5f, -12.25f)}) {
        const glm::vec2 screen = RectTransformUtility::LocalPointToScreenPoint(r, local);
        // Starts as NAN so that a call which returns true without writing a result fails the
        // comparisons below.
        glm::vec2 back{NAN};
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screen, back));
        EXPECT_NEAR(back.x, local.x, 1e-3f);
        EXPECT_NEAR(back.y, local.y, 1e-3f);
        glm::vec3 world{0};
        ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(r, screen, world));
        glm::vec2 viaWorld{NAN};
        // The detour over the world point must agree with the direct conversion.
        ASSERT_TRUE(r.InverseTransformPoint(world, viaWorld));
        EXPECT_NEAR(viaWorld.x, local.x, 1e-3f);
        EXPECT_NEAR(viaWorld.y, local.y, 1e-3f);
    }
    // World points are screen pixels with y up.
    const glm::vec3 w = r.TransformPoint({0, 0});
    const glm::vec2 s = RectTransformUtility::WorldToScreenPoint(w);
    EXPECT_NEAR(s.y, 720.0f - w.y, 1e-3f);
}

// A zero scale has no inverse, so the conversion must report failure instead of dividing by zero,
// and the hit test must answer no even at the rectangle's own centre.
TEST_F(UiTest, RectangleScaledToNothingHasNoLocalPoint) {
    auto* canvas = MakeCanvas("Canvas");
    auto& r = RectTransform::Of(*MakeRect("Hint", canvas, {0, 0}, {100, 100}));
    r.transform().localScale = glm::vec3(0.0f);
    // Marker value: a failed conversion has to leave the caller's variable as it was.
    glm::vec2 local{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {960, 540}, local));
    EXPECT_EQ(local, glm::vec2(7, 7));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {960, 540}));
}

TEST_F(UiTest, ForceUpdateWritesLayoutIntoTransforms) {
    auto* canvas = MakeCanvas("Canvas");
    auto* icon = MakeRect("CoinIcon", canvas, {0, 0}, {64, 64});
    auto& r = RectTransform::Of(*icon);
    r.anchorMin = r.anchorMax = {1, 1};
    r.anchoredPosition = {-100, -50};
    // Writes the anchored layout into the transforms, which are read directly below. The corner
    // (1920, 1080) minus (100, 50) gives (1820, 1030), with y counted from the bottom.
    Canvas::ForceUpdateCanvases();
    // Transform positions of UI objects read as world points of the overlay.
    EXPECT_NEAR(icon->transform().position().x, 1820.0f, 1e-3f);
    EXPECT_NEAR(icon->transform().position().y, 1030.0f, 1e-3f);
}

TEST_F(UiTest, MovesMadeThroughTheTransformFoldIntoAnchoredPosition) {
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeRect("Flyer", canvas, {0, 0}, {50, 50});
    auto& r = RectTransform::Of(*go);
    // Puts the laid-out position into the transform first, so the tween starts from there and its
    // movement can be told apart from the layout's own.
    r.ForceUpdate();
    Tweens::LocalMove(go->transform(), {300, -100, 0}, 0.5f).SetEase(Ease::Linear);
    // Running for 0.6 outlasts the 0.5 tween, so the end position has been reached.
    rt.RunFor(0.6, 0.02f);
    // anchoredPosition is a plain field, so the move is folded in here before it is read. The
    // anchors sit at the parent's centre, which is why the local position and the anchored
    // position have the same numbers.
    r.ForceUpdate();
    EXPECT_NEAR(r.anchoredPosition.x, 300.0f, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition.y, -100.0f, 1e-3f);
    // And the layout keeps it there instead of snapping back.
    ExpectRect(r.ScreenRect(), {1235, 615}, {1285, 665});
}

TEST_F(UiTest, LinearLayoutLinesChildrenUpAndFitsTheStrip) {
    auto* canvas = MakeCanvas("Canvas");
    auto* strip = GameObject::Create("Content", &canvas->transform());
    auto& sr = RectTransform::Of(*strip);
    // Anchored and pivoted at its left edge, the strip grows to the right from screen x 0 as its
    // width is fitted.
    sr.anchorMin = sr.anchorMax = sr.pivot = {0, 0.5f};
    sr.sizeDelta = {0, 200};
    auto& layout = strip->AddComponent<LinearLayout>();
    layout.spacing = 10;
    layout.padding = {20, 30, 0, 0};
    layout.fitContent = true;
    GameObject* buttons[4];
    // All four start on the same spot; the layout alone spreads them out.
    for (int i = 0; i < 4; ++i) buttons[i] = MakeRect("Level" + std::to_string(i), strip, {0, 0}, {100, 80});
    buttons[2]->SetActive(false);  // hidden children leave no gap

    ExpectRect(RectTransform::Of(*buttons[0]).ScreenRect(), {20, 500}, {120, 580});
    // Left padding 20, then two visible buttons with their gaps, 2 * (100 + 10), puts the last one
    // at 240. Counting the hidden button would put it at 350.
    ExpectRect(RectTransform::Of(*buttons[3]).ScreenRect(), {240, 500}, {340, 580});
    // The width was set to 0 above, so 350 can come only from fitting: paddings, three visible
    // buttons and the two gaps between them.
    EXPECT_NEAR(sr.size().x, 20 + 100 * 3 + 10 * 2 + 30, 1e-3f);
}

}  // namespace
