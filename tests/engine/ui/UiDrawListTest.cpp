// The draw list: drawing order, pixels under a scaled canvas, group opacity, tint and clipping.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>

using namespace engine;
using uitest::UiTest;

namespace {

// The result points into the given vector, so it holds only until that list is changed or
// refilled. Null means no item has the path; with equal paths the first one drawn is returned.
const UiDrawItem* FindItem(const std::vector<UiDrawItem>& items, const std::string& path) {
    for (const UiDrawItem& i : items) {
        if (i.path() == path) return &i;
    }
    return nullptr;
}

std::vector<std::string> Paths(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (const UiDrawItem& i : items) out.push_back(i.path());
    return out;
}

TEST_F(UiTest, ItemsComeInDrawingOrder) {
    // The canvas with the higher order is made first on purpose: its image must still come last,
    // which shows that the order number decides and not the order of creation. Within a canvas a
    // parent comes before its children, and they come before its next sibling.
    auto* top = MakeCanvas("Top", 3);
    auto* base = MakeCanvas("Base", 0);
    MakeImage("Over", top, {0, 0}, {10, 10});
    auto* panel = MakeRect("Panel", base, {0, 0}, {100, 100});
    // The panel needs an image to appear in the list itself; a bare rectangle only places its
    // children and gives no item.
    panel->AddComponent<Image>();
    MakeImage("Child", panel, {0, 0}, {10, 10});
    MakeImage("Later", base, {0, 0}, {10, 10});
    auto& hidden = MakeImage("Hidden", base, {0, 0}, {10, 10});
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(Paths(BuildUiDrawList(1920, 1080)),
              (std::vector<std::string>{"Base/Panel", "Base/Panel/Child", "Base/Later", "Top/Over"}));
    // Moving the panel takes its child along, so both now come after Later, and still before the
    // other canvas.
    panel->transform().SetAsLastSibling();
    EXPECT_EQ(Paths(BuildUiDrawList(1920, 1080)),
              (std::vector<std::string>{"Base/Later", "Base/Panel", "Base/Panel/Child", "Top/Over"}));
}

TEST_F(UiTest, PixelsAndFontSizeFollowTheGivenScreen) {
    auto* canvas = MakeCanvas("Canvas");
    auto& img = MakeImage("Bar", canvas, {0, 0}, {400, 100});
    img.sprite = "ui/progress";
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0.4f);
    auto& label = MakeRect("Label", canvas, {0, 200}, {400, 100})->AddComponent<Text>();
    label.SetText("关卡1");
    label.fontSize = 48;
    label.alignment = TextAlign::MiddleCenter;
    // Built for a half-size window even though the screen setting says otherwise.
    const auto items = BuildUiDrawList(960, 540);
    const UiDrawItem* bar = FindItem(items, "Canvas/Bar");
    ASSERT_NE(bar, nullptr);
    // On the 1920 x 1080 screen the bar is centred on (960, 540) and spans 760 to 1160 by 490 to
    // 590; at half size that is 380 to 580 by 245 to 295.
    EXPECT_EQ(bar->min, glm::vec2(380, 245));
    EXPECT_EQ(bar->max, glm::vec2(580, 295));
    EXPECT_EQ(bar->sprite, "ui/progress");
    EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
    const UiDrawItem* text = FindItem(items, "Canvas/Label");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(text->text, "关卡1");
    // The font size scales with the canvas too, 48 * 0.5, so text keeps its proportion to its
    // rectangle in a smaller window.
    EXPECT_FLOAT_EQ(text->fontSize, 24.0f);
    // Canvas y points up but screen y down: 200 above the centre is 540 - 200 = 340, less half the
    // height gives a top of 290, halved to 145.
    EXPECT_EQ(text->min, glm::vec2(380, 145));
    // And the layout used by input is the screen's again afterwards.
    EXPECT_EQ(RectTransform::Of(img.gameObject()).ScreenRect().min, glm::vec2(760, 490));
}

TEST_F(UiTest, GroupOpacitiesMultiplyIntoTheTint) {
    auto* canvas = MakeCanvas("Canvas");
    auto* fade = MakeRect("uiFade", canvas, {0, 0}, {100, 100});
    fade->AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // Being inside uiFade, this panel has two groups above its image: 0.5 * 0.5 * 0.8 gives the
    // alpha of 0.2. Group opacity touches alpha alone, so green stays 0.5.
    auto* inner = MakeRect("Inner", fade, {0, 0}, {100, 100});
    auto& innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    auto& img = inner->AddComponent<Image>();
    img.color = {1.0f, 0.5f, 0.25f, 0.8f};

    auto items = BuildUiDrawList(1920, 1080);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(items[0].color.g, 0.5f);
    // A group that ignores its parents starts afresh; a transparent group draws nothing.
    innerGroup.ignoreParentGroups = true;
    // Without the outer group, 0.5 * 0.8 = 0.4 is left.
    EXPECT_FLOAT_EQ(BuildUiDrawList(1920, 1080)[0].color.a, 0.4f);
    innerGroup.SetAlpha(0.0f);
    EXPECT_TRUE(BuildUiDrawList(1920, 1080).empty());
}

TEST_F(UiTest, DisabledButtonIsTintedAsDisabled) {
    auto* canvas = MakeCanvas("Canvas");
    Button& play = MakeButton("btn_play", canvas, {0, 0}, {200, 80});
    EXPECT_EQ(BuildUiDrawList(1920, 1080)[0].color, glm::vec4(1.0f));
    play.interactable = false;
    // No frame runs after the flag is cleared, so the tint must be worked out while the list is
    // built and not in an update.
    EXPECT_EQ(BuildUiDrawList(1920, 1080)[0].color, play.disabledColor);
}

TEST_F(UiTest, ScrollViewContentIsClippedToTheViewport) {
    auto* canvas = MakeCanvas("Canvas");
    auto* view = MakeRect("Scroll", canvas, {0, 0}, {400, 200});  // 760..1160 x 440..640
    auto& scroll = view->AddComponent<ScrollRect>();
    auto* content = MakeRect("Content", view, {0, 0}, {1200, 200});
    scroll.SetContent(&RectTransform::Of(*content));
    MakeImage("Inside", content, {0, 0}, {100, 100});
    // Centred on 960 + 220 = 1180, this image spans 1130 to 1230 and crosses the viewport's right
    // edge at 1160, so it stays in the list and is cut when drawn. The next one starts at 1410,
    // wholly outside, and is dropped.
    MakeImage("Edge", content, {220, 0}, {100, 100});
    MakeImage("Outside", content, {500, 0}, {100, 100});
    const auto items = BuildUiDrawList(1920, 1080);
    EXPECT_EQ(Paths(items), (std::vector<std::string>{"Canvas/Scroll/Content/Inside", "Canvas/Scroll/Content/Edge"}));
    for (const UiDrawItem& i : items) {
        // Inside carries the clip as well, though it fits entirely: the rectangle belongs to the
        // viewport and is not narrowed per image.
        EXPECT_TRUE(i.clip);
        EXPECT_EQ(i.clipMin, glm::vec2(760, 440));
        EXPECT_EQ(i.clipMax, glm::vec2(1160, 640));
    }
}

TEST_F(UiTest, RotationAndMirroringAreReportedAboutThePivot) {
    auto* canvas = MakeCanvas("Canvas");
    auto& arrow = MakeImage("Arrow", canvas, {0, 0}, {100, 50});
    // A positive turn about z is counter-clockwise with y up; in screen space, where y points
    // down, the same turn has a negative angle. The reported rectangle stays unrotated, 910 to
    // 1010 by 515 to 565, and whoever draws it applies the angle.
    arrow.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    auto items = BuildUiDrawList(1920, 1080);
    EXPECT_NEAR(items[0].rotationDegrees, -90.0f, 1e-3f);  // counter-clockwise on screen
    EXPECT_NEAR(items[0].min.x, 910.0f, 1e-3f);              // unrotated rectangle
    EXPECT_NEAR(items[0].max.y, 565.0f, 1e-3f);
    // glm takes w first, so this is the identity; the turn has to go before mirroring is tested by
    // itself.
    arrow.transform().localRotation = glm::quat(1, 0, 0, 0);
    arrow.transform().localScale = {-1, 1, 1};
    items = BuildUiDrawList(1920, 1080);
    // The negative scale must show only as the flag: min.x stays the left edge at 910, as a
    // mirrored rectangle with min and max swapped would be inside out.
    EXPECT_TRUE(items[0].flipX);
    EXPECT_NEAR(items[0].rotationDegrees, 0.0f, 1e-3f);
    EXPECT_NEAR(items[0].min.x, 910.0f, 1e-3f);
}

TEST_F(UiTest, AKeptListIsRefilledWithNothingLeftOverFromTheLastFrame) {
    auto* canvas = MakeCanvas("Canvas");
    auto& label = MakeRect("Label", canvas, {0, 0}, {100, 40})->AddComponent<Text>();
    label.SetText("a caption long enough to live outside the string");
    auto& bar = MakeImage("Bar", canvas, {0, 100}, {100, 10});
    bar.sprite = "ui/progress";
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);
    auto* scroll = MakeRect("View", canvas, {0, -200}, {100, 100});
    scroll->AddComponent<RectMask>();
    MakeImage("Clipped", scroll, {0, 0}, {50, 50});
    std::vector<UiDrawItem> kept;
    // This overload refills the caller's vector, so old items may be reused, and each field that
    // an item kind does not set has to be put back to its default.
    BuildUiDrawList(1920, 1080, kept);
    ASSERT_EQ(Paths(kept), (std::vector<std::string>{"Canvas/Label", "Canvas/Bar", "Canvas/View/Clipped"}));
    // The label goes: the bar and the clipped image move up into slots that held other kinds.
    label.gameObject().SetActive(false);
    BuildUiDrawList(1920, 1080, kept);
    const auto fresh = BuildUiDrawList(1920, 1080);
    ASSERT_EQ(Paths(kept), (std::vector<std::string>{"Canvas/Bar", "Canvas/View/Clipped"}));
    // Slot 0 held the label's text and now holds the bar; slot 1 held the bar's half fill and now
    // holds a clipped image. A list built from nothing shows what each field should be, so a value
    // left behind stands out.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i].path());
        EXPECT_EQ(kept[i].kind, fresh[i].kind);
        EXPECT_EQ(kept[i].text, fresh[i].text);
        EXPECT_EQ(kept[i].sprite, fresh[i].sprite);
        EXPECT_EQ(kept[i].fillMethod, fresh[i].fillMethod);
        EXPECT_EQ(kept[i].fillAmount, fresh[i].fillAmount);
        EXPECT_EQ(kept[i].clip, fresh[i].clip);
        EXPECT_EQ(kept[i].min, fresh[i].min);
    }
    // These two checks use fixed expectations, as a mistake shared by both ways of building would
    // pass the comparison above.
    EXPECT_TRUE(kept[0].text.empty());
    EXPECT_TRUE(kept[1].clip);
}

TEST_F(UiTest, CanvasesMadeOrShownDuringAFrameAreDrawnThatFrame) {
    // Runs the given function once, in the middle of a frame's updates, then forgets it so that
    // later frames do not build the canvas again.
    struct Builder : Component {
        std::function<void()> build;
        void Update() override {
            if (build) build();
            build = nullptr;
        }
    };
    auto* hidden = MakeCanvas("Later", 1);
    MakeImage("Icon", hidden, {0, 0}, {10, 10});
    hidden->SetActive(false);
    auto* off = MakeCanvas("Off", 2);
    MakeImage("Icon", off, {0, 0}, {10, 10});
    // The two canvases are hidden in different ways, one by its inactive object and one by its
    // disabled Canvas component, since either could be missed when shown again.
    off->GetComponent<Canvas>()->SetEnabled(false);
    auto& b = GameObject::Create("Builder")->AddComponent<Builder>();
    // A whole frame passes with both canvases hidden, so the next one shows them after a settled,
    // empty picture and not during their first frame.
    rt.Frame(0.001f);
    EXPECT_TRUE(BuildUiDrawList(1920, 1080).empty());
    b.build = [&] {
        MakeImage("Icon", MakeCanvas("New", 0), {0, 0}, {10, 10});
        hidden->SetActive(true);
        off->GetComponent<Canvas>()->SetEnabled(true);
    };
    rt.Frame(0.001f);  // the renderer builds its list after the updates
    // New is made last yet comes first, because its order is 0 against 1 and 2; late arrivals must
    // be sorted in and not just appended.
    EXPECT_EQ(Paths(BuildUiDrawList(1920, 1080)), (std::vector<std::string>{"New/Icon", "Later/Icon", "Off/Icon"}));
    // Destroy only marks the object until the end of a frame, and no frame runs before the next
    // list is built, so the list itself must pass over marked canvases.
    GameObject::Destroy(hidden);
    off->SetActive(false);
    EXPECT_EQ(Paths(BuildUiDrawList(1920, 1080)), (std::vector<std::string>{"New/Icon"}))
        << "a doomed or hidden canvas leaves the picture at once";
}

}  // namespace
