// The test's and the driver's hand on the mediation network: raise any notice of any format
// now, in any order (handlers run at once, on the calling main thread), and change fill,
// latency or any other profile value while the run goes on.
#pragma once

#include "sdk/ads/MediationTypes.h"
#include "sdk/ads/AdFormat.h"

#include <string>
#include <string_view>

namespace sdk {

class MediationNetwork;

class MediationScript {
public:
    explicit MediationScript(MediationNetwork& network) : network_(network) {}

    // Marks the network initialised and delivers the initialised notice.
    void RaiseInitialized();
    // False (logged) when the format has no such notice or the banner/MREC unit was never created.
    bool Raise(AdFormat format, MediationNotice notice, const std::string& unit, MediationError error = {});
    // The same from text, as the driver passes it: "rewarded.receivedReward".
    bool Raise(std::string_view formatDotNotice, const std::string& unit);
    // Whether `unit` is one the configuration gives `format` (either platform's set). The driver
    // raises only for those, so a missing or mistyped unit never readies a unit nobody asks for.
    bool IsConfiguredUnit(AdFormat format, const std::string& unit) const;

    bool SetFill(double rate);
    bool SetLatency(double minSeconds, double maxSeconds);
    // Any profile value as "key=value".
    bool Set(std::string_view assignment);

private:
    MediationNetwork& network_;
};

}  // namespace sdk
