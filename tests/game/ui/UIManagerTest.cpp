// The screen registry: creation from templates, the back list and back actions, open and close.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

struct Counts {
    int opens = 0, closes = 0, backs = 0;
};

// Open and Close count first and then run the base class, so the manager sees a screen that
// behaves normally. The counts pointer has to be set before either is called.
class TestScreen : public UICanvas {
public:
    Counts* counts = nullptr;
    void Open() override {
        ++counts->opens;
        UICanvas::Open();
    }
    void Close() override {
        ++counts->closes;
        UICanvas::Close();
    }
    // Does not call the base class and closes nothing, so the screen stays on top and a second
    // press reaches it again.
    void BackKey() override { ++counts->backs; }
};

class UIManagerTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::map<UIID, Counts> counts;
    std::map<UIID, int> built;
    UIManager* um = nullptr;

    void SetUp() override {
        // UICDailyLogin is left out, and the test for a missing template relies on that.
        for (UIID id : {UIID::UICVictory, UIID::UICFail, UIID::UICSetting, UIID::UICLevels}) {
            rt.RegisterTemplate(UITemplatePath(id), [this, id](engine::Transform* parent) {
                ++built[id];
                auto& go = ui::MakeCanvas(std::string(UIIDName(id)), parent, ui::Layer::Screen);
                auto& screen = go.AddComponent<TestScreen>();
                screen.UI_ID = id;
                // The address stays valid while other ids are added, because a std::map does not
                // move its elements on insertion.
                screen.counts = &counts[id];
                screen.m_RootRect = &engine::RectTransform::Of(go);
                // The fail screen alone is destroyed on closing; the others are kept and reused,
                // so both ways can be tested.
                screen.IsDestroyOnClose = id == UIID::UICFail;
                return &go;
            });
        }
        auto* go = engine::GameObject::Create("UIManager");
        um = &go->AddComponent<UIManager>();
        um->CanvasParentTF = &engine::GameObject::Create("CanvasParent", &go->transform())->transform();
        rt.Frame(0.016f);
    }
    std::vector<UICanvas*> BackList() const {
        std::vector<UICanvas*> out;
        for (auto& r : um->backCanvas) out.push_back(r.Get());
        return out;
    }
};

TEST_F(UIManagerTest, OpeningTwiceKeepsOneBackEntryAndRunsOpenTwiceOnTop) {
    auto& victory = um->OpenUI(UIID::UICVictory);
    auto& setting = um->OpenUI(UIID::UICSetting);
    um->OpenUI(UIID::UICVictory);
    EXPECT_EQ(counts[UIID::UICVictory].opens, 2);
    // Opening victory again brings it to the front among its siblings but does not move its back
    // entry, which stays before the one of setting.
    EXPECT_EQ(BackList(), (std::vector<UICanvas*>{&victory, &setting}));
    EXPECT_EQ(um->BackActionEvents.size(), 2u);
    EXPECT_EQ(victory.transform().GetSiblingIndex(), victory.transform().parent()->childCount() - 1);
    EXPECT_EQ(built[UIID::UICVictory], 1) << "an existing screen is reused";
}

TEST_F(UIManagerTest, ClosingFromTheMiddleKeepsTheOthersInOrder) {
    auto& a = um->OpenUI(UIID::UICVictory);
    um->OpenUI(UIID::UICSetting);
    auto& c = um->OpenUI(UIID::UICLevels);
    um->CloseUI(UIID::UICSetting);
    EXPECT_EQ(BackList(), (std::vector<UICanvas*>{&a, &c}));
    EXPECT_TRUE(um->IsOpened(UIID::UICSetting));
    EXPECT_FALSE(um->IsOpenedUI(UIID::UICSetting)) << "closed: exists but inactive";
    um->CloseUI(UIID::UICSetting);
    EXPECT_EQ(counts[UIID::UICSetting].closes, 2) << "closing a closed screen runs its Close again";
}

TEST_F(UIManagerTest, ADestroyedScreenIsCreatedAfreshOnTheNextRequest) {
    // Held as a Ref and not as a plain reference, so that the test can ask whether the screen is
    // gone after the frame below.
    engine::Ref<UICanvas> first = &um->OpenUI(UIID::UICFail);
    um->CloseUI(UIID::UICFail);
    rt.Frame(0.016f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(um->IsOpened(UIID::UICFail));
    auto& second = um->OpenUI(UIID::UICFail);
    EXPECT_EQ(built[UIID::UICFail], 2);
    EXPECT_TRUE(um->IsOpenedUI(UIID::UICFail));
    EXPECT_EQ(BackList(), std::vector<UICanvas*>{&second});
}

TEST_F(UIManagerTest, ClosingAnIdNeverCreatedCreatesNothing) {
    um->CloseUI(UIID::UICVictory);
    EXPECT_EQ(built[UIID::UICVictory], 0);
    EXPECT_FALSE(um->IsOpened(UIID::UICVictory));
}

TEST_F(UIManagerTest, AMissingTemplateFailsClearlyAndStoresNothing) {
    // Caught by hand instead of with EXPECT_THROW so that the message can be read: it has to name
    // the template path.
    try {
        um->OpenUI(UIID::UICDailyLogin);
        FAIL();
    } catch (const engine::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("UI/UICDailyLogin"), std::string::npos);
    }
    EXPECT_FALSE(um->IsOpened(UIID::UICDailyLogin));
    EXPECT_TRUE(um->backCanvas.empty());
}

TEST_F(UIManagerTest, TheBackKeyActsOnTheTopScreenOncePerPress) {
    um->OpenUI(UIID::UICVictory);
    um->OpenUI(UIID::UICSetting);
    // Each key is held for three frames, so acting on every held frame would count six in all
    // instead of two. The frames after the release make the next key a press of its own.
    for (engine::KeyCode back : {engine::KeyCode::Escape, engine::KeyCode::PadB}) {
        engine::Input::SetKey(back, true);
        rt.RunFrames(3, 0.016f);
        engine::Input::SetKey(back, false);
        rt.RunFrames(2, 0.016f);
    }
    EXPECT_EQ(counts[UIID::UICSetting].backs, 2) << "one per press, held or not";
    EXPECT_EQ(counts[UIID::UICVictory].backs, 0);
}

TEST_F(UIManagerTest, ScreensPlacedInTheSceneRegisterUnderTheirOwnIdAtStart) {
    engine::Runtime rt2;
    auto* go = engine::GameObject::Create("UIManager");
    auto& manager = go->AddComponent<UIManager>();
    auto& placed = ui::MakeCanvas("HUD", &go->transform(), ui::Layer::Hud).AddComponent<TestScreen>();
    Counts c;
    placed.counts = &c;
    placed.UI_ID = UIID::UICGamePlay;
    // The id is set and the screen is listed before the first frame, which is when the manager
    // registers it. UICGamePlay has no template here, so GetUI could not get the screen by
    // building one.
    manager.uICanvas.emplace_back(&placed);
    rt2.Frame(0.016f);
    EXPECT_EQ(&manager.GetUI(UIID::UICGamePlay), &placed);
}

}  // namespace
