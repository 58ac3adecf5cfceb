// The garage's prices and rewards (assets/config/garage.json):
//
//   { "goldToBuyCar": [0, 4500, 8000, 12000, 16000],   gold price per car type (car 0 is owned)
//     "adsToBuyCar": [0, 5, 8, 12, 16],                watched ads that unlock the car type
//     "colorPrice": 250,                               gold per paint colour
//     "adsGold": 150,                                  gold for one "reward_get_money" ad
//     "dailyRewards": [100, 150, 200, 300, 500] }      gold of each day of the calendar
//
// A broken file logs every problem (file, field, what was expected) as an error, and each broken
// field keeps the defaults below, so the shop always has prices.
#pragma once

#include <string>
#include <vector>

namespace starlap {

class DataReader;

struct GarageConfig {
    static constexpr const char* kFile = "config/garage.json";

    std::vector<int> goldToBuyCar{0, 4500, 8000, 12000, 16000};
    std::vector<int> adsToBuyCar{0, 5, 8, 12, 16};
    int colorPrice = 250;
    int adsGold = 150;
    std::vector<int> dailyRewards{100, 150, 200, 300, 500};

    // The shipped file, read once.
    static const GarageConfig& Shipped();
    // Reads a document; every problem is left in the reader.
    static GarageConfig Parse(DataReader& reader);
};

}  // namespace starlap
