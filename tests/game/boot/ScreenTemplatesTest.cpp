// The one table of screen templates: each entry builds the screen of its own id, under the name
// the id gives it, inactive until the screen manager opens it.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/boot/ScreenTemplates.h"
#include "game/ui/UICanvas.h"

#include <gtest/gtest.h>

#include <set>

using namespace starlap;

TEST(ScreenTemplatesTest, EveryTemplateBuildsTheScreenOfItsOwnIdOnce) {
    engine::Runtime rt;
    RegisterScreenTemplates(rt);
    auto* parent = engine::GameObject::Create("CanvasParent");
    std::set<UIID> seen;
    for (const auto& t : ScreenTemplates()) {
        SCOPED_TRACE(std::string(UIIDName(t.id)));
        EXPECT_TRUE(seen.insert(t.id).second) << "listed twice";
        engine::GameObject* made = rt.Instantiate(UITemplatePath(t.id), &parent->transform());
        ASSERT_NE(made, nullptr);
        auto* screen = made->GetComponent<UICanvas>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->UI_ID, t.id);
        EXPECT_EQ(made->name, UIIDName(t.id));
        EXPECT_EQ(screen->m_RootRect.Get(), &engine::RectTransform::Of(*made));
        EXPECT_FALSE(made->activeSelf()) << "built closed";
    }
}
