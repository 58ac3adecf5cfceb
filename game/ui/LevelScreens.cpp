#include "game/ui/LevelScreens.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

#include <cmath>
#include <fmt/format.h>

namespace starlap {

std::string LevelLabel(int level) { return "关卡" + std::to_string(level + 1); }

const LevelData* LevelRecord(int level) {
    if (!GameManager::ins || level < 0) return nullptr;
    const auto& table = GameManager::ins->levelDatas;
    const auto i = static_cast<std::size_t>(level) + 1;
    return i < table.size() ? &table[i] : nullptr;
}

int LevelCount() {
    if (!GameManager::ins) return 0;
    return std::max(0, static_cast<int>(GameManager::ins->levelDatas.size()) - 1);
}

int StarsFor(float seconds, const LevelData& limits) {
    if (seconds <= limits.time3Star) return 3;
    if (seconds <= limits.time2Star) return 2;
    return 1;
}

std::string ToNextStarText(float seconds, const LevelData& limits) {
    const int stars = StarsFor(seconds, limits);
    if (stars == 3) return {};
    const float limit = stars == 2 ? limits.time3Star : limits.time2Star;
    const double gap = std::ceil((static_cast<double>(seconds) - limit) * 100.0 - 1e-3) / 100.0;  // float noise must not add a hundredth
    return fmt::format("{:.2f} s from {}", std::max(gap, 0.01), kStars[stars + 1]);
}

bool OpenSettingsScreen() {
    UIManager& um = *UIManager::ins;
    if (!um.IsOpened(UIID::UICSetting) && !engine::Runtime::Current().HasTemplate(UITemplatePath(UIID::UICSetting))) {
        engine::Log::Warning("The settings screen is not part of this build; nothing to open");
        return false;
    }
    um.OpenUI(UIID::UICSetting);
    return true;
}

}  // namespace starlap
