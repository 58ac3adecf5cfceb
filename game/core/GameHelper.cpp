#include "game/core/GameHelper.h"

#include "engine/core/WallClock.h"

namespace starlap {

int GameHelper::CurrentTimeInSecond() {
    // The stored bookkeeping keys are 32-bit ints; local seconds fit until 2038.
    return static_cast<int>(engine::WallClock::NowLocalSeconds());
}

int GameHelper::GetDayNow() { return CurrentTimeInSecond() / 86400; }

std::string GameHelper::GetLevelString(int lv) {
    std::string s = std::to_string(lv);
    return lv <= 9 ? "0" + s : s;
}

}  // namespace starlap
