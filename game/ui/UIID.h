// Names of the game's screens. Each name is also the screen's template: "UI/" + name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace starlap {

enum class UIID : std::int32_t {
    UICGamePlay = 0,
    UICBlockRaycast = 1,
    UICMainMenu = 2,
    UICSetting = 3,
    UICFail = 4,
    UICVictory = 5,
    UICLevels = 6,
    UICControllers = 7,
    UICDailyLogin = 8,
    UICKeyBindings = 9,
};
// One more than the last value; a new id raises it (UIID.cpp checks its name table against it).
inline constexpr std::size_t kUIIDCount = 10;

std::string_view UIIDName(UIID id);
std::optional<UIID> UIIDFromName(std::string_view name);
// The resource path of the screen's template.
std::string UITemplatePath(UIID id);

}  // namespace starlap
