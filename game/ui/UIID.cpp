/*
 * Translates between screen ids, their names and their template paths through one table.
 * Compile-time checks hold the table to the enumeration, which lets UIIDName index it directly
 * while UIIDFromName searches it.
 */
#include "game/ui/UIID.h"

#include <iterator>
#include <utility>

namespace starlap {

namespace {

// Entry i names the id of value i; the checks below keep the table and the enumeration together.
constexpr std::pair<UIID, std::string_view> kNames[] = {
    {UIID::UICGamePlay, "UICGamePlay"}, {UIID::UICBlockRaycast, "UICBlockRaycast"},
    {UIID::UICMainMenu, "UICMainMenu"}, {UIID::UICSetting, "UICSetting"},
    {UIID::UICFail, "UICFail"},         {UIID::UICVictory, "UICVictory"},
    {UIID::UICLevels, "UICLevels"},     {UIID::UICControllers, "UICControllers"},
    {UIID::UICDailyLogin, "UICDailyLogin"}, {UIID::UICKeyBindings, "UICKeyBindings"},
};

// If row 2 held UICSetting, whose value is 3, this would return false and stop the build.
constexpr bool InValueOrder() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (static_cast<std::size_t>(kNames[i].first) != i) return false;
    }
    return true;
}
static_assert(std::size(kNames) == kUIIDCount, "every UIID needs its name here");
static_assert(InValueOrder(), "the names are listed in the order of the UIID values");

}  // namespace

std::string_view UIIDName(UIID id) {
    // A negative id becomes a huge unsigned index, so the one upper bound also sends it to "UIC?".
    auto i = static_cast<std::size_t>(id);
    return i < std::size(kNames) ? kNames[i].second : std::string_view("UIC?");
}

// Names must match exactly, case included; an unknown one, "UIC?" among them, gives nullopt.
std::optional<UIID> UIIDFromName(std::string_view name) {
    for (const auto& [id, n] : kNames) {
        if (n == name) return id;
    }
    return std::nullopt;
}

std::string UITemplatePath(UIID id) { return "UI/" + std::string(UIIDName(id)); }

}  // namespace starlap
