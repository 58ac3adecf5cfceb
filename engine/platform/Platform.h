// Facts about the platform the game runs on, behind small settable interfaces so tests can
// choose them: build flags, network reachability.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

class Platform {
public:
    // Development build: from the build type, overridable from the command line and in tests.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool value);
    // Running inside an editor: never in this game; tests may set it.
    static bool isEditor();
    static void SetEditor(bool value);
    static bool isHeadless();
    static void SetHeadless(bool value);

    // Network reachability: by default a real check of this machine's interfaces (cached for
    // a second); a test or the driver can pin it.
    static NetworkReachability internetReachability();
    static void OverrideReachability(NetworkReachability value);
    static void ClearReachabilityOverride();
    static NetworkReachability ProbeInterfaces();
    static bool ParseReachability(std::string_view text, NetworkReachability& out);
    static std::string_view ReachabilityName(NetworkReachability value);
};

}  // namespace engine
