// A house ad: one of our own creatives promoting a car, a paint or a level of the game. The
// networks serve these in place of third-party ads; the game's UI draws them from these fields.
#pragma once

#include "engine/core/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class Promotion { Car, Paint, Level };

struct HouseCreative {
    std::string id;
    std::string headline;
    std::string body;
    std::uint32_t accentRgb = 0;  // 0xRRGGBB, written "#RRGGBB" in the data file
    Promotion promotes = Promotion::Car;
    int index = 0;                // which car, paint or level (0-based, as the game counts them)

    // Nothing (logged) when a field is missing or malformed.
    static std::optional<HouseCreative> FromJson(const engine::Json& obj);
    // Every well-formed creative of `list`; malformed entries are logged and left out.
    static std::vector<HouseCreative> ListFromJson(const engine::Json& list);
};

std::string_view PromotionName(Promotion p);

}  // namespace sdk
