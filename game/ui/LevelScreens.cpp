/*
 * Gives the screens of a level their shared lookups, read from the game manager's table at each
 * call, and a guarded way into the settings.
 */
#include "game/ui/LevelScreens.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndex.h"
#include "game/ui/UIManager.h"


namespace starlap {

std::string LevelLabel(int level) { return "关卡" + std::to_string(LevelIndex::Shown(level)); }

const LevelData* LevelRecord(int level) { return GameManager::ins ? LevelIndex::Record(GameManager::ins->levelDatas, level) : nullptr; }

int LevelCount() { return GameManager::ins ? LevelIndex::Count(GameManager::ins->levelDatas) : 0; }

bool OpenSettingsScreen() {
    UIManager& um = *UIManager::ins;
    // A screen already open needs no template; otherwise a missing one is caught here, before
    // OpenUI is asked for it.
    if (!um.IsOpened(UIID::UICSetting) && !engine::Runtime::Current().HasTemplate(UITemplatePath(UIID::UICSetting))) {
        engine::Log::Warning("The settings screen is not part of this build; nothing to open");
        return false;
    }
    um.OpenUI(UIID::UICSetting);
    return true;
}

}  // namespace starlap
