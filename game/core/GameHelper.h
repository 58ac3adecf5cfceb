// Wall-clock counters in local time and the two-digit level label of analytics event names.
#pragma once

#include <string>

namespace starlap {

class GameHelper {
public:
    // Whole seconds from 1970-01-01 00:00 to now in local time (the zone offset is included).
    static int CurrentTimeInSecond();
    // CurrentTimeInSecond / 86400: the local calendar day number.
    static int GetDayNow();
    // Decimal text of lv, with a leading "0" when lv is 9 or less: 1 -> "01", 10 -> "10".
    static std::string GetLevelString(int lv);
};

class TimeSupport {
public:
    static int CurrentTimeInSecond() { return GameHelper::CurrentTimeInSecond(); }
    static int GetDayCurrent() { return GameHelper::GetDayNow(); }
};

}  // namespace starlap
