// Pointer hit testing: drawing order, what is skipped, what blocks, and how presses, releases,
// clicks and drags reach widgets.
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Two overlapping buttons: A first, B later (on top), overlapping around the centre.
class Overlap : public UiTest {
protected:
    Overlap() {
        canvas = MakeCanvas("Canvas");
        a = &MakeButton("A", canvas, {-60, 0}, {200, 100}, &clicksA);  // -160..40
        b = &MakeButton("B", canvas, {60, 0}, {200, 100}, &clicksB);   // -40..160
    }
    GameObject* canvas;
    Button* a;
    Button* b;
    int clicksA = 0, clicksB = 0;
};

struct HitCase {
    const char* name;
    void (*arrange)(Button& a, Button& b);
    const char* expected;  // name of the object that must get the click, "" for none
};

class OverlapOrder : public Overlap, public ::testing::WithParamInterface<HitCase> {};

TEST_P(OverlapOrder, TopmostEligibleWidgetGetsTheClick) {
    GetParam().arrange(*a, *b);
    const UiPointerResult r = UiInput::Click(At({0, 0}));
    const std::string got = r.receiver ? r.receiver->name : "";
    EXPECT_EQ(got, GetParam().expected);
    EXPECT_EQ(clicksA, got == "A" ? 1 : 0);
    EXPECT_EQ(clicksB, got == "B" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OverlapOrder,
    ::testing::Values(
        HitCase{"LaterSiblingOnTop", [](Button&, Button&) {}, "B"},
        HitCase{"SetAsLastSiblingBringsToTop", [](Button& a, Button&) { a.transform().SetAsLastSibling(); }, "A"},
        HitCase{"InactiveSkipped", [](Button&, Button& b) { b.gameObject().SetActive(false); }, "A"},
        HitCase{"DisabledGraphicSkipped", [](Button&, Button& b) { b.GetComponent<Image>()->SetEnabled(false); }, "A"},
        HitCase{"NoRaycastTargetSkipped", [](Button&, Button& b) { b.GetComponent<Image>()->raycastTarget = false; }, "A"},
        HitCase{"DisabledButtonPassesToParentChain", [](Button&, Button& b) { b.SetEnabled(false); }, ""},
        HitCase{"NotInteractableSwallows", [](Button&, Button& b) { b.interactable = false; }, ""},
        HitCase{"GroupNotInteractableSwallows",
                [](Button&, Button& b) { b.gameObject().AddComponent<CanvasGroup>().interactable = false; }, ""},
        HitCase{"GroupNotBlockingLetsThrough",
                [](Button&, Button& b) { b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }, "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlap, HigherSortingOrderCanvasWinsOverHierarchyOrder) {
    auto* over = MakeCanvas("Over", 5);
    auto* under = MakeCanvas("Under", -1);  // created last, but sorted below
    int overClicks = 0, underClicks = 0;
    MakeButton("OverBtn", over, {0, 0}, {50, 50}, &overClicks);
    MakeButton("UnderBtn", under, {0, 0}, {50, 50}, &underClicks);
    EXPECT_EQ(UiInput::Click(At({0, 0})).receiver->name, "OverBtn");
    over->SetActive(false);
    EXPECT_EQ(UiInput::Click(At({0, 0})).receiver->name, "B");
    EXPECT_EQ(underClicks, 0);
}

TEST_F(Overlap, FullScreenBlockerSwallowsEverythingBelow) {
    auto* ads = MakeCanvas("AdLayer", 10);
    auto& blocker = MakeImage("Blocker", ads, {0, 0}, {0, 0});
    RectTransform::Of(blocker.gameObject()).Stretch();
    blocker.color.a = 0.0f;  // invisible, still blocking
    const UiPointerResult r = UiInput::ClickWidget(a->gameObject());
    EXPECT_EQ(r.hit, &blocker.gameObject());
    EXPECT_EQ(r.receiver, nullptr);
    EXPECT_EQ(clicksA + clicksB, 0);

    // A group that stops blocking opens the way again.
    ads->AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(UiInput::ClickWidget(a->gameObject()).receiver, &a->gameObject());
    EXPECT_EQ(clicksA, 1);
    // Where B covers A, clicking "at A" through real hit testing reaches B.
    RectTransform::Of(b->gameObject()).anchoredPosition.x = -60;
    EXPECT_EQ(UiInput::ClickWidget(a->gameObject()).receiver, &b->gameObject());
}

TEST_F(Overlap, ClickNeedsPressAndReleaseOnTheSameWidget) {
    const UiPointerResult down = UiInput::Press(At({-120, 0}));  // only A there
    EXPECT_EQ(down.receiver, &a->gameObject());
    EXPECT_TRUE(a->isPressed());
    const UiPointerResult up = UiInput::Release(At({120, 0}));  // only B there
    EXPECT_EQ(up.receiver, &a->gameObject());  // A hears the release...
    EXPECT_FALSE(up.clicked);                  // ...but it was no click
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(clicksA + clicksB, 0);
}

TEST_F(Overlap, LabelOnAButtonDoesNotStealItsClick) {
    auto* label = GameObject::Create("Caption", &b->transform());
    RectTransform::Of(*label).Stretch();
    label->AddComponent<Text>().SetText("Next");
    EXPECT_EQ(UiInput::Click(At({100, 0})).receiver, &b->gameObject());
    // A child image that takes raycasts passes the click up to the button.
    label->AddComponent<Image>();
    const UiPointerResult r = UiInput::Click(At({100, 0}));
    EXPECT_EQ(r.hit, label);
    EXPECT_EQ(r.receiver, &b->gameObject());
    EXPECT_EQ(clicksB, 2);
}

TEST_F(Overlap, FailingHandlerIsLoggedAndTheOthersStillRun) {
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    int after = 0;
    b->onClick.AddListener([&] { ++after; });
    UiInput::Click(At({100, 0}));
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log::Contains("boom"));
}

TEST_F(UiTest, PedalsHeldByTwoFingersAtOnce) {
    auto* canvas = MakeCanvas("Canvas");
    std::vector<std::string> events;
    auto pedal = [&](const std::string& name, glm::vec2 at) -> PointerHandler& {
        auto* go = MakeRect(name, canvas, at, {150, 150});
        go->AddComponent<Image>();
        auto& p = go->AddComponent<PointerHandler>();
        p.onPointerDown.AddListener([&events, name] { events.push_back(name + " down"); });
        p.onPointerUp.AddListener([&events, name] { events.push_back(name + " up"); });
        return p;
    };
    PointerHandler& gas = pedal("Gas", {700, -300});
    PointerHandler& brake = pedal("Brake", {-700, -300});
    UiInput::Press(At({700, -300}), 0);
    UiInput::Press(At({-700, -300}), 1);
    EXPECT_TRUE(gas.isPressed());
    EXPECT_TRUE(brake.isPressed());
    // The gas finger slides off the pedal before lifting: the release still reaches the pedal.
    UiInput::Move(At({0, 0}), 0);
    UiInput::Release(At({0, 0}), 0);
    EXPECT_FALSE(gas.isPressed());
    EXPECT_TRUE(brake.isPressed());
    UiInput::CancelAll();  // focus lost
    EXPECT_EQ(events, (std::vector<std::string>{"Gas down", "Brake down", "Gas up", "Brake up"}));
}

TEST_F(UiTest, HiddenPedalHearsNoRelease) {
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeRect("Gas", canvas, {0, 0}, {100, 100});
    go->AddComponent<Image>();
    auto& p = go->AddComponent<PointerHandler>();
    int ups = 0;
    p.onPointerUp.AddListener([&] { ++ups; });
    UiInput::Press(At({0, 0}));
    go->SetActive(false);  // the pause menu hides the controls under the finger
    UiInput::Release(At({0, 0}));
    go->SetActive(true);
    EXPECT_EQ(ups, 0);
    EXPECT_FALSE(p.isPressed());
}

// A horizontal level strip: 10 buttons of 200 units in a 600-unit viewport.
class LevelStrip : public UiTest {
protected:
    LevelStrip() {
        auto* canvas = MakeCanvas("Canvas");
        auto* view = MakeRect("Scroll", canvas, {0, 0}, {600, 300});
        view->AddComponent<Image>();
        scroll = &view->AddComponent<ScrollRect>();
        scroll->vertical = false;
        auto* content = GameObject::Create("Content", &view->transform());
        auto& cr = RectTransform::Of(*content);
        cr.anchorMin = cr.anchorMax = cr.pivot = {0, 0.5f};
        cr.sizeDelta = {2000, 300};
        scroll->SetContent(&cr);
        for (int i = 0; i < 10; ++i) {
            Button& b = MakeButton("Level" + std::to_string(i), content, {0, 0}, {200, 200}, &clicks[i]);
            auto& r = RectTransform::Of(b.gameObject());
            r.anchorMin = r.anchorMax = {0, 0.5f};
            r.anchoredPosition = {100.0f + 200.0f * i, 0};
        }
    }
    ScrollRect* scroll;
    int clicks[10] = {};
};

TEST_F(LevelStrip, DragScrollsAndCancelsTheButtonClick) {
    // Viewport spans screen x 660..1260; Level1 sits at 860..1060.
    UiInput::Press(At({0, 0}));
    UiInput::Move(At({-40, 0}));
    UiInput::Move(At({-200, 0}));
    const UiPointerResult up = UiInput::Release(At({-200, 0}));
    EXPECT_FALSE(up.clicked);
    EXPECT_EQ(clicks[1], 0);
    EXPECT_NEAR((*scroll->content()).anchoredPosition.x, -200.0f, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 200.0f / 1400.0f, 1e-4f);
    // A small jitter is still a click.
    UiInput::Press(At({0, 0}));
    UiInput::Move(At({3, 0}));
    EXPECT_TRUE(UiInput::Release(At({3, 0})).clicked);
}

TEST_F(LevelStrip, ClampedAtTheEndsAndClippedToTheViewport) {
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR((*scroll->content()).anchoredPosition.x, -1400.0f, 1e-3f);
    // Dragging further right-to-left is held at the end.
    UiInput::Press(At({0, 0}));
    UiInput::Move(At({-250, 0}));
    UiInput::Release(At({-250, 0}));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
    // Level4 now lies left of the viewport, still on screen (x 60..260): clipped away, it can
    // not be clicked there.
    EXPECT_EQ(UiInput::Click(At({-800, 0})).receiver, nullptr);
    EXPECT_EQ(clicks[4], 0);
}

TEST_F(LevelStrip, ScrollingToAButtonPutsItWhereTheStripStarts) {
    // The level map's scroll-to: both positions in the viewport's space, the strip moved by the
    // difference, which brings the button to where the strip's pivot was.
    Canvas::ForceUpdateCanvases();
    RectTransform& view = scroll->viewport();
    RectTransform& content = *scroll->content();
    RectTransform& target = RectTransform::Of(content.transform().Find("Level5")->gameObject());
    glm::vec2 x1, x2;
    ASSERT_TRUE(view.InverseTransformPoint(content.position(), x1));
    ASSERT_TRUE(view.InverseTransformPoint(target.position(), x2));
    content.anchoredPosition.x = x1.x - x2.x;
    glm::vec2 after;
    ASSERT_TRUE(view.InverseTransformPoint(target.position(), after));
    EXPECT_NEAR(after.x, x1.x, 1e-3f);
    rt.Frame(0.02f);  // the clamp of late update leaves an in-range position alone
    ASSERT_TRUE(view.InverseTransformPoint(target.position(), after));
    EXPECT_NEAR(after.x, x1.x, 1e-3f);
    // Scrolled to the last button, the strip is pulled back so that no gap shows at its end.
    RectTransform& last = RectTransform::Of(content.transform().Find("Level9")->gameObject());
    ASSERT_TRUE(view.InverseTransformPoint(content.position(), x1));
    ASSERT_TRUE(view.InverseTransformPoint(last.position(), x2));
    content.anchoredPosition.x += x1.x - x2.x;
    rt.Frame(0.02f);
    EXPECT_NEAR(content.anchoredPosition.x, -1400.0f, 1e-3f);
}

}  // namespace
