/*
 * Registers the function that builds each listed screen with the runtime, under the path
 * UITemplatePath makes from the screen's id. UIManager::GetUI instantiates by that same path, so
 * registration must run before GetUI has to create one of these screens.
 */
#include "game/ui/ScreenTemplates.h"

#include "game/garage/GarageScreens.h"
#include "game/ui/CanvasFail.h"
#include "game/ui/CanvasControllers.h"
#include "game/ui/CanvasGameplay.h"
#include "game/ui/CanvasLevels.h"
#include "game/ui/CanvasSetting.h"
#include "game/ui/CanvasVictory.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiBuild.h"

namespace starlap {

namespace {

// A plain full-screen blocker that swallows every press below it.
engine::GameObject* BuildBlockRaycast(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasBlockRaycast>(UIID::UICBlockRaycast, parent, ui::Layer::Blocker);
    ui::MakeImage("Blocker", canvas.transform(), ui::Fill(), ui::color::kDim);
    return &canvas;
}

// The one list of screens.
constexpr ScreenTemplate kScreens[] = {
    {UIID::UICGamePlay, BuildGameplay},
    {UIID::UICBlockRaycast, BuildBlockRaycast},
    {UIID::UICFail, BuildFail},
    {UIID::UICVictory, BuildVictory},
    {UIID::UICMainMenu, BuildMainMenu},
    {UIID::UICDailyLogin, BuildDailyLogin},
    {UIID::UICLevels, BuildLevels},
    {UIID::UICSetting, BuildSetting},
    {UIID::UICControllers, BuildControllers},
};

}  // namespace

std::span<const ScreenTemplate> ScreenTemplates() { return kScreens; }

// Path and builder come from the same row: UICFail goes in as "UI/UICFail" with BuildFail, and
// GetUI(UIID::UICFail) asks for exactly that string.
void RegisterScreenTemplates(engine::Runtime& rt) {
    for (const auto& s : kScreens) rt.RegisterTemplate(UITemplatePath(s.id), s.build);
}

}  // namespace starlap
