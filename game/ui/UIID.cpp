/*
 * Turns a screen id into its name and back through one table indexed by the enum's values, so the
 * table must list the names in enum order. The template path is built from the same name.
 */
#include "game/ui/UIID.h"

#include <array>

namespace starlap {

namespace {
constexpr std::array<std::string_view, 9> kNames = {
    "UICGamePlay", "UICBlockRaycast", "UICMainMenu", "UICSetting", "UICFail",
    "UICVictory",  "UICLevels",       "UICControllers", "UICDailyLogin",
};
}  // namespace

std::string_view UIIDName(UIID id) {
    // A negative id turns into a huge index here, so the one bounds check covers both ends.
    auto i = static_cast<std::size_t>(id);
    return i < kNames.size() ? kNames[i] : std::string_view("UIC?");
}

std::optional<UIID> UIIDFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<UIID>(i);
    }
    return std::nullopt;
}

std::string UITemplatePath(UIID id) { return "UI/" + std::string(UIIDName(id)); }

}  // namespace starlap
