/*
 * Keeps one constant table that pairs each screen's id with its builder; the runtime gets a
 * template from each row, and other code can read the same rows through a span.
 */
#include "game/boot/ScreenTemplates.h"

#include "game/garage/GarageScreens.h"
#include "game/ui/CanvasControllers.h"
#include "game/ui/CanvasFail.h"
#include "game/ui/CanvasGameplay.h"
#include "game/ui/CanvasKeyBindings.h"
#include "game/ui/CanvasLevels.h"
#include "game/ui/CanvasSetting.h"
#include "game/ui/CanvasVictory.h"
#include "game/ui/UICanvas.h"

namespace starlap {

namespace {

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
    {UIID::UICKeyBindings, BuildKeyBindings},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ScreenTemplate> ScreenTemplates() { return kScreens; }

void RegisterScreenTemplates(engine::Runtime& rt) {
    // A screen left out of the table gets no template here.
    for (const auto& s : kScreens) rt.RegisterTemplate(UITemplatePath(s.id), s.build);
}

}  // namespace starlap
