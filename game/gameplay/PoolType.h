// PoolType: the kind of unit a SimplePool template makes (GameUnit::poolType); SimplePool keeps
// the first template registered for each kind.
#pragma once

#include "game/util/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace starlap {

enum class PoolType { Minion_1 = 0, Minion_2 = 1, Minion_3 = 2, Minion_4 = 3, None = 4 };

template <>
struct EnumNames<PoolType> {
    static constexpr std::string_view type = "PoolType";
    static constexpr std::array<std::pair<std::string_view, PoolType>, 5> members{{
        {"Minion_1", PoolType::Minion_1},
        {"Minion_2", PoolType::Minion_2},
        {"Minion_3", PoolType::Minion_3},
        {"Minion_4", PoolType::Minion_4},
        {"None", PoolType::None},
    }};
};

}  // namespace starlap
