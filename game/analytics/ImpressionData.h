// One ad impression's revenue, as the ad managers report it.
#pragma once

#include <string>

namespace starlap {

struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0.0;
    std::string AdFormat;  // "interstitial", "video_reward" or "mrec"
};

}  // namespace starlap
