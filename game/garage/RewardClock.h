// The clock the daily reward runs on: whole seconds from 2023-01-01 00:00:00 to now, both in
// the device's local time, truncated to a 32-bit int. The record's timeGetReward holds its
// value at the last claim (0 before the first claim).
#pragma once

#include <cstdint>

namespace starlap {

class RewardClock {
public:
    // 2023-01-01 00:00:00 as local seconds since 1970-01-01 00:00 local.
    static constexpr std::int64_t kEpochLocalSeconds = 1672531200;

    static int Now();
};

}  // namespace starlap
