// The test's and the driver's hand on the second ad network: raise any notice now, in any order,
// on the network's notice thread (the call waits for it, like a frame does), answer an app-open
// load a second time, and change fill, latency or any profile value during the run.
#pragma once

#include "sdk/ads/AdFormat.h"
#include "sdk/ads/DirectTypes.h"

#include <string>
#include <string_view>

namespace sdk {

class DirectNetwork;

class DirectScript {
public:
    explicit DirectScript(DirectNetwork& network) : network_(network) {}

    void RaiseInitComplete();
    // Targets: app-open loaded / failedToLoad answer the oldest unanswered app-open load (else
    // the newest answered one, again); other notices go to the newest live ad object of that
    // format. An empty unit matches any. False (logged) when nothing matches.
    bool Raise(AdFormat format, DirectNotice notice, const std::string& unit = "", AdError error = {});
    // The same from text, as the driver passes it: "appOpen.dismissed", "interstitial.paid".
    bool Raise(std::string_view formatDotNotice, const std::string& unit = "");

    bool SetFill(double rate);
    bool SetLatency(double minSeconds, double maxSeconds);
    bool Set(std::string_view assignment);

private:
    DirectNetwork& network_;
};

}  // namespace sdk
