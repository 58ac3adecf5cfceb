/*
 * Keeps process-wide switches and answers whether the machine has a network. The flags are
 * separate atomics, read and set without a lock. internetReachability returns the pinned value if
 * there is one, else a cached probe of the interfaces; pinning, clearing and caching share one
 * Reach and its mutex. The probe looks only at interface flags, names and addresses, so a local
 * link with no way out to the internet still counts as reachable.
 */
#include "engine/platform/Platform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

namespace {
#ifdef STARLAP_DEVELOPMENT_BUILD
constexpr bool kDevelopmentDefault = true;
#else
constexpr bool kDevelopmentDefault = false;
#endif
std::atomic<bool> g_dev{kDevelopmentDefault};
std::atomic<bool> g_editor{false};
std::atomic<bool> g_headless{false};

struct Reach {
    std::mutex mutex;
    // Held apart from `cached`, so clearing a pin brings back the last probe if it is still fresh.
    std::optional<NetworkReachability> pinned;
    NetworkReachability cached = NetworkReachability::NotReachable;
    std::chrono::steady_clock::time_point checkedAt{};
    // Needed because a default `checkedAt` is the clock's epoch, which may be less than a second
    // ago on a machine that has just started.
    bool haveCache = false;
};
// Built on first use, so it is ready even for a caller that runs during static initialisation.
Reach& R() {
    static Reach r;
    return r;
}

}  // namespace

bool Platform::isDevelopmentBuild() { return g_dev; }
void Platform::SetDevelopmentBuild(bool value) { g_dev = value; }
bool Platform::isEditor() { return g_editor; }
void Platform::SetEditor(bool value) { g_editor = value; }
bool Platform::isHeadless() { return g_headless; }
void Platform::SetHeadless(bool value) { g_headless = value; }

// Any interface that is up, not loopback, with an IPv4 or IPv6 address counts as a local
// network. Cellular data cannot be told apart on a desktop; names like wwan* count as carrier.
NetworkReachability Platform::ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability best = NetworkReachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // The address is null for an interface that has none, so it is tested before the family is
        // read.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if (std::strncmp(i->ifa_name, "wwan", 4) == 0) {
            // Carrier data only replaces "nothing found", while a local network replaces either,
            // so the order of the list does not matter: wwan0 with eth0 gives local both ways
            // round.
            if (best == NetworkReachability::NotReachable) best = NetworkReachability::ViaCarrierData;
        } else {
            best = NetworkReachability::ViaLocalAreaNetwork;
        }
    }
    freeifaddrs(list);
    return best;
}

NetworkReachability Platform::internetReachability() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    if (r.pinned) return *r.pinned;
    auto now = std::chrono::steady_clock::now();
    // The lock stays held during the probe, so threads that arrive together wait for one result
    // instead of each probing.
    if (!r.haveCache || now - r.checkedAt > std::chrono::seconds(1)) {
        r.cached = ProbeInterfaces();
        r.checkedAt = now;
        r.haveCache = true;
    }
    return r.cached;
}

void Platform::OverrideReachability(NetworkReachability value) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.pinned = value;
}

void Platform::ClearReachabilityOverride() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.pinned.reset();
}

// Matches exactly, upper and lower case included, and leaves `out` untouched on an unknown word.
// The words are those ReachabilityName returns, so the two must change together.
bool Platform::ParseReachability(std::string_view text, NetworkReachability& out) {
    if (text == "none") out = NetworkReachability::NotReachable;
    else if (text == "mobile") out = NetworkReachability::ViaCarrierData;
    else if (text == "local") out = NetworkReachability::ViaLocalAreaNetwork;
    else return false;
    return true;
}

std::string_view Platform::ReachabilityName(NetworkReachability value) {
    switch (value) {
        case NetworkReachability::NotReachable: return "none";
        case NetworkReachability::ViaCarrierData: return "mobile";
        case NetworkReachability::ViaLocalAreaNetwork: return "local";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "none";
}

}  // namespace engine
