// IngameType: what a poolable unit is in a level (GameUnit::ID).
#pragma once

#include "game/util/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace starlap {

enum class IngameType { PLAYER = 0, ENEMY = 1, None = 2, HpBar = 3 };

template <>
struct EnumNames<IngameType> {
    static constexpr std::string_view type = "IngameType";
    static constexpr std::array<std::pair<std::string_view, IngameType>, 4> members{{
        {"PLAYER", IngameType::PLAYER},
        {"ENEMY", IngameType::ENEMY},
        {"None", IngameType::None},
        {"HpBar", IngameType::HpBar},
    }};
};

}  // namespace starlap
