// Which of the twelve paint colours the player owns for one car: colors[i] == 1 means owned.
#pragma once

#include <vector>

namespace starlap {

struct ColorStatus {
    static constexpr int kColorCount = 12;
    std::vector<int> colors = std::vector<int>(kColorCount, 0);
    bool operator==(const ColorStatus&) const = default;
};

}  // namespace starlap
